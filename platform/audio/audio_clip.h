#pragma once
// A sound the game can play: mono 16-bit PCM at 44.1 kHz, by name.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_group.h"
#include "platform/audio/synth.h"

namespace vr {

struct AudioClip {
    std::string name;
    // Mono, full scale at +-32767: half the memory of floats, and what the sound device plays, so
    // a clip at normal pitch is heard straight from here.
    std::vector<int16_t> pcm;
    // How many samples long when `pcm` is left out: a run that plays no sound keeps only lengths.
    size_t frames = 0;
    int sampleRate = synth::kSampleRate;
    // A clip that is always heard through one group (a voice line on a shared channel); unset: the
    // playing source's group.
    std::optional<AudioGroup> group;

    // Seconds at normal pitch.
    float length() const {
        const size_t n = pcm.empty() ? frames : pcm.size();
        return sampleRate > 0 ? static_cast<float>(n) / static_cast<float>(sampleRate) : 0.0f;
    }

    // The samples in [-1, 1], for measuring a clip.
    std::vector<float> Samples() const;
    // Replaces the samples: each clamped to [-1, 1] and rounded to 16 bits.
    void SetSamples(const std::vector<float>& samples);
};

}  // namespace vr
