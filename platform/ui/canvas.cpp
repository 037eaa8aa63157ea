/*
 * Keeps one shared list of enabled canvases with a counter that moves on each change to it, and
 * works out how far the reference resolution is scaled for a screen.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace vr {

namespace {
std::vector<Canvas*>& EnabledList() {
    static std::vector<Canvas*> list;
    return list;
}
uint64_t g_enabledVersion = 0;
}  // namespace

const std::vector<Canvas*>& Canvas::Enabled() {
    return EnabledList();
}

uint64_t Canvas::EnabledVersion() {
    return g_enabledVersion;
}

void Canvas::OnEnable() {
    ++g_enabledVersion;
    EnabledList().push_back(this);
}

void Canvas::OnDisable() {
    ++g_enabledVersion;
    auto& v = EnabledList();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

float Canvas::ScaleFor(Vec2 screen) const {
    // A zero or negative size would break the divisions and logarithms below, so the scale falls
    // back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float sx = screen.x / referenceResolution.x;
    float sy = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight: {
            float m = Clamp01(matchWidthOrHeight);
            // Ratios 2 and 0.5 with m = 0.5 have logs 1 and -1, which blend to 0 and give scale 1;
            // a plain average would give 1.25.
            return std::exp2(Lerp(std::log2(sx), std::log2(sy), m));
        }
    }
    return std::min(sx, sy);
}

}  // namespace vr
