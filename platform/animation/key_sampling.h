#pragma once
// Sampling a track's keys where playback left off. Inline, so a rig's loop over its tracks keeps
// each value in registers and the calls overlap; the results are those of the plain samplers in
// animation_clip.h, to the bit.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/animation/animation_clip.h"

namespace vr::sampling {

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

// Locate, trying the key found last time and the one after it before searching: playback moves
// on a key at a time, so the search (and its unpredictable branches) is rare.
template <class V>
size_t LocateFrom(const std::vector<Keyframe<V>>& keys, float time, float& blend, size_t& hint) {
    for (size_t i = hint; i < keys.size() && i <= hint + 1; ++i) {
        if (!(keys[i].time <= time) || (i + 1 < keys.size() && !(time < keys[i + 1].time))) continue;
        blend = 0;
        if (i + 1 < keys.size()) {
            float span = keys[i + 1].time - keys[i].time;
            blend = span > 0 ? (time - keys[i].time) / span : 0;
        }
        hint = i;
        return i;
    }
    hint = Locate(keys, time, blend);
    return hint;
}

// The value between key i and the next, `blend` of the way, once the place among the keys is known.
inline Vec3 ValueAt(const std::vector<Keyframe<Vec3>>& keys, size_t i, float blend, bool step) {
    if (step || blend <= 0) return keys[i].value;
    return glm::mix(keys[i].value, keys[i + 1].value, blend);
}

// `blend` of the way along a span from `from`.
inline Quat Blend(const Quat& from, const SlerpSpan& s, float blend) {
    Quat q;
    if (s.linear) {
        q = Quat(glm::mix(from.w, s.to.w, blend), glm::mix(from.x, s.to.x, blend),
                 glm::mix(from.y, s.to.y, blend), glm::mix(from.z, s.to.z, blend));
    } else {
        const float turned = blend * s.angle;
        const float sinTurned = std::sin(turned), cosTurned = std::cos(turned);  // one sincos
        q = (cosTurned - sinTurned * s.cotAngle) * from + (sinTurned * s.invSinAngle) * s.to;
    }
    return glm::normalize(q);
}

// Spans must be PrepareSpans of these keys.
inline Quat ValueAt(const std::vector<Keyframe<Quat>>& keys, const std::vector<SlerpSpan>& spans, size_t i,
                    float blend, bool step) {
    if (step || blend <= 0) return keys[i].value;
    return Blend(keys[i].value, spans[i], blend);
}

inline Vec3 SampleFrom(const std::vector<Keyframe<Vec3>>& keys, float time, bool step, size_t& key) {
    float blend;
    size_t i = LocateFrom(keys, time, blend, key);
    return ValueAt(keys, i, blend, step);
}

inline Quat SampleFrom(const std::vector<Keyframe<Quat>>& keys, const std::vector<SlerpSpan>& spans,
                       float time, bool step, size_t& key) {
    float blend;
    size_t i = LocateFrom(keys, time, blend, key);
    return ValueAt(keys, spans, i, blend, step);
}

}  // namespace vr::sampling
