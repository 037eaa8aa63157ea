#pragma once
// Splits ImGui triangles into runs by the program that draws them: flat colour (every corner on
// the atlas's white pixel), shapes with a curved or anti-aliased edge (ui_shapes.h), and text
// from the font atlas. On a software rasteriser the texture fetch and the edge maths are most of
// what a blended UI pixel costs, so each run gets the cheapest program that draws it right.
// Switching programs costs too, so runs that do not overlap are regrouped.
#include <imgui.h>

#include <vector>

namespace vr::app {

// In slot order: a slot's kind is its number modulo kUiKinds.
enum class UiKind { Flat = 0, Shape = 1, Atlas = 2 };
constexpr int kUiKinds = 3;

struct UiRun {
    unsigned first = 0;  // index of the run's first index within the command
    unsigned count = 0;  // indices in the run, a multiple of 3
    UiKind kind = UiKind::Atlas;
    ImVec4 box{0, 0, 0, 0};  // screen bounds of its triangles: min x, min y, max x, max y
};

// `vtx` is the command's vertex array (already offset by the command's VtxOffset), `idx` its
// indices. A flat run covering less than `minFlatArea` square pixels in all is drawn by the
// program of the run before it (or after it, at the start): both draw white-pixel triangles
// right, and a program switch costs more than it saves.
std::vector<UiRun> SplitRuns(const ImDrawVert* vtx, const ImDrawIdx* idx, unsigned count, ImVec2 whiteUv,
                             float minFlatArea);

// Something to draw in painting order, with the bounds it may touch.
struct UiPiece {
    UiKind kind = UiKind::Atlas;
    ImVec4 box{0, 0, 0, 0};
    int slot = 0;  // out: draw slot, of the piece's kind
};

// Gives each piece the earliest slot of its kind that keeps it after every earlier piece it
// overlaps, so drawing slot by slot (pieces within a slot in their order) looks the same as
// drawing in order. Returns the number of slots.
int AssignSlots(std::vector<UiPiece>& pieces);

// Appends to `out` the triangles of `idx` (`count` indices into `vtx`) whose bounds come within a
// pixel of `box` (min x, min y, max x, max y, in the vertices' units), in their order. Drawn under
// a scissor of that box, the rest would cover nothing, yet each still costs the rasteriser its
// set-up, so a draw into a small box carries only the few triangles that reach it.
void KeepTrianglesNear(const ImDrawVert* vtx, const unsigned* idx, size_t count, ImVec4 box,
                       std::vector<unsigned>& out);

}  // namespace vr::app
