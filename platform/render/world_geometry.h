#pragma once
// The frame's shapes as one list of world-space triangles, so the GPU draws them in a few calls.
// llvmpipe pays some microseconds for every instance of an instanced draw, which for a street of a
// few hundred shapes cost more than placing their vertices here on the CPU.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/render_scene.h"

namespace vr {

// One vertex as the mesh program reads it (slots 0, 1, 7, 8, 9; see shaders.cpp).
struct WorldVertex {
    Vec3 position;  // world space; outline hulls already grown
    Vec3 normal;    // the face's normal in world space, unit length
    Vec4 color;
    Vec4 extra;   // emissive rgb and unlit in a (outlines: width)
    Vec4 lights;  // indices into RenderScene::pointLights, -1 for none
};

// A run of indices drawn with one call; planes are seen from both sides, so culling goes off.
struct DrawRange {
    size_t firstIndex = 0;
    size_t count = 0;
    bool twoSided = false;
};

// Part of the screen, in normalised device coordinates (-1..1), for keeping only the triangles
// that can reach it.
struct ScreenWindow {
    Mat4 viewProj{1};
    float x0 = -1, y0 = -1, x1 = 1, y1 = 1;
};

class WorldGeometry {
public:
    // Replaces what it holds with the batches' instances, in batch order. Outline hulls grow
    // each vertex out by the instance's width along the mesh's smooth normal; flat planes have
    // no hull and are skipped for them. Keeps its storage from frame to frame.
    // With `eye`, triangles that face away from it (toward it, for hulls, which show their back
    // faces) are left out here: llvmpipe would transform and set each one up before culling it.
    void Build(const std::vector<MeshBatch>& batches, bool outlines, const Vec3* eye = nullptr);
    // Adds the batches after what it holds, in ranges of their own, so several sets drawn at
    // different times share one upload. With `window`, only triangles whose screen box meets it
    // (or that reach past the eye) are kept, and only the vertices they use: llvmpipe shades every
    // vertex it is given, wherever the scissor lets pixels through.
    void Append(const std::vector<MeshBatch>& batches, bool outlines, const Vec3* eye = nullptr,
                const ScreenWindow* window = nullptr);
    void Clear();

    const std::vector<WorldVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    // Consecutive batches with the same sidedness share a range.
    const std::vector<DrawRange>& ranges() const { return ranges_; }

private:
    // Keeps only the vertices from `base` on that indices from `firstIndex` on use, in first-use order.
    void Compact(uint32_t base, size_t firstIndex);
    std::vector<WorldVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawRange> ranges_;
    std::vector<Vec4> screen_;    // per vertex of the instance at hand: x, y on screen, in front
    std::vector<int32_t> remap_;  // per vertex of the instance at hand: its place once compacted
    std::vector<WorldVertex> spare_;
};

}  // namespace vr
