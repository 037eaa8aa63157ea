/*
 * Converts a clip's stored 16-bit samples to floats and back, using one scale in both directions.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace vr {

namespace {
constexpr float kFullScale = 32767.0f;
}  // namespace

std::vector<float> AudioClip::Samples() const {
    std::vector<float> out(pcm.size());
    std::transform(pcm.begin(), pcm.end(), out.begin(), [](int16_t v) { return v / kFullScale; });
    return out;
}

void AudioClip::SetSamples(const std::vector<float>& samples) {
    pcm.resize(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
        // NaN would be undefined to round; it is silence.
        if (!(s == s)) return int16_t{0};
        // Clamping first keeps the product within +-32767, so the cast cannot overflow; 0.5
        // becomes 16383.5 and rounds to 16384.
        return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * kFullScale));
    });
}

}  // namespace vr
