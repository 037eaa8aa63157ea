/*
 * Sorts UI triangles by the program they need and regroups them without changing the picture.
 * SplitRuns classifies triangles into consecutive runs, then folds small flat runs into a
 * neighbour. AssignSlots works on pieces with bounds and decides which may be drawn together, and
 * KeepTrianglesNear trims an index list to one box. The functions share no state beyond their
 * arguments.
 */
#include "app/window/ui_runs.h"

#include <algorithm>
#include <cmath>

#include "app/window/ui_shapes.h"

namespace vr::app {
namespace {

ImVec4 Union(ImVec4 a, ImVec4 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}

// The comparisons are strict, so boxes that only share an edge do not overlap and are free to be
// reordered.
bool Overlap(const ImVec4& a, const ImVec4& b) {
    return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

}  // namespace

std::vector<UiRun> SplitRuns(const ImDrawVert* vtx, const ImDrawIdx* idx, unsigned count, ImVec2 whiteUv,
                             float minFlatArea) {
    auto white = [&](const ImDrawVert& v) { return v.uv.x == whiteUv.x && v.uv.y == whiteUv.y; };
    struct Raw {
        UiRun run;
        float area;
    };
    std::vector<Raw> raw;
    for (unsigned i = 0; i + 2 < count; i += 3) {
        const ImDrawVert &a = vtx[idx[i]], &b = vtx[idx[i + 1]], &c = vtx[idx[i + 2]];
        // All three corners must agree; a triangle with mixed corners falls through to Atlas.
        const UiKind kind = IsShapeUv(a.uv) && IsShapeUv(b.uv) && IsShapeUv(c.uv) ? UiKind::Shape
                            : white(a) && white(b) && white(c)                    ? UiKind::Flat
                                                                                  : UiKind::Atlas;
        // Half the cross product of two edges; the absolute value makes the winding order
        // irrelevant.
        const float area = 0.5f * std::abs((b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) -
                                           (c.pos.x - a.pos.x) * (b.pos.y - a.pos.y));
        const ImVec4 box{std::min({a.pos.x, b.pos.x, c.pos.x}), std::min({a.pos.y, b.pos.y, c.pos.y}),
                         std::max({a.pos.x, b.pos.x, c.pos.x}), std::max({a.pos.y, b.pos.y, c.pos.y})};
        if (!raw.empty() && raw.back().run.kind == kind) {
            raw.back().run.count += 3;
            raw.back().run.box = Union(raw.back().run.box, box);
            raw.back().area += area;
        } else {
            raw.push_back({{i, 3, kind, box}, area});
        }
    }
    std::vector<UiRun> runs;
    for (size_t r = 0; r < raw.size(); ++r) {
        UiRun run = raw[r].run;
        // Neighbouring raw runs differ in kind, so the run after a flat one is never flat itself.
        if (run.kind == UiKind::Flat && raw[r].area < minFlatArea) {
            if (!runs.empty())
                run.kind = runs.back().kind;
            else if (r + 1 < raw.size())
                run.kind = raw[r + 1].run.kind;
        }
        // Text, a small flat run and more text thus end as one atlas run. Their indices are
        // contiguous, so adding the counts is enough.
        if (!runs.empty() && runs.back().kind == run.kind) {
            runs.back().count += run.count;
            runs.back().box = Union(runs.back().box, run.box);
        } else
            runs.push_back(run);
    }
    return runs;
}

int AssignSlots(std::vector<UiPiece>& pieces) {
    int slots = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        UiPiece& p = pieces[i];
        const int kind = static_cast<int>(p.kind);
        int need = 0;
        for (size_t j = 0; j < i; ++j) {
            const UiPiece& q = pieces[j];
            if (!Overlap(p.box, q.box)) continue;
            // Same kind: the same slot keeps the order; another kind: a later slot.
            need = std::max(need, q.kind == p.kind ? q.slot : q.slot + 1);
        }
        // The first slot of this kind at or after `need`.
        p.slot = need + ((kind - need % kUiKinds + kUiKinds) % kUiKinds);
        slots = std::max(slots, p.slot + 1);
    }
    return slots;
}

void KeepTrianglesNear(const ImDrawVert* vtx, const unsigned* idx, size_t count, ImVec4 box,
                       std::vector<unsigned>& out) {
    const ImVec4 reach{box.x - 1, box.y - 1, box.z + 1, box.w + 1};
    for (size_t i = 0; i + 2 < count; i += 3) {
        const ImVec2 &a = vtx[idx[i]].pos, &b = vtx[idx[i + 1]].pos, &c = vtx[idx[i + 2]].pos;
        const ImVec4 bounds{std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
                            std::max({a.y, b.y, c.y})};
        // Only bounds are compared, so a slanted triangle may be kept without touching the box.
        if (Overlap(bounds, reach)) out.insert(out.end(), idx + i, idx + i + 3);
    }
}

}  // namespace vr::app
