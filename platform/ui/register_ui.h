#pragma once
// Registers the UI component types by name for content.
namespace vr {

void RegisterUiComponents();

}  // namespace vr
