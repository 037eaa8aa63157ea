/*
 * Declares the one call that registers the service components.
 */
#pragma once
namespace vr {
void RegisterServicesComponents();
}
