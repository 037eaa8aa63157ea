/*
 * Samples keyframes by locating the key at the given time and blending towards the next, linearly
 * for vectors and by slerp for rotations. The plain rotation overload works out its slerp span on
 * each call; PrepareSpans does that once per key pair for the overload that also remembers its
 * key.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/key_sampling.h"

namespace vr {

Vec3 SampleKeys(const std::vector<Keyframe<Vec3>>& keys, float time, bool step) {
    float blend;
    size_t i = sampling::Locate(keys, time, blend);
    // Returning early also keeps keys[i + 1] from being read when i is the last key.
    if (step || blend <= 0) return keys[i].value;
    return glm::mix(keys[i].value, keys[i + 1].value, blend);
}

Quat SampleKeys(const std::vector<Keyframe<Quat>>& keys, float time, bool step) {
    float blend;
    size_t i = sampling::Locate(keys, time, blend);
    if (step || blend <= 0) return keys[i].value;
    return sampling::Blend(keys[i].value, SpanBetween(keys[i].value, keys[i + 1].value), blend);
}

SlerpSpan SpanBetween(const Quat& from, const Quat& to) {
    SlerpSpan s;
    s.to = to;
    float cosTheta = glm::dot(from, s.to);
    // A quaternion and its negation are the same rotation; a negative dot means the negated one is
    // nearer.
    if (cosTheta < 0.0f) {
        s.to = -s.to;
        cosTheta = -cosTheta;
    }
    // Near-equal keys have a sine close to 0, which must not be divided by. For keys 90 degrees
    // apart the dot is 0.7071, giving angle 0.785, cotAngle 1 and invSinAngle 1.414.
    s.linear = cosTheta > 1.0f - glm::epsilon<float>();
    if (!s.linear) {
        s.angle = std::acos(cosTheta);
        const float sinAngle = std::sin(s.angle);
        s.cotAngle = cosTheta / sinAngle;
        s.invSinAngle = 1.0f / sinAngle;
    }
    return s;
}

std::vector<SlerpSpan> PrepareSpans(const std::vector<Keyframe<Quat>>& keys) {
    std::vector<SlerpSpan> spans;
    for (size_t i = 0; i + 1 < keys.size(); ++i)
        spans.push_back(SpanBetween(keys[i].value, keys[i + 1].value));
    return spans;
}

Vec3 SampleKeys(const std::vector<Keyframe<Vec3>>& keys, float time, bool step, size_t& key) {
    return sampling::SampleFrom(keys, time, step, key);
}

Quat SampleKeys(const std::vector<Keyframe<Quat>>& keys, const std::vector<SlerpSpan>& spans, float time,
                bool step, size_t& key) {
    // Spans that do not match the keys are ignored and `key` is left alone.
    if (spans.size() + 1 != keys.size()) return SampleKeys(keys, time, step);
    return sampling::SampleFrom(keys, spans, time, step, key);
}

float ClipTime(float length, bool loop, double stateTime) {
    if (length <= 0) return 0;
    if (stateTime <= 0) return 0;
    if (!loop) return static_cast<float>(std::min<double>(stateTime, length));
    // At 5 s a 2 s clip is at 1 when looping and at 2 when not; a looping clip at exactly 4 s is
    // back at 0.
    return static_cast<float>(std::fmod(stateTime, static_cast<double>(length)));
}

}  // namespace vr
