#pragma once
// Draws ImGui's draw data with two small programs of our own: one samples the font atlas (kept as
// a single-channel texture), one draws plain colour. Most UI pixels are panels and shapes, and
// llvmpipe pays for a texture fetch on every one of them; the untextured program skips it.
// Only ImGui's own font atlas is supported as a texture.
#include <imgui.h>

#include <array>
#include <string>
#include <vector>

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
    const std::string& error() const { return error_; }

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
        size_t indexOffset = 0;
        unsigned count = 0;
        int baseVertex = 0;
        std::array<int, 4> scissor{};
    };

    Program textured_, solid_;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, atlas_ = 0;
    const Program* current_ = nullptr;
    std::array<int, 4> scissor_{};
    // Reused each frame.
    std::vector<ImDrawVert> vertices_;
    std::vector<ImDrawIdx> indices_;
    std::vector<UiPiece> pieces_;
    std::vector<Draw> draws_;
    std::string error_;
};

}  // namespace vr::app
