#pragma once
// Filled rounded rectangles and discs as a few large triangles instead of ImGui's fans and
// anti-aliasing fringes: llvmpipe pays per triangle far more than per pixel at UI sizes. Curved
// edges are shaded by the plain-colour UI program from a distance carried in the vertex UVs.
#include <imgui.h>

namespace vr::app {

// Shape UVs (atlas UVs stay within 0..1, so they never mix up):
//  - x in [kShapeUvMin, kStrokeUvMin): offset from a circle's centre in radii, plus kDiscUvBase;
//  - x at or above kStrokeUvMin: signed distance across a stroke in half widths, plus kStrokeUvBase.
constexpr float kShapeUvMin = 2;
constexpr float kDiscUvBase = 4;
constexpr float kStrokeUvMin = 8;
constexpr float kStrokeUvBase = 12;
inline bool IsShapeUv(ImVec2 uv) {
    return uv.x >= kShapeUvMin;
}

void FillRoundRect(ImDrawList* dl, ImVec2 min, ImVec2 max, ImU32 color, float rounding);
void FillDisc(ImDrawList* dl, ImVec2 centre, float radius, ImU32 color);

// Strokes along the draw list's current path (built with ImGui's Path* calls), then clear it.
// Joins are mitred like ImGui's own; ends are cut square.
void StrokePath(ImDrawList* dl, bool closed, ImU32 color, float thickness);
void StrokeLine(ImDrawList* dl, ImVec2 a, ImVec2 b, ImU32 color, float thickness);
void StrokeCircle(ImDrawList* dl, ImVec2 centre, float radius, ImU32 color, int segments, float thickness);
// Inside the rectangle's pixels, like ImDrawList::AddRect.
void StrokeRoundRect(ImDrawList* dl, ImVec2 min, ImVec2 max, ImU32 color, float rounding, float thickness);

}  // namespace vr::app
