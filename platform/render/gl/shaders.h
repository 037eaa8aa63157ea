#pragma once
// GLSL sources of the renderer's programs and the GL calls that build them.
#include <epoxy/gl.h>

#include <string>

namespace vr::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// Positions only, placed by uMvp; the colour is never looked at (queries count samples).
extern const char* const kPositionVertex;
extern const char* const kPositionFragment;

// A linked program, or 0 with the compiler's message in `error`.
GLuint Build(const char* vertex, const char* fragment, std::string& error);

}  // namespace vr::shaders
