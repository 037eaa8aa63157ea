#pragma once
// A hidden SDL window with a GL 3.3 core context, for tests, benchmarks and screenshot tools.
// Uses SDL's "offscreen" video driver (EGL on llvmpipe) unless SDL_VIDEODRIVER says otherwise.
#include <string>

struct SDL_Window;

namespace vr {

class OffscreenContext {
public:
    OffscreenContext() = default;
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // False (and error() says why) when no window or context can be made.
    bool Create(int width, int height);
    const std::string& error() const { return error_; }
    // Ends the frame: with the offscreen driver the queued work must be finished, or memory grows.
    void Present();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
    std::string error_;
};

}  // namespace vr
