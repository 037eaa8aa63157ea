#pragma once
// Draws ImGui's draw data with three small programs of our own: one samples the font atlas (kept
// as a single-channel texture), one shades the curved edges of ui_shapes.h, one draws flat colour.
// Most UI pixels are the plain insides of panels, and llvmpipe pays for a texture fetch or edge
// maths on every pixel that runs them; see ui_runs.h for who draws what.
// Only ImGui's own font atlas is supported as a texture.
#include <imgui.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/window/ui_gl_stats.h"
#include "app/window/ui_runs.h"

namespace vr::app {

class UiGlRenderer {
public:
    UiGlRenderer() = default;
    UiGlRenderer(const UiGlRenderer&) = delete;
    UiGlRenderer& operator=(const UiGlRenderer&) = delete;
    ~UiGlRenderer();

    // Needs a current GL 3.3 context and an ImGui context whose fonts are loaded; builds and
    // uploads the atlas. False (with error()) if a program does not compile.
    bool Init();
    void Render(const ImDrawData* data, int framebufferWidth, int framebufferHeight);
    // Later Render() calls touch only pixels inside these boxes (x, y, width, height in GL's rows,
    // from the bottom; they must not overlap): the rest of the framebuffer already holds this same
    // UI over an unchanged picture. The pieces are gathered and uploaded once for all boxes; each
    // box is sent only the triangles that reach it. No boxes: nothing changed, nothing is drawn
    // (drawn again over itself, a translucent panel would darken to opaque frame by frame).
    void LimitTo(std::vector<std::array<int, 4>> boxes) {
        limits_ = std::move(boxes);
        limited_ = true;
    }
    void Unlimited() {
        limits_.clear();
        limited_ = false;
    }
    const std::string& error() const { return error_; }
    // Counts samples, triangles and draws per program from now on (also on with VR_UI_STATS).
    void KeepStats();
    const UiGlStats* stats() const { return stats_.get(); }

private:
    struct Program {
        unsigned id = 0;
        int xform = -1;
    };
    bool Build(Program& p, const char* vs, const char* fs);
    void Use(const Program& p, const float xform[4]);
    // Draws the pieces gathered so far, slot by slot.
    void Flush(const float xform[4]);

    struct Draw {
        const ImDrawIdx* indices = nullptr;
        unsigned count = 0;
        unsigned baseVertex = 0;
        std::array<int, 4> scissor{};
        std::array<int, 4> bounds{};  // framebuffer pixels the piece can touch: x0, y0, x1, y1
    };
    struct Batch {
        int slot = 0;
        std::array<int, 4> scissor{};
        size_t first = 0;
        unsigned count = 0;
        std::array<int, 4> bounds{};  // of its pieces, as in Draw
    };
    // Turns the batches into one per box each reaches, scissored to that box and holding only the
    // triangles near it; the indices are rewritten to match.
    void KeepToLimits();
    void DrawBatches(const float xform[4]);

    std::array<Program, kUiKinds> programs_{};  // by UiKind
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, atlas_ = 0;
    const Program* current_ = nullptr;
    std::array<int, 4> scissor_{};
    std::vector<std::array<int, 4>> limits_;
    bool limited_ = false;
    // Reused each frame.
    std::vector<ImDrawVert> vertices_;
    std::vector<UiPiece> pieces_;
    std::vector<Draw> draws_;
    std::vector<unsigned> ordered_;
    std::vector<Batch> batches_;
    std::vector<unsigned> kept_;
    std::vector<Batch> keptBatches_;
    ImVec4 view_{0, 0, 1, 1};  // display origin, then display pixels per framebuffer pixel in x and y
    int fbHeight_ = 0;
    std::string error_;
    std::unique_ptr<UiGlStats> stats_;
};

}  // namespace vr::app
