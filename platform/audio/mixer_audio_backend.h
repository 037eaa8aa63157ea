#pragma once
// Voices heard through SDL2_mixer: one mixer channel per voice, one chunk per clip and pitch,
// converted from our PCM to the device's format. Without a sound card it falls back to SDL's
// silent "dummy" driver (one log line) so the game still runs.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio_backend.h"

struct Mix_Chunk;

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
    bool open() const { return open_; }
    // The SDL audio driver in use ("alsa", "pulseaudio", "dummy", ...).
    const std::string& driver() const { return driver_; }

    void Start(const VoiceStart& s) override;
    void Stop(uint64_t voice) override;
    void Finished(uint64_t voice) override;
    void SetVolume(uint64_t voice, float volume) override;
    void SetMaster(float volume, bool muted) override;

    int chunkCount() const { return static_cast<int>(chunks_.size()); }

private:
    struct Chunk {
        std::shared_ptr<const AudioClip> clip;  // keeps the key's clip, and samples played in place, alive
        std::vector<unsigned char> data;
        Mix_Chunk* chunk = nullptr;
    };
    bool OpenDevice(const std::string& driver);
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch);
    int ChannelOf(uint64_t voice) const;

    bool open_ = false;
    std::string driver_;
    int frequency_ = 0;
    unsigned short format_ = 0;
    int deviceChannels_ = 0;
    float master_ = 1;
    bool muted_ = false;
    std::map<std::pair<const AudioClip*, int>, Chunk> chunks_;
    std::vector<uint64_t> channelVoice_;  // which voice owns each mixer channel (0: none)
    std::vector<float> channelVolume_;
};

}  // namespace vr
