/*
 * Looks for hints that a sound device exists without opening one. CurrentSoundDeviceSigns copies
 * environment variables into a struct, and SoundDeviceLikely judges that struct, stopping at the
 * first hint: a chosen driver or server, then a server socket, then a device node.
 */
#include "platform/audio/sound_device_probe.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vr {

SoundDeviceSigns CurrentSoundDeviceSigns() {
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    SoundDeviceSigns s;
    s.sdlAudioDriver = env("SDL_AUDIODRIVER");
    s.pulseServer = env("PULSE_SERVER");
    s.runtimeDir = env("XDG_RUNTIME_DIR");
    return s;
}

bool SoundDeviceLikely(const SoundDeviceSigns& s) {
    if (!s.sdlAudioDriver.empty() || !s.pulseServer.empty()) return true;
    namespace fs = std::filesystem;
    // With an error code, a missing path reads as false instead of throwing.
    std::error_code ec;
    if (!s.runtimeDir.empty())
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (fs::exists(fs::path(s.runtimeDir) / socket, ec)) return true;
    // A card shows up as pcm* and control* nodes; an empty folder means none.
    if (fs::is_directory(s.devSnd, ec))
        for (const auto& entry : fs::directory_iterator(s.devSnd, ec)) {
            const std::string name = entry.path().filename().string();
            // Other nodes in the folder, such as timer or seq, do not count.
            if (name.rfind("pcm", 0) == 0 || name.rfind("control", 0) == 0) return true;
        }
    return false;
}

}  // namespace vr
