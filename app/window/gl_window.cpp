#include "app/window/gl_window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/log.h"

namespace vr::app {

GlWindow::~GlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlWindow::OpenControllers() {
    // Pads plugged in already arrive as device-added events from here.
    if (!controllers_ && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) controllers_ = true;
}

int GlWindow::SoftwareRasterThreads(int width, int height) {
    constexpr double kPixelsPerPair = 1280.0 * 720.0;
    const double pixels = static_cast<double>(std::max(width, 0)) * std::max(height, 0);
    return std::clamp(2 * static_cast<int>(std::ceil(pixels / kPixelsPerPair)), 2, 4);
}

bool GlWindow::Open(const WindowSettings& s, std::string& error) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland) && !std::getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("could not start SDL video: ") + SDL_GetError();
        return false;
    }
    // Mesa's software rasteriser starts a thread per core unless told otherwise, when the driver
    // first meets the display: that is at the window's creation, so the size is known by then.
    // Only llvmpipe reads it; a value the player sets wins.
    int width = s.width, height = s.height;
    SDL_DisplayMode desktop{};
    if (s.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) width = desktop.w, height = desktop.h;
    setenv("LP_NUM_THREADS", std::to_string(SoftwareRasterThreads(width, height)).c_str(), 0);
    driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?";
    offscreen_ = driver_ == "offscreen";

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Velvet Rope", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                               s.height, flags);
    if (!window_) {
        error = std::string("could not open a window: ") + SDL_GetError();
        return false;
    }
    fullscreen_ = s.fullscreen;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("could not make an OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    auto text = [](GLenum name) {
        const GLubyte* t = glGetString(name);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string("?");
    };
    glVersion_ = text(GL_VERSION);
    glRenderer_ = text(GL_RENDERER);
    // Xvfb and some drivers refuse a swap interval; the game runs either way.
    if (SDL_GL_SetSwapInterval(s.vsync ? 1 : 0) != 0) {
        refusedInterval_ = s.vsync ? 1 : 0;
        refusedWhy_ = SDL_GetError();
    }
    return true;
}

void GlWindow::LogOpening() const {
    if (driver_.empty()) return;
    Log::Info("Video driver: {0}", driver_);
    if (!context_) return;
    Log::Info("OpenGL {0} on {1}", glVersion_, glRenderer_);
    if (refusedInterval_ >= 0)
        Log::Info("Swap interval {0} not available here ({1})", refusedInterval_, refusedWhy_);
}

bool GlWindow::vsyncActive() const {
    // The offscreen driver has no display to wait for, whatever the interval says.
    return context_ && !offscreen_ && SDL_GL_GetSwapInterval() != 0;
}

double GlWindow::RefreshRate() const {
    SDL_DisplayMode mode{};
    int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60.0;
}

void GlWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GlWindow::Size(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
    if (width <= 0 || height <= 0) SDL_GetWindowSize(window_, &width, &height);
}

void GlWindow::Swap() {
    // The offscreen driver keeps every unfinished frame's work queued otherwise.
    if (offscreen_) glFinish();
    SDL_GL_SwapWindow(window_);
}

}  // namespace vr::app
