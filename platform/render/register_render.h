#pragma once
namespace vr {
// The drawable components (they load and simulate headless too; only drawing needs a window).
void RegisterRenderComponents();
}  // namespace vr
