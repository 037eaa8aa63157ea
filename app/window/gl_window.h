#pragma once
// The SDL window with its OpenGL 3.3 core context. Without an X display (DISPLAY unset) it asks
// for SDL's "offscreen" driver, which still gives real GL through EGL, so screenshots work.
#include <string>

struct SDL_Window;

namespace vr::app {

struct WindowSettings {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;
};

class GlWindow {
public:
    // Raster threads for llvmpipe when the environment does not choose (LP_NUM_THREADS): two for
    // each 1280x720 of window, between 2 and 4. Two draw a whole 720p frame in under half a 60-Hz
    // frame here; every thread more adds wake-ups on every frame for the same picture.
    static int SoftwareRasterThreads(int width, int height);

    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // False with `error` set when no window or context could be made. Logs nothing, so that
    // other threads may log while it runs; LogOpening says what it found.
    bool Open(const WindowSettings& settings, std::string& error);
    void LogOpening() const;
    // Game controllers: looking for them takes a few milliseconds that the first frame should
    // not wait for.
    void OpenControllers();

    SDL_Window* sdl() const { return window_; }
    void* context() const { return context_; }
    const std::string& driver() const { return driver_; }
    bool offscreen() const { return offscreen_; }

    // True when swaps wait for the display: asked for and granted by the driver. Asked of the
    // context each time, so a change made elsewhere (the settings) counts at once.
    bool vsyncActive() const;
    // The display's refresh rate in Hz, 60 when it does not say.
    double RefreshRate() const;

    void ToggleFullscreen();
    // Drawable size in pixels.
    void Size(int& width, int& height) const;
    void Swap();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string driver_;
    bool offscreen_ = false;
    bool fullscreen_ = false;
    bool controllers_ = false;
    std::string glVersion_, glRenderer_;
    int refusedInterval_ = -1;  // the swap interval the driver refused, -1 for none
    std::string refusedWhy_;
};

}  // namespace vr::app
