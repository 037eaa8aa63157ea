#pragma once
// The world's clock: fixed logic frames, scaled game time, unscaled real time.
#include <cstdint>

namespace vr {

struct GameTime {
    double frameStep = 1.0 / 60.0;  // real seconds per logic frame
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;  // game seconds per physics step
    int64_t frameCount = 0;
    double time = 0;  // game seconds since the world began
    double unscaledTime = 0;
    float deltaTime = 0;  // game seconds of the current frame
    float unscaledDeltaTime = 0;
    double fixedAccumulator = 0;
};

}  // namespace vr
