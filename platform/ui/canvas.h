#pragma once
// Root of a UI tree: lays its children out on a reference resolution scaled to the screen.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/math.h"

namespace vr {

// How the reference resolution is fitted to the screen.
//   Expand: the whole reference area stays visible (scale = min of the width and height ratios).
//   Shrink: the reference area covers the screen (max of the two).
//   MatchWidthOrHeight: blends the two ratios in log space by matchWidthOrHeight (0 width, 1 height).
enum class ScreenMatchMode { Expand, Shrink, MatchWidthOrHeight };
template <>
struct EnumNames<ScreenMatchMode> {
    static constexpr std::array<std::string_view, 3> names{"Expand", "Shrink", "MatchWidthOrHeight"};
};

class Canvas : public Component {
public:
    int sortOrder = 0;  // higher draws on top and is hit first
    Vec2 referenceResolution{1920, 1080};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.5f;

    // Screen pixels per reference pixel on a screen of this size.
    float ScaleFor(Vec2 screen) const;

    // Enabled canvases in the order they were enabled, kept so that laying out the UI each
    // frame does not have to search every object of the scene.
    static const std::vector<Canvas*>& Enabled();
    // Changes whenever a canvas is enabled or disabled.
    static uint64_t EnabledVersion();
    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    static void Fields(V& v, Canvas& c) {
        v("sortOrder", c.sortOrder);
        v("referenceResolution", c.referenceResolution);
        v("screenMatchMode", c.screenMatchMode);
        v("matchWidthOrHeight", c.matchWidthOrHeight);
    }
};

}  // namespace vr
