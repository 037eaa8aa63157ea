#pragma once
// The night sky behind everything: a dome whose vertices carry the gradient, stars as points
// and the moon as one small quad. A per-pixel sky costs llvmpipe several milliseconds a frame;
// this way each covered pixel only reads an interpolated colour.
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace vr {

struct SceneLook;
struct Frustum;

class SkyPainter {
public:
    SkyPainter() = default;
    ~SkyPainter() { Release(); }
    SkyPainter(const SkyPainter&) = delete;
    SkyPainter& operator=(const SkyPainter&) = delete;

    // Builds programs and the static meshes; false with the reason in `error`.
    bool Init(std::string& error);
    void Release();

    // Draws at the far plane with depth test LEQUAL (what is already drawn stays in front). The
    // dome stops below the horizon where the sky has turned to the fog colour: clear to
    // `look.fogColor` first.
    // `view` and `proj` are the camera's; only the rotation of the view is used. Returns draw calls.
    // With `query` (an occlusion query name), the dome's passing samples are counted into it.
    // `window`, x0 y0 x1 y1 in normalised device coordinates, is the part of the screen drawn (a
    // scissor box): stars and moon outside it are left out.
    int Draw(const SceneLook& look, const Mat4& view, const Mat4& proj, int viewportHeight, GLuint query = 0,
             const Vec4& window = {-1, -1, 1, 1});

private:
    // Whether a star that the haze leaves showing is within `sees`; `starAngle` is a star's size
    // on the sky in radians.
    bool AnyStarInView(const Frustum& sees, float starAngle) const;

    std::vector<Vec3> litStars_;  // the directions of the stars above the haze
    GLuint domeProgram_ = 0, starProgram_ = 0, moonProgram_ = 0;
    GLuint domeVao_ = 0, domeVertices_ = 0, domeIndices_ = 0;
    GLuint starVao_ = 0, starBuffer_ = 0;
    GLuint moonVao_ = 0;
    GLsizei domeIndexCount_ = 0, starCount_ = 0;
};

}  // namespace vr
