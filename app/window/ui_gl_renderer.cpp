#include "app/window/ui_gl_renderer.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "app/window/ui_runs.h"
#include "app/window/ui_shapes.h"

namespace vr::app {
namespace {

// Positions are already pixels and w stays 1: plain linear interpolation is exact.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec4 uXform;
noperspective out vec2 vUv;
noperspective out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos * uXform.xy + uXform.zw, 0.0, 1.0);
}
)";
constexpr const char* kTextured = R"(#version 330 core
uniform sampler2D uAtlas;
noperspective in vec2 vUv;
noperspective in vec4 vColor;
out vec4 outColor;
void main() { outColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r); }
)";
// Most UI pixels are the straight insides of panels: plain colour, nothing to work out. It still
// reads vUv (the atlas's white pixel, never negative), so that its inputs are the other programs':
// llvmpipe compiles triangle set-up once for each set of inputs, about 10 ms on the first frame.
constexpr const char* kFlat = R"(#version 330 core
noperspective in vec2 vUv;
noperspective in vec4 vColor;
out vec4 outColor;
void main() { outColor = vUv.x + vUv.y > -1.0 ? vColor : vec4(0.0); }
)";
// Shape UVs (see ui_shapes.h) carry the distance to a circle's centre in radii or across a stroke
// in half widths: the edge is where that reaches 1, anti-aliased over one pixel. The gradient is
// taken before abs() so a thin stroke's centre line does not flatten it.
static_assert(kShapeUvMin == 2 && kDiscUvBase == 4 && kStrokeUvMin == 8 && kStrokeUvBase == 12,
              "the plain program below spells these out");
constexpr const char* kSolid = R"(#version 330 core
noperspective in vec2 vUv;
noperspective in vec4 vColor;
out vec4 outColor;
void main() {
    bool stroke = vUv.x >= 8.0;
    float across = vUv.x - 12.0;
    float radius = length(vUv - vec2(4.0));
    float d = stroke ? abs(across) : radius;
    float g = stroke ? length(vec2(dFdx(across), dFdy(across))) : length(vec2(dFdx(radius), dFdy(radius)));
    float edge = clamp(0.5 - (d - 1.0) / max(g, 1e-4), 0.0, 1.0);
    outColor = vec4(vColor.rgb, vColor.a * (vUv.x >= 2.0 ? edge : 1.0));
}
)";

// Below about a 64x64 tile of plain colour a program switch is not worth it.
constexpr float kMinFlatArea = 4096;

GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("UI shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

UiGlRenderer::~UiGlRenderer() {
    stats_.reset();
    for (Program& p : programs_)
        if (p.id) glDeleteProgram(p.id);
    if (atlas_) glDeleteTextures(1, &atlas_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiGlRenderer::Build(Program& p, const char* vs, const char* fs) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error_);
    GLuint f = v ? Compile(GL_FRAGMENT_SHADER, fs, error_) : 0;
    if (!f) {
        if (v) glDeleteShader(v);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    // Detached, the shaders are really deleted: the driver drops their compiled copies.
    glDetachShader(p.id, v);
    glDetachShader(p.id, f);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error_ = std::string("UI program: ") + log;
        return false;
    }
    p.xform = glGetUniformLocation(p.id, "uXform");
    return true;
}

bool UiGlRenderer::Init() {
    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "velvetrope_gl3";
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    Program& atlas = programs_[static_cast<int>(UiKind::Atlas)];
    if (!Build(programs_[static_cast<int>(UiKind::Flat)], kVertex, kFlat) ||
        !Build(programs_[static_cast<int>(UiKind::Shape)], kVertex, kSolid) ||
        !Build(atlas, kVertex, kTextured))
        return false;
    glUseProgram(atlas.id);
    glUniform1i(glGetUniformLocation(atlas.id, "uAtlas"), 0);
    glUseProgram(0);

    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(atlas_)));
    // The glyphs live in the texture now; ImGui keeps only what it needs to lay text out.
    io.Fonts->ClearTexData();

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    if (std::getenv("VR_UI_STATS")) stats_ = std::make_unique<UiGlStats>(true);
    return true;
}

void UiGlRenderer::KeepStats() {
    if (!stats_) stats_ = std::make_unique<UiGlStats>(false);
}

void UiGlRenderer::Use(const Program& p, const float xform[4]) {
    if (current_ == &p) return;
    current_ = &p;
    if (stats_) stats_->SwitchedProgram();
    glUseProgram(p.id);
    glUniform4fv(p.xform, 1, xform);
}

void UiGlRenderer::Render(const ImDrawData* data, int fbWidth, int fbHeight) {
    if (!data || data->CmdListsCount == 0 || fbWidth <= 0 || fbHeight <= 0 || !programs_[0].id) return;
    const ImVec2 pos = data->DisplayPos, size = data->DisplaySize, scale = data->FramebufferScale;
    if (size.x <= 0 || size.y <= 0) return;
    // Display pixels to clip space, y down.
    const float xform[4] = {2.0f / size.x, -2.0f / size.y, -1.0f - pos.x * 2.0f / size.x,
                            1.0f + pos.y * 2.0f / size.y};
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    view_ = {pos.x, pos.y, size.x / float(fbWidth), size.y / float(fbHeight)};
    fbHeight_ = fbHeight;

    auto setup = [&] {
        glViewport(0, 0, fbWidth, fbHeight);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_SCISSOR_TEST);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, atlas_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        current_ = nullptr;
        scissor_ = {-1, -1, -1, -1};
    };
    setup();

    // Every list in one vertex buffer, so pieces of different lists can share a slot; the indices
    // are uploaded in slot order by Flush.
    vertices_.clear();
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        vertices_.insert(vertices_.end(), list->VtxBuffer.begin(), list->VtxBuffer.end());
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(ImDrawVert)),
                 vertices_.data(), GL_STREAM_DRAW);

    pieces_.clear();
    draws_.clear();
    size_t vtxBase = 0;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                // Whatever a callback draws must come after what was asked before it.
                Flush(xform);
                if (cmd.UserCallback == ImDrawCallback_ResetRenderState)
                    setup();
                else
                    cmd.UserCallback(list, &cmd);
                current_ = nullptr;  // a callback may have bound a program of its own
                scissor_ = {-1, -1, -1, -1};
                continue;
            }
            const ImVec4 clip{cmd.ClipRect.x - pos.x, cmd.ClipRect.y - pos.y, cmd.ClipRect.z - pos.x,
                              cmd.ClipRect.w - pos.y};
            if (clip.z <= clip.x || clip.w <= clip.y) continue;
            const ImDrawVert* vtx = list->VtxBuffer.Data + cmd.VtxOffset;
            const ImDrawIdx* idx = list->IdxBuffer.Data + cmd.IdxOffset;
            for (const UiRun& run : SplitRuns(vtx, idx, cmd.ElemCount, white, kMinFlatArea)) {
                UiPiece piece;
                piece.kind = run.kind;
                piece.box = {std::max(run.box.x, clip.x), std::max(run.box.y, clip.y),
                             std::min(run.box.z, clip.z), std::min(run.box.w, clip.w)};
                if (piece.box.z <= piece.box.x || piece.box.w <= piece.box.y) continue;
                pieces_.push_back(piece);
                Draw d;
                d.indices = idx + run.first;
                d.count = run.count;
                d.baseVertex = static_cast<unsigned>(vtxBase + cmd.VtxOffset);
                d.scissor = {static_cast<int>(clip.x * scale.x),
                             static_cast<int>(fbHeight - clip.w * scale.y),
                             static_cast<int>((clip.z - clip.x) * scale.x),
                             static_cast<int>((clip.w - clip.y) * scale.y)};
                d.bounds = {static_cast<int>(std::floor(piece.box.x * scale.x)) - 1,
                            fbHeight - static_cast<int>(std::ceil(piece.box.w * scale.y)) - 1,
                            static_cast<int>(std::ceil(piece.box.z * scale.x)) + 1,
                            fbHeight - static_cast<int>(std::floor(piece.box.y * scale.y)) + 1};
                draws_.push_back(d);
            }
        }
        vtxBase += static_cast<size_t>(list->VtxBuffer.Size);
    }
    Flush(xform);

    // Leave the state the 3D renderer expects to set for itself.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    current_ = nullptr;
    if (stats_) stats_->EndFrame();
}

void UiGlRenderer::Flush(const float xform[4]) {
    // Slot by slot, pieces with the same scissor in a row become one draw over indices rewritten
    // in that order (base vertex folded in).
    const int slots = AssignSlots(pieces_);
    ordered_.clear();
    batches_.clear();
    for (int slot = 0; slot < slots; ++slot) {
        for (size_t i = 0; i < pieces_.size(); ++i) {
            if (pieces_[i].slot != slot) continue;
            const Draw& d = draws_[i];
            if (batches_.empty() || batches_.back().slot != slot || batches_.back().scissor != d.scissor)
                batches_.push_back({slot, d.scissor, ordered_.size(), 0, d.bounds});
            for (unsigned k = 0; k < d.count; ++k) ordered_.push_back(d.baseVertex + d.indices[k]);
            Batch& b = batches_.back();
            b.count += d.count;
            b.bounds = {std::min(b.bounds[0], d.bounds[0]), std::min(b.bounds[1], d.bounds[1]),
                        std::max(b.bounds[2], d.bounds[2]), std::max(b.bounds[3], d.bounds[3])};
        }
    }
    pieces_.clear();
    draws_.clear();
    if (limited_) KeepToLimits();
    if (ordered_.empty()) return;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ordered_.size() * sizeof(unsigned)),
                 ordered_.data(), GL_STREAM_DRAW);
    DrawBatches(xform);
}

void UiGlRenderer::KeepToLimits() {
    kept_.clear();
    keptBatches_.clear();
    // Batch by batch, then box by box: the boxes do not overlap, so only the order within a box
    // counts, and each program is switched to once per slot rather than once per box.
    for (const Batch& b : batches_) {
        for (const std::array<int, 4>& l : limits_) {
            const std::array<int, 4>& s = b.scissor;
            const int x0 = std::max({s[0], l[0], b.bounds[0]}), y0 = std::max({s[1], l[1], b.bounds[1]});
            const int x1 = std::min({s[0] + s[2], l[0] + l[2], b.bounds[2]}),
                      y1 = std::min({s[1] + s[3], l[1] + l[3], b.bounds[3]});
            if (x1 <= x0 || y1 <= y0) continue;
            // The box in the vertices' units: display pixels, y down.
            const ImVec4 area{view_.x + x0 * view_.z, view_.y + (fbHeight_ - y1) * view_.w,
                              view_.x + x1 * view_.z, view_.y + (fbHeight_ - y0) * view_.w};
            const size_t first = kept_.size();
            KeepTrianglesNear(vertices_.data(), ordered_.data() + b.first, b.count, area, kept_);
            if (kept_.size() == first) continue;
            keptBatches_.push_back({b.slot,
                                    {x0, y0, x1 - x0, y1 - y0},
                                    first,
                                    static_cast<unsigned>(kept_.size() - first),
                                    b.bounds});
        }
    }
    ordered_.swap(kept_);
    batches_.swap(keptBatches_);
}

void UiGlRenderer::DrawBatches(const float xform[4]) {
    for (const Batch& b : batches_) {
        const int kind = b.slot % kUiKinds;
        const std::array<int, 4>& box = b.scissor;
        Use(programs_[kind], xform);
        if (box != scissor_) {
            scissor_ = box;
            glScissor(box[0], box[1], box[2], box[3]);
        }
        if (stats_) stats_->Draw(kind, b.count);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(b.first * sizeof(unsigned)));
        if (stats_) stats_->DrawDone();
    }
}

}  // namespace vr::app
