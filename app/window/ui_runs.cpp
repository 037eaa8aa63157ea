#include "app/window/ui_runs.h"

#include <algorithm>
#include <cmath>

#include "app/window/ui_shapes.h"

namespace vr::app {
namespace {

ImVec4 Union(ImVec4 a, ImVec4 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}

bool Overlap(const ImVec4& a, const ImVec4& b) {
    return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

}  // namespace

std::vector<UiRun> SplitSolidRuns(const ImDrawVert* vtx, const ImDrawIdx* idx, unsigned count, ImVec2 whiteUv,
                                  float minSolidArea) {
    auto white = [&](const ImDrawVert& v) { return v.uv.x == whiteUv.x && v.uv.y == whiteUv.y; };
    struct Raw {
        UiRun run;
        float area;
        bool shaped;  // has curved shapes, which only the plain program can draw
    };
    std::vector<Raw> raw;
    for (unsigned i = 0; i + 2 < count; i += 3) {
        const ImDrawVert &a = vtx[idx[i]], &b = vtx[idx[i + 1]], &c = vtx[idx[i + 2]];
        const bool shaped = IsShapeUv(a.uv) && IsShapeUv(b.uv) && IsShapeUv(c.uv);
        const bool solid = shaped || (white(a) && white(b) && white(c));
        const float area = 0.5f * std::abs((b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) -
                                           (c.pos.x - a.pos.x) * (b.pos.y - a.pos.y));
        const ImVec4 box{std::min({a.pos.x, b.pos.x, c.pos.x}), std::min({a.pos.y, b.pos.y, c.pos.y}),
                         std::max({a.pos.x, b.pos.x, c.pos.x}), std::max({a.pos.y, b.pos.y, c.pos.y})};
        if (!raw.empty() && raw.back().run.solid == solid) {
            raw.back().run.count += 3;
            raw.back().run.box = Union(raw.back().run.box, box);
            raw.back().area += area;
            raw.back().shaped |= shaped;
        } else {
            raw.push_back({{i, 3, solid, box}, area, shaped});
        }
    }
    // Small plain runs draw fine with the atlas program (the white pixel samples as 1): fold them
    // into their neighbours so the program changes only where it pays.
    std::vector<UiRun> runs;
    for (const Raw& r : raw) {
        UiRun run = r.run;
        if (run.solid && !r.shaped && r.area < minSolidArea) run.solid = false;
        if (!runs.empty() && runs.back().solid == run.solid) {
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
        const int parity = p.solid ? 0 : 1;
        int slot = parity;
        for (size_t j = 0; j < i; ++j) {
            const UiPiece& q = pieces[j];
            if (!Overlap(p.box, q.box)) continue;
            // Same kind: the same slot keeps the order; the other kind: a later slot.
            int need = q.solid == p.solid ? q.slot : q.slot + 1;
            if (need > slot) slot = need + ((need - parity) & 1);
        }
        p.slot = slot;
        slots = std::max(slots, slot + 1);
    }
    return slots;
}

}  // namespace vr::app
