#pragma once
// Voices heard through SDL's audio device: a mono 16-bit stream at 44.1 kHz that SDL converts to
// whatever the hardware takes, mixed from the clips' own samples on the device's thread (see
// VoiceMixer). Without a sound card it falls back to SDL's silent "dummy" driver (one log line) so
// the game still runs.
#include <string>

#include "platform/audio/audio_backend.h"
#include "platform/audio/voice_mixer.h"

namespace vr {

class MixerAudioBackend : public AudioBackend {
public:
    // `driver`: an SDL audio driver to ask for first ("" for SDL's choice).
    explicit MixerAudioBackend(const std::string& driver = "", int channels = 32);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    const char* Name() const override { return "mixer"; }
    // False if even the dummy driver could not be opened (then every call does nothing).
    bool open() const { return device_ != 0; }
    // The SDL audio driver in use ("alsa", "pulseaudio", "dummy", ...).
    const std::string& driver() const { return driver_; }

    void Start(const VoiceStart& s) override;
    void Stop(uint64_t voice) override;
    void Finished(uint64_t voice) override;
    void SetVolume(uint64_t voice, float volume) override;
    void SetMaster(float volume, bool muted) override;

    // Voices the device is still playing (released one-shots included).
    size_t playing() const;

private:
    bool OpenDevice(const std::string& driver);
    static void Fill(void* self, unsigned char* stream, int bytes);

    unsigned device_ = 0;
    std::string driver_;
    VoiceMixer mixer_;
};

}  // namespace vr
