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

// One animated transform, addressed by its path below the animated object ("" is the object itself).
struct ClipTrack {
    std::string path;
    std::vector<Keyframe<Vec3>> position;
    std::vector<Keyframe<Quat>> rotation;  // authored as Euler degrees
    std::vector<Keyframe<Vec3>> scale;
    bool step = false;  // hold each key until the next instead of interpolating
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

// Value at `time` (clamped to the keys' range); keys sorted by time and not empty.
Vec3 SampleKeys(const std::vector<Keyframe<Vec3>>& keys, float time, bool step);
Quat SampleKeys(const std::vector<Keyframe<Quat>>& keys, float time, bool step);

// Time inside the clip for `stateTime` seconds of playback: wrapped when looping, else clamped.
float ClipTime(float length, bool loop, double stateTime);

}  // namespace vr
