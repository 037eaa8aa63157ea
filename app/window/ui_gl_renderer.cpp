#include "app/window/ui_gl_renderer.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstdint>

#include "app/window/ui_runs.h"

namespace vr::app {
namespace {

// Positions are already pixels and w stays 1, so nothing needs perspective-correct interpolation.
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
constexpr const char* kSolid = R"(#version 330 core
noperspective in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

// Below about a 64x64 tile of plain colour a program switch is not worth it.
constexpr float kMinSolidArea = 4096;

constexpr GLenum kIndexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;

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
    if (textured_.id) glDeleteProgram(textured_.id);
    if (solid_.id) glDeleteProgram(solid_.id);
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
    if (!Build(textured_, kVertex, kTextured) || !Build(solid_, kVertex, kSolid)) return false;
    glUseProgram(textured_.id);
    glUniform1i(glGetUniformLocation(textured_.id, "uAtlas"), 0);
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
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    return true;
}

void UiGlRenderer::Use(const Program& p, const float xform[4]) {
    if (current_ == &p) return;
    current_ = &p;
    glUseProgram(p.id);
    glUniform4fv(p.xform, 1, xform);
}

void UiGlRenderer::Render(const ImDrawData* data, int fbWidth, int fbHeight) {
    if (!data || data->CmdListsCount == 0 || fbWidth <= 0 || fbHeight <= 0 || !textured_.id) return;
    const ImVec2 pos = data->DisplayPos, size = data->DisplaySize, scale = data->FramebufferScale;
    if (size.x <= 0 || size.y <= 0) return;
    // Display pixels to clip space, y down.
    const float xform[4] = {2.0f / size.x, -2.0f / size.y, -1.0f - pos.x * 2.0f / size.x, 1.0f + pos.y * 2.0f / size.y};
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;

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
    };
    setup();

    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size * sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size * sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                if (cmd.UserCallback == ImDrawCallback_ResetRenderState)
                    setup();
                else
                    cmd.UserCallback(list, &cmd);
                current_ = nullptr;  // a callback may have bound a program of its own
                continue;
            }
            ImVec2 lo{(cmd.ClipRect.x - pos.x) * scale.x, (cmd.ClipRect.y - pos.y) * scale.y};
            ImVec2 hi{(cmd.ClipRect.z - pos.x) * scale.x, (cmd.ClipRect.w - pos.y) * scale.y};
            if (hi.x <= lo.x || hi.y <= lo.y) continue;
            glScissor(static_cast<int>(lo.x), static_cast<int>(fbHeight - hi.y), static_cast<int>(hi.x - lo.x),
                      static_cast<int>(hi.y - lo.y));
            const ImDrawVert* vtx = list->VtxBuffer.Data + cmd.VtxOffset;
            const ImDrawIdx* idx = list->IdxBuffer.Data + cmd.IdxOffset;
            for (const UiRun& run : SplitSolidRuns(vtx, idx, cmd.ElemCount, white, kMinSolidArea)) {
                Use(run.solid ? solid_ : textured_, xform);
                glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(run.count), kIndexType,
                                         reinterpret_cast<void*>((cmd.IdxOffset + run.first) * sizeof(ImDrawIdx)),
                                         static_cast<GLint>(cmd.VtxOffset));
            }
        }
    }

    // Leave the state the 3D renderer expects to set for itself.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    current_ = nullptr;
}

}  // namespace vr::app
