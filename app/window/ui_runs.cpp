#include "app/window/ui_runs.h"

#include <cmath>

namespace vr::app {

std::vector<UiRun> SplitSolidRuns(const ImDrawVert* vtx, const ImDrawIdx* idx, unsigned count, ImVec2 whiteUv,
                                  float minSolidArea) {
    auto white = [&](const ImDrawVert& v) { return v.uv.x == whiteUv.x && v.uv.y == whiteUv.y; };
    struct Raw {
        UiRun run;
        float area;
    };
    std::vector<Raw> raw;
    for (unsigned i = 0; i + 2 < count; i += 3) {
        const ImDrawVert &a = vtx[idx[i]], &b = vtx[idx[i + 1]], &c = vtx[idx[i + 2]];
        const bool solid = white(a) && white(b) && white(c);
        const float area =
            0.5f * std::abs((b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) - (c.pos.x - a.pos.x) * (b.pos.y - a.pos.y));
        if (!raw.empty() && raw.back().run.solid == solid) {
            raw.back().run.count += 3;
            raw.back().area += area;
        } else {
            raw.push_back({{i, 3, solid}, area});
        }
    }
    // Small plain runs draw fine with the atlas program (the white pixel samples as 1): fold them
    // into their neighbours so the program changes only where it pays.
    std::vector<UiRun> runs;
    for (const Raw& r : raw) {
        UiRun run = r.run;
        if (run.solid && r.area < minSolidArea) run.solid = false;
        if (!runs.empty() && runs.back().solid == run.solid)
            runs.back().count += run.count;
        else
            runs.push_back(run);
    }
    return runs;
}

}  // namespace vr::app
