#include "app/window/gl_driver_preload.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace vr::app {
namespace {

#ifndef VR_SYSTEM_DRI_DIR
#define VR_SYSTEM_DRI_DIR "/usr/lib/dri"
#endif

// Every name Mesa gives its megadriver is the same file: the software one is always there.
constexpr std::string_view kDriver = "swrast_dri.so";

void Load(const char* file) {
    // The flags Mesa's loader uses, so that its own open is only a count; the handle stays
    // open for the process, as the window's does. A library that is not here is no error.
    dlopen(file, RTLD_NOW | RTLD_GLOBAL);
}

}  // namespace

std::vector<std::string> GlDriverPreload::DriverFiles(const char* driversPath) {
    std::vector<std::string> files;
    std::string_view rest = driversPath ? driversPath : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        if (!dir.empty()) files.push_back(std::string(dir) + "/" + std::string(kDriver));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    for (const char* dir : {VR_SYSTEM_DRI_DIR, "/usr/lib64/dri", "/usr/lib/dri"}) {
        std::string file = std::string(dir) + "/" + std::string(kDriver);
        bool known = false;
        for (const std::string& f : files) known = known || f == file;
        if (!known) files.push_back(std::move(file));
    }
    return files;
}

GlDriverPreload::GlDriverPreload() {
    std::vector<std::string> files = DriverFiles(std::getenv("LIBGL_DRIVERS_PATH"));
    thread_ = std::thread([files = std::move(files)] {
        // The dispatch libraries first: the driver resolves its GL entry points against them.
        dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
        dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
        std::error_code ec;
        for (const std::string& file : files) {
            if (!std::filesystem::exists(file, ec)) continue;
            Load(file.c_str());
            break;
        }
    });
}

void GlDriverPreload::Wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace vr::app
