#include "platform/render/gl/sky.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/gl/shaders.h"
#include "platform/render/render_scene.h"

namespace vr {

namespace {

// The gradient's colour is worked out per dome vertex; z = w puts the dome on the far plane.
const char* const kDomeVertex = R"(#version 330 core
layout(location = 0) in vec3 aDir;
uniform mat4 uSkyViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uFogColor;
out vec3 vColor;
void main() {
    float up = aDir.y;
    vColor = up >= 0.0 ? mix(uHorizon, uTop, pow(clamp(up, 0.0, 1.0), 0.55))
                       : mix(uHorizon, uFogColor, clamp(-up * 4.0, 0.0, 1.0));
    gl_Position = (uSkyViewProj * vec4(aDir, 1.0)).xyww;
}
)";

const char* const kDomeFragment = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Slot 0: direction, slot 1: brightness. Stars fade out near the haze of the horizon.
const char* const kStarVertex = R"(#version 330 core
layout(location = 0) in vec3 aDir;
layout(location = 1) in float aBrightness;
uniform mat4 uSkyViewProj;
uniform float uPointSize;
out float vBrightness;
void main() {
    vBrightness = aBrightness * smoothstep(0.08, 0.35, aDir.y);
    gl_PointSize = uPointSize;
    gl_Position = (uSkyViewProj * vec4(aDir, 1.0)).xyww;
}
)";

// A soft dot: full inside a fifth of the star's radius, gone at its edge; added onto the sky.
const char* const kStarFragment = R"(#version 330 core
in float vBrightness;
out vec4 fragColor;
void main() {
    float d = length(gl_PointCoord - vec2(0.5)) * 2.0;
    fragColor = vec4(vec3(0.9, 0.9, 1.0) * (vBrightness * smoothstep(1.0, 0.2, d)), 1.0);
}
)";

// A quad on the plane touching the unit sphere at the moon: a point r from the centre is at
// cos(angle) = 1 / sqrt(1 + r^2) from the moon's direction, exactly.
const char* const kMoonVertex = R"(#version 330 core
uniform mat4 uSkyViewProj;
uniform vec3 uToward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform float uExtent;
out vec2 vPlane;
const vec2 kCorners[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0),
                                 vec2(-1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, 1.0));
void main() {
    vPlane = kCorners[gl_VertexID] * uExtent;
    vec3 p = uToward + (uRight * vPlane.x + uUp * vPlane.y);
    gl_Position = (uSkyViewProj * vec4(p, 1.0)).xyww;
}
)";

// Premultiplied: the disc covers the sky (and its stars), the glow adds on top.
const char* const kMoonFragment = R"(#version 330 core
in vec2 vPlane;
out vec4 fragColor;
void main() {
    float c = inversesqrt(1.0 + dot(vPlane, vPlane));
    float disc = smoothstep(0.9990, 0.9993, c);
    vec3 glow = vec3(0.25, 0.22, 0.35) * pow(c, 300.0);
    fragColor = vec4(vec3(0.95, 0.93, 0.85) * disc + glow, disc);
}
)";

// The glow is below a thousandth past this distance on the moon's plane.
constexpr float kMoonExtent = 0.25f;

// Elevations in degrees: dense near the horizon, where the gradient and the haze change fastest.
// Below -16 degrees the sky is the fog colour throughout: the dome stops there and the frame is
// cleared to that colour, which fills in below it.
// llvmpipe pays for each triangle it sets up, so the rings and sides are as few as the gradient
// allows.
constexpr float kRings[] = {-16, -10, -6, -3, -1, 0, 1, 3, 6, 10, 16, 24, 35, 50, 68, 90};
constexpr int kSegments = 16;
// Stars are 1/140 radian across, as many as a sparse night sky shows.
constexpr float kStarAngle = 1.0f / 140.0f;
constexpr int kStars = 360;
// Stars below this height are faded out entirely (the star shader's smoothstep starts here).
constexpr float kStarLowest = 0.08f;

uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
float Unit(uint32_t seed) {
    return static_cast<float>(Hash(seed) & 0xffffffU) / static_cast<float>(0x1000000);
}

void BuildDome(std::vector<Vec3>& vertices, std::vector<uint32_t>& indices) {
    const int rings = static_cast<int>(std::size(kRings));
    for (int r = 0; r < rings; ++r) {
        float el = glm::radians(kRings[r]);
        for (int s = 0; s <= kSegments; ++s) {
            float az = 2.0f * 3.14159265f * static_cast<float>(s) / kSegments;
            vertices.push_back({std::cos(el) * std::sin(az), std::sin(el), std::cos(el) * std::cos(az)});
        }
    }
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            auto a = static_cast<uint32_t>(r * (kSegments + 1) + s), b = a + 1;
            auto c = a + kSegments + 1, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
}

struct Star {
    Vec3 dir;
    float brightness;
};

std::vector<Star> BuildStars() {
    std::vector<Star> stars;
    stars.reserve(kStars);
    for (uint32_t i = 0; i < kStars; ++i) {
        // Uniform over the upper half of the sphere: height uniform, azimuth uniform.
        float y = Unit(i * 3 + 1);
        float az = 2.0f * 3.14159265f * Unit(i * 3 + 2);
        float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
        stars.push_back({{ring * std::sin(az), y, ring * std::cos(az)}, 0.6f + 0.4f * Unit(i * 3 + 3)});
    }
    return stars;
}

GLint Loc(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

}  // namespace

void SkyPainter::Release() {
    for (GLuint p : {domeProgram_, starProgram_, moonProgram_})
        if (p) glDeleteProgram(p);
    for (GLuint b : {domeVertices_, domeIndices_, starBuffer_})
        if (b) glDeleteBuffers(1, &b);
    for (GLuint v : {domeVao_, starVao_, moonVao_})
        if (v) glDeleteVertexArrays(1, &v);
    domeProgram_ = starProgram_ = moonProgram_ = 0;
    domeVao_ = domeVertices_ = domeIndices_ = starVao_ = starBuffer_ = moonVao_ = 0;
    domeIndexCount_ = starCount_ = 0;
}

bool SkyPainter::Init(std::string& error) {
    Release();
    struct {
        GLuint& program;
        const char *vertex, *fragment, *name;
    } programs[] = {{domeProgram_, kDomeVertex, kDomeFragment, "sky"},
                    {starProgram_, kStarVertex, kStarFragment, "star"},
                    {moonProgram_, kMoonVertex, kMoonFragment, "moon"}};
    for (auto& p : programs) {
        std::string why;
        p.program = shaders::Build(p.vertex, p.fragment, why);
        if (!p.program) {
            error = std::string("the ") + p.name + " program does not build: " + why;
            Release();
            return false;
        }
    }

    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    BuildDome(vertices, indices);
    glGenVertexArrays(1, &domeVao_);
    glBindVertexArray(domeVao_);
    glGenBuffers(1, &domeVertices_);
    glBindBuffer(GL_ARRAY_BUFFER, domeVertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vec3)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    glGenBuffers(1, &domeIndices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, domeIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    domeIndexCount_ = static_cast<GLsizei>(indices.size());

    std::vector<Star> stars = BuildStars();
    litStars_.clear();
    for (const Star& star : stars)
        if (star.dir.y > kStarLowest) litStars_.push_back(star.dir);
    glGenVertexArrays(1, &starVao_);
    glBindVertexArray(starVao_);
    glGenBuffers(1, &starBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, starBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stars.size() * sizeof(Star)), stars.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Star), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(Star),
                          reinterpret_cast<const void*>(offsetof(Star, brightness)));
    starCount_ = static_cast<GLsizei>(stars.size());

    glGenVertexArrays(1, &moonVao_);
    glBindVertexArray(0);
    return true;
}

bool SkyPainter::AnyStarInView(const Frustum& sees, float starAngle) const {
    // A point sprite is a square: its corner reaches its size times 0.71 from the centre.
    const float reach = starAngle * 0.71f;
    for (const Vec3& dir : litStars_)
        if (sees.SeesSphere(dir, reach)) return true;
    return false;
}

int SkyPainter::Draw(const SceneLook& look, const Mat4& view, const Mat4& proj, int viewportHeight,
                     GLuint query, const Vec4& window) {
    if (!domeProgram_) return 0;
    // Directions only: the sky is infinitely far, so the camera's position does not move it.
    Mat4 skyViewProj = proj * Mat4(glm::mat3(view));
    int calls = 0;
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);

    glUseProgram(domeProgram_);
    glUniformMatrix4fv(Loc(domeProgram_, "uSkyViewProj"), 1, GL_FALSE, glm::value_ptr(skyViewProj));
    glUniform3fv(Loc(domeProgram_, "uTop"), 1, glm::value_ptr(look.skyTop));
    glUniform3fv(Loc(domeProgram_, "uHorizon"), 1, glm::value_ptr(look.skyHorizon));
    glUniform3fv(Loc(domeProgram_, "uFogColor"), 1, glm::value_ptr(look.fogColor));
    glBindVertexArray(domeVao_);
    if (query) glBeginQuery(GL_ANY_SAMPLES_PASSED, query);
    glDrawElements(GL_TRIANGLES, domeIndexCount_, GL_UNSIGNED_INT, nullptr);
    if (query) glEndQuery(GL_ANY_SAMPLES_PASSED);
    ++calls;

    glEnable(GL_BLEND);
    // Stars and moon are left out when none of them is in view, as the street often has it: on
    // llvmpipe each one's first draw also costs a few milliseconds of compiling. What is in view
    // is what the window sees: stretched over the whole of clip space, its frustum is the window's.
    const float w = std::max(window.z - window.x, 1e-6f), h = std::max(window.w - window.y, 1e-6f);
    Mat4 stretch(1);
    stretch[0][0] = 2 / w;
    stretch[1][1] = 2 / h;
    stretch[3][0] = -(window.x + window.z) / w;
    stretch[3][1] = -(window.y + window.w) / h;
    const Frustum sees = Frustum::FromViewProjection(stretch * skyViewProj);
    const float pixelsPerRadian = ScreenPixelsPerUnit(proj, viewportHeight);
    const float pointSize = std::max(1.0f, pixelsPerRadian * kStarAngle);
    if (AnyStarInView(sees, pointSize / std::max(pixelsPerRadian, 1e-6f))) {
        glEnable(GL_PROGRAM_POINT_SIZE);
        glBlendFunc(GL_ONE, GL_ONE);
        glUseProgram(starProgram_);
        glUniformMatrix4fv(Loc(starProgram_, "uSkyViewProj"), 1, GL_FALSE, glm::value_ptr(skyViewProj));
        glUniform1f(Loc(starProgram_, "uPointSize"), pointSize);
        glBindVertexArray(starVao_);
        glDrawArrays(GL_POINTS, 0, starCount_);
        ++calls;
        glDisable(GL_PROGRAM_POINT_SIZE);
    }

    Vec3 toward = -look.sunDirection;
    // The quad reaches its extent times the square root of two from the moon's direction.
    if (look.hasSun && toward.y > 0.05f && sees.SeesSphere(glm::normalize(toward), kMoonExtent * 1.4143f)) {
        Vec3 t = glm::normalize(toward);
        Vec3 side = glm::cross(kUp, t);
        Vec3 right = glm::dot(side, side) > 1e-8f ? glm::normalize(side) : kRight;
        Vec3 up = glm::cross(t, right);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(moonProgram_);
        glUniformMatrix4fv(Loc(moonProgram_, "uSkyViewProj"), 1, GL_FALSE, glm::value_ptr(skyViewProj));
        glUniform3fv(Loc(moonProgram_, "uToward"), 1, glm::value_ptr(t));
        glUniform3fv(Loc(moonProgram_, "uRight"), 1, glm::value_ptr(right));
        glUniform3fv(Loc(moonProgram_, "uUp"), 1, glm::value_ptr(up));
        glUniform1f(Loc(moonProgram_, "uExtent"), kMoonExtent);
        glBindVertexArray(moonVao_);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++calls;
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    return calls;
}

}  // namespace vr
