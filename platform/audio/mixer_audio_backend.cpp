#include "platform/audio/mixer_audio_backend.h"

#include <SDL.h>

#include <algorithm>

#include "platform/audio/sound_device_probe.h"
#include "platform/core/log.h"

namespace vr {

namespace {

// Every call from the game holds the device's lock, so Fill never sees a voice half changed.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

}  // namespace

MixerAudioBackend::MixerAudioBackend(const std::string& driver, int channels)
    : mixer_(synth::kSampleRate, static_cast<size_t>(std::max(channels, 1))) {
    std::string firstError;
    if (driver.empty() && !SoundDeviceLikely(CurrentSoundDeviceSigns())) {
        // Nothing to open: go silent at once rather than wait for the system to say so.
        if (!OpenDevice("dummy")) {
            Log::Warning("Audio: no sound device, and the dummy driver failed ({0}); the game runs silent",
                         std::string(SDL_GetError()));
            return;
        }
        Log::Info("Audio: no sound device found; using SDL's silent dummy driver");
    } else if (!OpenDevice(driver)) {
        firstError = SDL_GetError();
        if (!OpenDevice("dummy")) {
            Log::Warning(
                "Audio: no audio device ({0}), and the dummy driver failed too ({1}); the game runs silent",
                firstError, SDL_GetError());
            return;
        }
        Log::Info("Audio: no sound device ({0}); using SDL's silent dummy driver", firstError);
    }
}

bool MixerAudioBackend::OpenDevice(const std::string& driver) {
    if (!driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Mono, like every clip: nothing is panned. SDL converts to what the hardware takes.
    SDL_AudioSpec want{};
    want.freq = synth::kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &MixerAudioBackend::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetError("%s", error.c_str());
        return false;
    }
    device_ = device;
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

MixerAudioBackend::~MixerAudioBackend() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);  // waits for a Fill under way
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::Fill(void* self, unsigned char* stream, int bytes) {
    auto* backend = static_cast<MixerAudioBackend*>(self);
    backend->mixer_.Mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / sizeof(int16_t));
}

void MixerAudioBackend::Start(const VoiceStart& s) {
    if (!device_ || !s.clip || s.clip->pcm.empty()) return;
    DeviceLock lock(device_);
    mixer_.Start(s.voice, s.clip, s.volume, s.pitch, s.loop);  // all voices busy: dropped
}

void MixerAudioBackend::Stop(uint64_t voice) {
    DeviceLock lock(device_);
    mixer_.Stop(voice);
}

void MixerAudioBackend::Finished(uint64_t voice) {
    // Over on the game clock: let the device play out its last buffer (cutting would clip the
    // tail), but forget the voice so a later Stop cannot cut whatever plays next.
    DeviceLock lock(device_);
    mixer_.Release(voice);
}

void MixerAudioBackend::SetVolume(uint64_t voice, float volume) {
    DeviceLock lock(device_);
    mixer_.SetVolume(voice, volume);
}

void MixerAudioBackend::SetMaster(float volume, bool muted) {
    DeviceLock lock(device_);
    mixer_.SetMaster(volume, muted);
}

size_t MixerAudioBackend::playing() const {
    DeviceLock lock(device_);
    return mixer_.playing();
}

}  // namespace vr
