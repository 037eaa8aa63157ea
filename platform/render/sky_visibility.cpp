#include "platform/render/sky_visibility.h"

#include <cmath>

namespace vr {

bool SkyVisibility::ShouldDraw(const Mat4& viewProj) {
    if (!hidden_) return true;
    if (LargestChange(viewProj, checked_) > kViewTolerance) {
        // The finding was for another view: draw until a query of a view like this one answers.
        hidden_ = false;
        return true;
    }
    if (++skipped_ > kRecheckFrames) {
        skipped_ = 0;
        return true;  // looked at again; still taken as hidden until the query says otherwise
    }
    return false;
}

void SkyVisibility::Found(uint64_t samples, const Mat4& viewProj) {
    hidden_ = samples == 0;
    skipped_ = 0;
    checked_ = viewProj;
}

}  // namespace vr
