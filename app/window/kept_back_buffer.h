#pragma once
// Whether a swap leaves the back buffer holding the frame just shown. Mesa's software rasterisers
// on X11 draw into one client-side image and copy it to the window on each swap, so the next
// frame starts from the last one and only what changed needs drawing. Anywhere else (GPU drivers
// that flip between buffers, Wayland, offscreen) nothing is assumed and every frame is drawn whole.
namespace vr::app {

// Asks the current GL context and SDL's video driver; call with the window's context current.
bool SwapKeepsBackBuffer();

}  // namespace vr::app
