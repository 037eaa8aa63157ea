/*
 * Holds the GLSL text for meshes, particles and position-only draws, and turns a vertex and
 * fragment pair into a linked program. Build compiles each stage through Compile, links the two
 * and frees the shader objects whether or not the link succeeds. A failure comes back as 0 with
 * text in the caller's string; success leaves that string untouched. A GL context must be current
 * on the calling thread.
 */
#include "platform/render/gl/shaders.h"

namespace vr::shaders {

// Attribute slots shared with world_geometry.h: 0 world position, 1 world face normal,
// 7 colour, 8 extra (emissive + unlit, or outline width), 9 light indices.
// Shapes are lit per vertex: llvmpipe runs the fragment stage for every 4x4 block a triangle
// touches, and small shapes are many small triangles, so that stage only passes on a colour.
// Faces stay flat (one normal per face). Outline hulls use this program too, unlit.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aExtra;
layout(location = 9) in vec4 aLights;
uniform mat4 uViewProj;
uniform bool uOutline;
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform vec3 uSunToward;
uniform vec3 uSunColor;
uniform vec4 uPointPositionRange[16];
uniform vec3 uPointColor[16];
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec3 vShade;
void main() {
    gl_Position = uViewProj * vec4(aPosition, 1.0);
    if (uOutline) {
        vShade = aColor.rgb;
        return;
    }
    vec3 n = aNormal;
    vec3 toEye = uEye - aPosition;
    // One-sided planes are seen from below too: light the side that faces the eye.
    if (dot(n, toEye) < 0.0) n = -n;
    bool unlit = aExtra.a > 0.5;
    vec3 light = unlit ? vec3(1.0) : uAmbient + uSunColor * max(dot(n, uSunToward), 0.0);
    for (int k = 0; k < 4; ++k) {
        int i = int(aLights[k]);
        if (unlit || i < 0) continue;
        vec4 pr = uPointPositionRange[i];
        vec3 d = pr.xyz - aPosition;
        float dd = dot(d, d);
        // Broad near the lamp, soft to nothing at its range: pools of light rather than spots.
        float fade = max(1.0 - dd / (pr.w * pr.w), 0.0);
        // Slightly wrapped diffuse so neon spills round the edges of what it lights.
        float facing = clamp((dot(n, d) * inversesqrt(max(dd, 1e-8)) + 0.25) * 0.8, 0.0, 1.0);
        light += uPointColor[i] * (fade * fade * facing);
    }
    vec3 emissive = unlit ? vec3(0.0) : aExtra.rgb;
    vec3 color = aColor.rgb * light + emissive;
    // Lit things keep a little of their glow through the haze.
    float haze = 1.0 - 0.5 * clamp(max(aExtra.r, max(aExtra.g, aExtra.b)), 0.0, 1.0);
    float fog = clamp((length(toEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    vShade = mix(color, uFogColor, fog * haze);
}
)";

// vShade pairs with the vertex stage's output by name and type, so a change on one side alone
// shows up as a link error, not a compile error.
const char* const kMeshFragment = R"(#version 330 core
in vec3 vShade;
out vec4 fragColor;
void main() { fragColor = vec4(vShade, 1.0); }
)";

// Camera-facing quads, one instance a particle: slot 0 corner, 1 position+size, 2 colour.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = iPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPositionSize.w;
    vCorner = aCorner;
    vColor = iColor;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// With uAdditive the fade is already multiplied into the colour and alpha is 1; otherwise the
// colour stays straight and the blend function has to apply alpha. Fragments under 0.004, about
// one step in 255, are dropped before blending.
const char* const kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
uniform bool uAdditive;
out vec4 fragColor;
void main() {
    float a = vColor.a * smoothstep(1.0, 0.55, length(vCorner) * 2.0);
    if (a < 0.004) discard;
    fragColor = uAdditive ? vec4(vColor.rgb * a, 1.0) : vec4(vColor.rgb, a);
}
)";

// Reads slot 0 alone, so a vertex array with further attributes enabled can be drawn with it too.
const char* const kPositionVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPosition, 1.0); }
)";

// There is no discard or depth write here, so whether a sample passes is left to the fixed tests.
const char* const kPositionFragment = R"(#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

namespace {
// The caller owns the shader returned. On failure the object is deleted here, so a 0 leaves
// nothing to clean up.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    // The null length array means the source is read up to its terminating NUL. GL copies the text
    // during the call.
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zeroed so that an empty log still gives a valid string; a longer one is cut to 2047
        // characters and the terminator.
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GLuint Build(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    // The vertex shader already exists by now and no program holds it, so it must be freed before
    // leaving.
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Detached, the shaders are really deleted: the driver drops their compiled copies.
    glDetachShader(p, vs);
    glDetachShader(p, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    // The link result and its log belong to the program, so they can still be read after the
    // shaders are gone. Freeing those first lets success and failure share one cleanup.
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace vr::shaders
