/*
 * Builds filled and stroked shapes from a few large triangles, storing each vertex's position
 * relative to the curved edge in its UV instead of cutting the curve into many segments. Offsets
 * are measured from kDiscUvBase or kStrokeUvBase, and an offset of length 1 lies on the edge. The
 * line, circle and rounded-rectangle strokes all lay points in the draw list's current path and
 * finish in StrokePath, which consumes it.
 */
#include "app/window/ui_shapes.h"

#include <algorithm>
#include <cmath>

namespace vr::app {
namespace {

// A quad over one quarter of a circle: `corner` is the outer corner, `centre` the circle's centre.
void CornerQuad(ImDrawList* dl, ImVec2 corner, ImVec2 centre, ImU32 color) {
    // The signs point from the centre to the outer corner, so the UV offset grows from 0 at the
    // centre to 1 at the two ends of the arc, whichever quarter this is.
    const float ux = corner.x < centre.x ? -1.0f : 1.0f, uy = corner.y < centre.y ? -1.0f : 1.0f;
    const float b = kDiscUvBase;
    dl->PrimReserve(6, 4);
    dl->PrimQuadUV(centre, {corner.x, centre.y}, corner, {centre.x, corner.y}, {b, b}, {b + ux, b},
                   {b + ux, b + uy}, {b, b + uy}, color);
}

void Plain(ImDrawList* dl, ImVec2 a, ImVec2 b, ImU32 color) {
    // Pieces without area are normal here: a 40 by 20 box with rounding 10 has y0 equal to y1, so
    // its two side rectangles vanish.
    if (b.x <= a.x || b.y <= a.y) return;
    dl->PrimReserve(6, 4);
    dl->PrimRect(a, b, color);
}

}  // namespace

void FillRoundRect(ImDrawList* dl, ImVec2 min, ImVec2 max, ImU32 color, float rounding) {
    if (max.x <= min.x || max.y <= min.y || (color & IM_COL32_A_MASK) == 0) return;
    // The radius is capped at half the shorter side so that opposite corners cannot cross.
    const float r = std::min(rounding, std::min(max.x - min.x, max.y - min.y) * 0.5f);
    if (r < 0.5f) {
        Plain(dl, min, max, color);
        return;
    }
    // A cross of three plain rectangles and a quarter disc in each corner; shared edges have the
    // same coordinates, so no pixel is blended twice.
    const float x0 = min.x + r, x1 = max.x - r, y0 = min.y + r, y1 = max.y - r;
    Plain(dl, {x0, min.y}, {x1, max.y}, color);
    Plain(dl, {min.x, y0}, {x0, y1}, color);
    Plain(dl, {x1, y0}, {max.x, y1}, color);
    CornerQuad(dl, min, {x0, y0}, color);
    CornerQuad(dl, {max.x, min.y}, {x1, y0}, color);
    CornerQuad(dl, max, {x1, y1}, color);
    CornerQuad(dl, {min.x, max.y}, {x0, y1}, color);
}

void FillDisc(ImDrawList* dl, ImVec2 c, float radius, ImU32 color) {
    if (radius <= 0 || (color & IM_COL32_A_MASK) == 0) return;
    // Tiny dots keep ImGui's few triangles: their margin would not fit the UV coding.
    if (radius < 2) {
        dl->AddCircleFilled(c, radius, color, 12);
        return;
    }
    // One pixel of margin round the edge for its anti-aliasing.
    const float e = radius + 1, u = e / radius, b = kDiscUvBase;
    // The UVs grow with the margin so that offset 1 stays on the true radius: for radius 4 the
    // quad reaches 5 and its UV offset is 1.25.
    dl->PrimReserve(6, 4);
    dl->PrimQuadUV({c.x - e, c.y - e}, {c.x + e, c.y - e}, {c.x + e, c.y + e}, {c.x - e, c.y + e},
                   {b - u, b - u}, {b + u, b - u}, {b + u, b + u}, {b - u, b + u}, color);
}

}  // namespace vr::app

namespace vr::app {

void StrokePath(ImDrawList* dl, bool closed, ImU32 color, float thickness) {
    ImVector<ImVec2>& path = dl->_Path;
    const int n = path.Size;
    // Strokes thinner than a pixel are left to ImGui's own polyline. The path is cleared on every
    // way out, or its points would join the next shape's path.
    if (n < 2 || (color & IM_COL32_A_MASK) == 0 || thickness < 1) {
        if (n >= 2) dl->AddPolyline(path.Data, n, color, closed ? ImDrawFlags_Closed : 0, thickness);
        dl->PathClear();
        return;
    }
    const int segments = closed ? n : n - 1;
    // Edge normals, then mitred vertex normals (as long as the miter stays short).
    ImVector<ImVec2> normals;
    normals.resize(n);
    auto edgeNormal = [&](int i) {
        ImVec2 a = path[i], b = path[(i + 1) % n];
        float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        // Repeated points make an edge of no length; a zero normal avoids dividing by zero.
        return len > 0 ? ImVec2(dy / len, -dx / len) : ImVec2(0, 0);
    };
    for (int i = 0; i < n; ++i) {
        const bool first = i == 0 && !closed, last = i == n - 1 && !closed;
        ImVec2 prev = first ? edgeNormal(0) : edgeNormal((i + n - 1) % n);
        ImVec2 next = last ? edgeNormal(n - 2) : edgeNormal(i);
        ImVec2 m{(prev.x + next.x) * 0.5f, (prev.y + next.y) * 0.5f};
        // Dividing the averaged normal by its squared length gives the miter: 1 on a straight run,
        // about 1.41 at a right angle. The floor of 0.25 limits it to 2, so sharp turns do not
        // grow long spikes.
        float len2 = std::max(m.x * m.x + m.y * m.y, 0.25f);
        normals[i] = {m.x / len2, m.y / len2};
    }
    // One extra pixel on each side leaves room for anti-aliasing: thickness 4 gives half 2, reach
    // 3 and u 1.5, with offset 1 on the stroke's real edge.
    const float half = thickness * 0.5f, reach = half + 1, u = reach / half;
    const float b = kStrokeUvBase;
    const ImVec2 inner{b - u, 0}, outer{b + u, 0};
    dl->PrimReserve(segments * 6, n * 2);
    // Read after PrimReserve, which may restart the vertex numbering, and before PrimWriteVtx,
    // which advances it.
    const unsigned base = dl->_VtxCurrentIdx;
    for (int i = 0; i < n; ++i) {
        ImVec2 p = path[i], d{normals[i].x * reach, normals[i].y * reach};
        dl->PrimWriteVtx({p.x - d.x, p.y - d.y}, inner, color);
        dl->PrimWriteVtx({p.x + d.x, p.y + d.y}, outer, color);
    }
    for (int i = 0; i < segments; ++i) {
        // Each point owns two vertices, inner then outer. The modulo links the last point to the
        // first in a closed path; an open one has a segment fewer and never wraps.
        const unsigned a = base + 2 * i, c = base + 2 * ((i + 1) % n);
        for (unsigned k : {a, a + 1, c + 1, a, c + 1, c}) dl->PrimWriteIdx(static_cast<ImDrawIdx>(k));
    }
    dl->PathClear();
}

void StrokeLine(ImDrawList* dl, ImVec2 a, ImVec2 b, ImU32 color, float thickness) {
    dl->PathLineTo(a);
    dl->PathLineTo(b);
    StrokePath(dl, false, color, thickness);
}

void StrokeCircle(ImDrawList* dl, ImVec2 c, float radius, ImU32 color, int segments, float thickness) {
    if (radius <= 0 || segments < 3) return;
    const float step = 6.28318531f / segments;
    for (int i = 0; i < segments; ++i)
        dl->PathLineTo({c.x + std::cos(i * step) * radius, c.y + std::sin(i * step) * radius});
    StrokePath(dl, true, color, thickness);
}

void StrokeRoundRect(ImDrawList* dl, ImVec2 min, ImVec2 max, ImU32 color, float rounding, float thickness) {
    // Insetting the centre line by half a pixel puts the outer edge of a stroke 1 pixel thick
    // exactly on the given bounds.
    dl->PathRect({min.x + 0.5f, min.y + 0.5f}, {max.x - 0.5f, max.y - 0.5f}, rounding);
    StrokePath(dl, true, color, thickness);
}

}  // namespace vr::app
