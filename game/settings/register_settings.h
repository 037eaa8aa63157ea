/*
 * Declares the call that makes the settings components known by name.
 */
#pragma once
namespace vr::game {
void RegisterSettingsComponents();
}
