#pragma once
// Splits ImGui triangles into runs that touch the font atlas and runs that are plain colour
// (every corner on the atlas's white pixel). Plain runs go through an untextured program: on a
// software rasteriser the texture fetch is most of what a blended UI pixel costs.
#include <imgui.h>

#include <vector>

namespace vr::app {

struct UiRun {
    unsigned first = 0;  // index of the run's first index within the command
    unsigned count = 0;  // indices in the run, a multiple of 3
    bool solid = false;
};

// `vtx` is the command's vertex array (already offset by the command's VtxOffset), `idx` its
// indices. Runs of plain triangles covering less than `minSolidArea` square pixels in all stay in
// the textured run around them: a program switch costs more than they save.
std::vector<UiRun> SplitSolidRuns(const ImDrawVert* vtx, const ImDrawIdx* idx, unsigned count, ImVec2 whiteUv,
                                  float minSolidArea);

}  // namespace vr::app
