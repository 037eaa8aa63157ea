#pragma once
// The voices that play, summed into one mono buffer as the sound device asks for it: each voice
// reads its clip's samples where they are (a pitched one steps through them faster or slower),
// scaled by its volume and the master level, and the sum is clipped to 16 bits. No device here:
// the backend feeds Mix from the device's thread and guards every other call against it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace vr {

class VoiceMixer {
public:
    explicit VoiceMixer(int deviceRate = synth::kSampleRate, size_t maxVoices = 32);

    // False when every voice is busy (the play is dropped) or there is nothing to play.
    bool Start(uint64_t voice, std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop);
    // Cut off now.
    void Stop(uint64_t voice);
    // Over on the game clock: a one-shot plays out what is left of its last buffer, but the voice
    // is forgotten so a later Stop of the same number cuts nothing. A loop stops.
    void Release(uint64_t voice);
    void SetVolume(uint64_t voice, float volume);
    void SetMaster(float volume, bool muted);

    // Fills `out` with the next `frames` samples of everything playing.
    void Mix(int16_t* out, size_t frames);

    size_t playing() const { return voices_.size(); }

private:
    struct Voice {
        uint64_t id = 0;  // 0 once released
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in the clip's samples
        double step = 1;      // samples of the clip per sample of the device
        float volume = 1;
        bool loop = false;
    };
    Voice* Find(uint64_t voice);

    int deviceRate_;
    size_t maxVoices_;
    float master_ = 1;
    bool muted_ = false;
    std::vector<Voice> voices_;
    std::vector<float> sum_;
};

}  // namespace vr
