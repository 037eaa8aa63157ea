/*
 * Answers yes only for SDL's x11 driver with llvmpipe or softpipe as the renderer; a driver or
 * renderer that cannot be named counts as no.
 */
#include "app/window/kept_back_buffer.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

namespace vr::app {

bool SwapKeepsBackBuffer() {
    // An escape hatch should a setup ever show stale pixels.
    if (const char* off = std::getenv("VR_WHOLE_FRAMES"); off && *off && std::strcmp(off, "0") != 0)
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString returns null when no context is current.
    if (!renderer) return false;
    return std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe");
}

}  // namespace vr::app
