#pragma once
// Whether asking the system for a sound device is worth it. On a machine without any (servers,
// CI, containers) SDL's ALSA attempt takes about a tenth of a second to fail at start-up.
#include <string>

namespace vr {

struct SoundDeviceSigns {
    std::string sdlAudioDriver;  // $SDL_AUDIODRIVER: the player chose, so always ask
    std::string pulseServer;     // $PULSE_SERVER
    std::string runtimeDir;      // $XDG_RUNTIME_DIR, where sound servers put their sockets
    std::string devSnd = "/dev/snd";
};

// The signs as this process sees them.
SoundDeviceSigns CurrentSoundDeviceSigns();

// True when a sound server's socket or a sound card's device node is there to be opened.
bool SoundDeviceLikely(const SoundDeviceSigns& signs);

}  // namespace vr
