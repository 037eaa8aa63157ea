#pragma once
// A keyframed clip: poses of named child transforms over time, plus events at clip times.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace vr {

template <class V>
struct Keyframe {
    float time = 0;
    V value{};
};

// What slerp works out from two neighbouring rotation keys alone, kept so a sample only blends:
// sin((1-t)a) / sin(a) = cos(ta) - sin(ta) cot(a), so one sine and cosine of ta make both weights.
struct SlerpSpan {
    Quat to{1, 0, 0, 0};  // the second key, negated when that is the short way
    float angle = 0;
    float cotAngle = 0;
    float invSinAngle = 0;
    bool linear = false;  // keys so close that slerp mixes them component-wise
};
// The span from one rotation to the next.
SlerpSpan SpanBetween(const Quat& from, const Quat& to);

// One animated transform, addressed by its path below the animated object ("" is the object itself).
struct ClipTrack {
    std::string path;
    std::vector<Keyframe<Vec3>> position;
    std::vector<Keyframe<Quat>> rotation;  // authored as Euler degrees
    std::vector<Keyframe<Vec3>> scale;
    bool step = false;                     // hold each key until the next instead of interpolating
    std::vector<SlerpSpan> rotationSpans;  // one per pair of rotation keys, once prepared
};

struct AnimationEvent {
    float time = 0;
    std::string function;
    std::string argument;
    bool hasArgument = false;
};

struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time
};

// Value at `time` (clamped to the keys' range); keys sorted by time and not empty. Rotations take
// the short arc at a steady turn rate, as slerp does.
Vec3 SampleKeys(const std::vector<Keyframe<Vec3>>& keys, float time, bool step);
Quat SampleKeys(const std::vector<Keyframe<Quat>>& keys, float time, bool step);
// The same position or scale as above, to the bit; `key` remembers where the last sample was.
Vec3 SampleKeys(const std::vector<Keyframe<Vec3>>& keys, float time, bool step, size_t& key);
// The same rotation as above, to the bit, from spans made by PrepareSpans for these keys. `key`
// remembers where the last sample was: playback moves on a key at a time, so the search is rare.
Quat SampleKeys(const std::vector<Keyframe<Quat>>& keys, const std::vector<SlerpSpan>& spans, float time,
                bool step, size_t& key);
std::vector<SlerpSpan> PrepareSpans(const std::vector<Keyframe<Quat>>& keys);

// Time inside the clip for `stateTime` seconds of playback: wrapped when looping, else clamped.
float ClipTime(float length, bool loop, double stateTime);

}  // namespace vr
