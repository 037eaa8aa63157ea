#pragma once
// What one frame draws, gathered from the world without touching GL: meshes grouped into
// batches by mesh, the outline hulls, particles, lights and the look of the scene.
#include <map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh_data.h"

namespace vr {

class World;
class Camera;
class MeshRenderer;

// One drawn copy of a mesh: where it is, its colour and glow, the lights that reach it.
struct InstanceData {
    Mat4 model{1};
    Vec4 color{1};
    Vec4 extra{0};    // shapes: emissive rgb (times strength) and unlit in a; outlines: width in a
    Vec4 lights{-1};  // indices into RenderScene::pointLights of the lights that reach it, -1 for none
    const MeshRenderer* source = nullptr;  // who it came from: its identity from frame to frame
};

struct MeshBatch {
    MeshKey key;
    std::vector<InstanceData> instances;
};

struct ParticleInstance {
    Vec4 positionSize;  // world position, size
    Vec4 color;
};

struct PointLightData {
    Vec3 position{0};
    float range = 0;
    Vec3 color{0};  // times intensity
};

// Every field starts set: frames are compared field by field to find what changed.
struct SceneLook {
    Vec3 ambient{0}, fogColor{0}, skyTop{0}, skyHorizon{0};
    float fogStart = 0, fogEnd = 0;
    bool hasSun = false;
    Vec3 sunDirection{0, -1, 0};  // where the light travels
    Vec3 sunColor{0};
};

// The six planes of a view-projection, for throwing away what cannot reach the screen.
struct Frustum {
    Vec4 planes[6];  // xyz inward normal (unit length), w offset: inside where dot(n, p) + w >= 0
    static Frustum FromViewProjection(const Mat4& viewProj);
    bool SeesSphere(Vec3 centre, float radius) const;
};

// The unit box placed by `model` grown on every side by `share` of its size plus `metres`; a flat
// box (a zero axis) gets the thickness along its face's normal.
Mat4 GrownBox(const Mat4& model, float share, float metres);

// Round shapes keep facets about kLodFacetPixels wide on screen: the authored number of sides up
// close, fewer as they shrink, never fewer than kLodMinSegments. llvmpipe shades every 4x4 block a
// triangle touches, so a small shape cut into slivers costs many times its pixels.
constexpr float kLodFacetPixels = 8;
constexpr int kLodMinSegments = 6;
// `roundPixels`: the radius of the shape's round part on screen, in pixels.
int SegmentsForSize(int segments, float roundPixels);
// Shapes whose bounds are smaller than this on screen (radius, in pixels) are left out.
constexpr float kCullPixels = 0.6f;

struct RenderScene {
    static constexpr int kMaxPointLights = 16;
    // Each shape is lit by the few lights that reach it (per vertex, see shaders.cpp).
    static constexpr int kLightsPerInstance = 4;

    std::vector<MeshBatch> batches;   // by key, only keys with instances
    std::vector<MeshBatch> outlines;  // the hulls of outlined objects, same grouping
    std::vector<ParticleInstance> additiveParticles;
    std::vector<ParticleInstance> blendedParticles;
    std::vector<PointLightData> pointLights;  // at most kMaxPointLights, the ones nearest the eye
    SceneLook look;
    Vec3 eye{0};
    size_t culled = 0;  // shapes, hulls and particles left out because the camera cannot see them

    size_t InstanceCount() const;
};

// Keeps its vectors between frames so a steady scene gathers without allocating.
class SceneGatherer {
public:
    // `camera` may be null: lights and look are still gathered, nearest lights measured from the
    // origin, and nothing is culled. `aspect` (width / height) shapes the camera's frustum and
    // `viewportHeight` (pixels) tells how large shapes come out on screen.
    const RenderScene& Gather(const World& world, const Camera* camera, float aspect = 16.0f / 9.0f,
                              int viewportHeight = 720);

private:
    void Add(std::vector<MeshBatch>& into, std::map<MeshKey, size_t>& slots, MeshKey key,
             const InstanceData& d);
    void Compact(std::vector<MeshBatch>& batches, std::map<MeshKey, size_t>& slots);
    void AssignLights();
    RenderScene scene_;
    std::map<MeshKey, size_t> batchSlots_, outlineSlots_;
    std::vector<PointLightData> allLights_;
};

}  // namespace vr
