#pragma once
// Mapping and relocating Mesa's GL driver, LLVM included, is the longest part of opening a window:
// 20-35 ms here. None of it needs the display, so a thread does it while SDL talks to the X
// server; the window's own load then finds the libraries in place and only counts a reference.
#include <string>
#include <thread>
#include <vector>

namespace vr::app {

class GlDriverPreload {
public:
    GlDriverPreload();
    ~GlDriverPreload() { Wait(); }
    GlDriverPreload(const GlDriverPreload&) = delete;
    GlDriverPreload& operator=(const GlDriverPreload&) = delete;

    // Back before the window loads the driver itself: two loads at once only queue on the
    // loader's lock.
    void Wait();

    // Where Mesa's loader looks for its DRI driver: each folder of `driversPath` (the loader's
    // LIBGL_DRIVERS_PATH, colon-separated; null or empty for none), then the system's own.
    static std::vector<std::string> DriverFiles(const char* driversPath);

private:
    std::thread thread_;
};

}  // namespace vr::app
