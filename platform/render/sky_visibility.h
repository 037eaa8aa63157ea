#pragma once
// Whether the sky needs drawing this frame, from what earlier frames' occlusion queries found.
// Drawn last behind everything, a sky that the street hides still costs llvmpipe a full pass of
// depth tests; once a query found it hidden it is left out while the view holds still, and looked
// at again every few frames in case something moving opened a gap.
#include <cstdint>

#include "platform/core/math.h"

namespace vr {

class SkyVisibility {
public:
    // Frames a hidden sky stays left out before it is drawn (and queried) again.
    static constexpr int kRecheckFrames = 8;
    // How far the view may turn or move (largest change of a view-projection entry) before the
    // last finding no longer holds.
    static constexpr float kViewTolerance = 0.01f;

    // Called once per frame with the frame's view-projection.
    bool ShouldDraw(const Mat4& viewProj);
    // A finished query of a frame drawn with `viewProj`: how many samples of the sky passed.
    void Found(uint64_t samples, const Mat4& viewProj);
    bool hidden() const { return hidden_; }

private:
    bool hidden_ = false;
    int skipped_ = 0;
    Mat4 checked_{0};
};

}  // namespace vr
