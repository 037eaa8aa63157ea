#pragma once
// A sound the game can play: mono PCM at 44.1 kHz, by name.
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_group.h"
#include "platform/audio/synth.h"

namespace vr {

struct AudioClip {
    std::string name;
    std::vector<float> samples;  // mono, in [-1, 1]
    int sampleRate = synth::kSampleRate;
    // A clip that is always heard through one group (a voice line on a shared channel); unset: the
    // playing source's group.
    std::optional<AudioGroup> group;

    // Seconds at normal pitch.
    float length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

}  // namespace vr
