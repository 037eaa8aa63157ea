#pragma once
// Where on screen a frame differs from the frames before it. When the framebuffer still holds an
// earlier frame, only those places need drawing again: with the view held still that is the
// moving figures, a fifth of the screen, and llvmpipe pays for pixels. A shape's pixels depend
// only on its mesh, its instance data and the frame's view, look and lights, so comparing those
// bit for bit finds every change; the places are the screen boxes of what changed, old and new.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/render_scene.h"

namespace vr {

// Pixels [x0, x1) x [y0, y1), rows counted from the bottom as GL counts them.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    int64_t Area() const { return Empty() ? 0 : int64_t(x1 - x0) * (y1 - y0); }
    bool Overlaps(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool operator==(const PixelRect&) const = default;
};

struct DamageRegion {
    bool full = true;              // everything: then `rects` is empty
    std::vector<PixelRect> rects;  // disjoint enough to draw one by one, at most kMaxRects
};

// The screen box of what of a unit box placed by `box` lies past the near plane, a few pixels
// larger (empty when none does); false only when no box can be told (numbers out of range).
bool ScreenBox(const Mat4& viewProj, const Mat4& box, int width, int height, PixelRect& out);

class DamageTracker {
public:
    static constexpr int kMaxRects = 6;
    // Frames of damage kept, for buffers older than the last frame.
    static constexpr int kHistory = 3;
    // Past this share of the screen, one full frame is cheaper than several passes.
    static constexpr float kFullShare = 0.6f;
    static constexpr int kTile = 16;  // pixels; finer hugs the figures closer, but makes more boxes

    // Compares this frame's scene with the previous one's and records the difference.
    void Update(const RenderScene& scene, const Mat4& view, const Mat4& proj, int width, int height);
    // What to draw over a framebuffer holding the frame from `age` frames ago (1: the last one);
    // age 0 (contents unknown) or older than kept is the whole screen.
    DamageRegion Since(int age) const;
    // This frame's screen boxes of each shape and each hull, in the scene's order.
    const std::vector<PixelRect>& shapeBoxes() const { return shapeBoxes_; }
    const std::vector<PixelRect>& hullBoxes() const { return hullBoxes_; }
    // This frame changed everything (something besides the scene drew over it all).
    void MarkWhole();

private:
    struct Seen {
        InstanceData data;
        MeshKey key;
        PixelRect rect;
        bool wholeScreen = false;
        int64_t frame = 0;
    };
    struct Frame {
        bool full = true;
        std::vector<uint8_t> tiles;  // kTile-pixel tiles this frame changed
    };
    void Mark(const PixelRect& r, bool wholeScreen);
    void Track(const void* id, const MeshKey& key, const InstanceData& d, const Mat4& viewProj, float grow,
               std::vector<PixelRect>& boxes);

    std::unordered_map<const void*, Seen> seen_;
    std::vector<Frame> history_;  // newest first
    Frame* now_ = nullptr;
    Mat4 view_{0}, proj_{0};
    Vec3 eye_{0};
    SceneLook look_;
    std::vector<PointLightData> lights_;
    std::vector<ParticleInstance> particles_;
    std::vector<PixelRect> shapeBoxes_, hullBoxes_;
    int width_ = 0, height_ = 0, tilesX_ = 0, tilesY_ = 0;
    int64_t frame_ = 0;
};

}  // namespace vr
