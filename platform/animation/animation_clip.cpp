#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace vr {

namespace {
// Index of the last key at or before `time`, and the blend towards the next one.
template <class V>
size_t Locate(const std::vector<Keyframe<V>>& keys, float time, float& blend) {
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe<V>& k) { return t < k.time; });
    blend = 0;
    if (it == keys.begin()) return 0;
    size_t i = static_cast<size_t>(it - keys.begin()) - 1;
    if (i + 1 < keys.size()) {
        float span = keys[i + 1].time - keys[i].time;
        blend = span > 0 ? (time - keys[i].time) / span : 0;
    }
    return i;
}
}  // namespace

Vec3 SampleKeys(const std::vector<Keyframe<Vec3>>& keys, float time, bool step) {
    float blend;
    size_t i = Locate(keys, time, blend);
    if (step || blend <= 0) return keys[i].value;
    return glm::mix(keys[i].value, keys[i + 1].value, blend);
}

Quat SampleKeys(const std::vector<Keyframe<Quat>>& keys, float time, bool step) {
    float blend;
    size_t i = Locate(keys, time, blend);
    if (step || blend <= 0) return keys[i].value;
    return glm::normalize(glm::slerp(keys[i].value, keys[i + 1].value, blend));
}

float ClipTime(float length, bool loop, double stateTime) {
    if (length <= 0) return 0;
    if (stateTime <= 0) return 0;
    if (!loop) return static_cast<float>(std::min<double>(stateTime, length));
    return static_cast<float>(std::fmod(stateTime, static_cast<double>(length)));
}

}  // namespace vr
