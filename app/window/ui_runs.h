#pragma once
// Splits ImGui triangles into runs that touch the font atlas and runs that are plain colour
// (every corner on the atlas's white pixel, or a shape from ui_shapes.h). Plain runs go through an
// untextured program: on a software rasteriser the texture fetch is most of what a blended UI
// pixel costs. Switching programs costs too, so runs that do not overlap are regrouped.
#include <imgui.h>

#include <vector>

namespace vr::app {

struct UiRun {
    unsigned first = 0;  // index of the run's first index within the command
    unsigned count = 0;  // indices in the run, a multiple of 3
    bool solid = false;
    ImVec4 box{0, 0, 0, 0};  // screen bounds of its triangles: min x, min y, max x, max y
};

// `vtx` is the command's vertex array (already offset by the command's VtxOffset), `idx` its
// indices. Runs of plain triangles covering less than `minSolidArea` square pixels in all stay in
// the textured run around them (a program switch costs more than they save); runs with shapes
// always stay plain.
std::vector<UiRun> SplitSolidRuns(const ImDrawVert* vtx, const ImDrawIdx* idx, unsigned count, ImVec2 whiteUv,
                                  float minSolidArea);

// Something to draw in painting order, with the bounds it may touch.
struct UiPiece {
    bool solid = false;
    ImVec4 box{0, 0, 0, 0};
    int slot = 0;  // out: draw slot; even slots are plain, odd ones textured
};

// Gives each piece the earliest slot that keeps it after every earlier piece it overlaps, so
// drawing slot by slot (pieces within a slot in their order) looks the same as drawing in order.
// Returns the number of slots.
int AssignSlots(std::vector<UiPiece>& pieces);

}  // namespace vr::app
