#pragma once
// Draws a world with OpenGL 3.3 core: sky, flat-shaded shapes, outlines, particles.
// Create it only once a GL context is current; headless runs simply have no Renderer.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/damage_tracker.h"
#include "platform/render/gl/occlusion_queries.h"
#include "platform/render/gl/sky.h"
#include "platform/render/render_scene.h"
#include "platform/render/sky_visibility.h"
#include "platform/render/world_geometry.h"

namespace vr {

class World;

struct RenderStats {
    int drawCalls = 0;
    bool skyDrawn = false;
    size_t instances = 0;    // shapes and hulls
    size_t occluded = 0;     // large shapes left out because earlier frames found them hidden
    int occlusionTests = 0;  // bounds drawn to ask whether large shapes show; not in drawCalls
    size_t triangles = 0;
    size_t particles = 0;
    int damageRects = 0;     // boxes redrawn over the last frame's picture; 0 for a whole frame
    float redrawnShare = 0;  // of the screen, in those boxes
};

class Renderer {
public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds the programs; false (and error() says why) when the context cannot run them.
    bool Init();
    const std::string& error() const { return error_; }

    // Draws what Camera::Main() sees into the bound framebuffer (only the sky without a camera).
    // `bufferAge`: how many frames ago the framebuffer was last drawn by this renderer and still
    // holds that picture (1: the last frame), or 0 when that is unknown or something else drew over
    // it. Then only the places that changed since are drawn again; drawnRegion() says which.
    void Render(const World& world, int width, int height, int bufferAge = 0);
    const DamageRegion& drawnRegion() const { return drawn_; }

    // The last rendered frame, top row first; read before the buffers are swapped.
    std::vector<uint8_t> ReadPixels() const;
    bool Screenshot(const std::string& path) const;
    // Saves the next frame as soon as it is drawn, for callers that swap right after Render.
    void RequestScreenshot(const std::string& path) { pendingShot_ = path; }

    const RenderStats& stats() const { return stats_; }
    // Bytes the CPU-side copies of the frame's triangles hold, drawn or idle.
    size_t geometryBytesHeld() const;
    // Frames of the other kind (whole, or over a kept picture) after which the storage of the
    // kind not drawn is given back.
    static constexpr int kIdleGeometryFrames = 30;
    const OcclusionQueries& occlusion() const { return occlusion_; }
    // Leaving out large shapes found hidden; on unless turned off (to measure what it saves).
    void SetOcclusionCulling(bool on) { occlusion_.SetEnabled(on); }

private:
    // Uploads `geometry` and draws its ranges; returns the draw calls made.
    int DrawGeometry(const WorldGeometry& geometry);
    void Upload(const WorldGeometry& geometry);
    // Ranges [first, last) of what was uploaded last.
    int DrawRanges(const WorldGeometry& geometry, size_t first, size_t last);
    // Reads a finished sky query; false while earlier queries found the sky hidden.
    bool SkyWanted(const Mat4& viewProj);
    // The sky behind the world, counted by the query when none is in flight.
    int DrawSky(const SceneLook& look, const Mat4& view, const Mat4& proj, int height);
    void DrawParticles(const RenderScene& scene, const Mat4& viewProj, Vec3 right, Vec3 up);
    // Builds the particle program on first use; false if it cannot be built (said once).
    bool ParticleProgramReady();
    // Depth, culling and the mesh program with this frame's uniforms.
    void BeginShapes(const RenderScene& scene, const Mat4& viewProj);
    void SetMeshUniforms(const RenderScene& scene, const Mat4& viewProj, bool outline);
    void DrawShapes(const std::vector<MeshBatch>& batches, const Vec3& eye);
    void DrawHulls(const std::vector<MeshBatch>& hulls, const RenderScene& scene, const Mat4& viewProj);
    // The whole frame, large shapes found hidden left out.
    void DrawWhole(const RenderScene& scene, bool camera, const Mat4& view, const Mat4& proj, int height,
                   Vec3 right, Vec3 up);
    // Only drawn_'s boxes, each with everything that reaches into it.
    void DrawDamaged(const RenderScene& scene, const Mat4& view, const Mat4& proj, int height, Vec3 right,
                     Vec3 up);
    void Release();

    struct MeshUniforms {
        GLint viewProj = -1, outline = -1, eye = -1, ambient = -1, sunToward = -1, sunColor = -1,
              pointPositionRange = -1, pointColor = -1, fogColor = -1, fogRange = -1;
    };
    void FindUniforms(GLuint program, MeshUniforms& u);

    std::string error_;
    bool ready_ = false;
    GLuint meshProgram_ = 0, particleProgram_ = 0;
    bool particleProgramFailed_ = false;
    MeshUniforms meshU_;
    GLuint geometryVao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    WorldGeometry shapes_, hulls_;
    SkyPainter sky_;
    SkyVisibility skyVisibility_;
    OcclusionQueries occlusion_;
    GLuint skyQuery_ = 0;
    bool skyQueryPending_ = false;
    Mat4 skyQueryView_{1};
    GLuint particleVao_ = 0, particleQuad_ = 0, particleBuffer_ = 0;
    size_t particleCapacity_ = 0;
    SceneGatherer gatherer_;
    DamageTracker damage_;
    DamageRegion drawn_;
    std::vector<MeshBatch> partBatches_, partHulls_;
    WorldGeometry parts_;             // the shapes and hulls of every box redrawn this frame
    std::vector<size_t> passRanges_;  // per box: where its shapes end, then where its hulls end
    int framesSinceWhole_ = 0, framesSincePartial_ = 0;
    RenderStats stats_;
    int width_ = 0, height_ = 0;
    std::string pendingShot_;
};

}  // namespace vr
