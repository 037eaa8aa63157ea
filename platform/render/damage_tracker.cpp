/*
 * Keeps a per-tile record of what changed in each recent frame and turns it into a few rectangles
 * to redraw. Update compares every shape, hull and particle with what the previous call stored,
 * and marks the tiles under the old and new screen boxes in the newest history entry. Since joins
 * the newest entries and merges their tiles into boxes that do not overlap. Update must run before
 * Since for a frame, and MarkWhole after Update, because Update starts a fresh entry.
 */
#include "platform/render/damage_tracker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

namespace vr {

namespace {

constexpr int kPadPixels = 2;  // rounding and the rasteriser's edge rules

// Exact comparison, with no tolerance: the smallest drift in fog or sun makes Update treat the
// whole frame as changed.
bool SameLook(const SceneLook& a, const SceneLook& b) {
    return a.ambient == b.ambient && a.fogColor == b.fogColor && a.skyTop == b.skyTop &&
           a.skyHorizon == b.skyHorizon && a.fogStart == b.fogStart && a.fogEnd == b.fogEnd &&
           a.hasSun == b.hasSun && a.sunDirection == b.sunDirection && a.sunColor == b.sunColor;
}

// Compares position by position, so the same lights in another order count as a change.
bool SameLights(const std::vector<PointLightData>& a, const std::vector<PointLightData>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].position != b[i].position || a[i].range != b[i].range || a[i].color != b[i].color)
            return false;
    return true;
}

// Compares raw bytes in list order; the empty check keeps a null data pointer away from memcmp.
bool SameParticles(const std::vector<ParticleInstance>& a, const std::vector<ParticleInstance>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(ParticleInstance)) == 0);
}

}  // namespace

// Projects the eight corners of the box, adds the points where its edges cross the near plane, and
// takes the extremes after the divide by w. A false return leaves `out` untouched, so callers then
// fall back to the whole screen.
bool ScreenBox(const Mat4& viewProj, const Mat4& box, int width, int height, PixelRect& out) {
    const Mat4 m = viewProj * box;
    Vec4 corners[8];
    for (int k = 0; k < 8; ++k)
        corners[k] = m * Vec4((k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f, 1);
    // Cut at the near plane (z + w >= 0 in clip space), where drawing is cut too: a shape reaching
    // past the eye still gets the box of the part that can show.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool any = false;
    auto take = [&](const Vec4& p) {
        // A point on the near plane can still have a w near zero, and dividing by it would blow up
        // the box.
        if (p.w < 1e-6f) return;
        any = true;
        x0 = std::min(x0, p.x / p.w);
        x1 = std::max(x1, p.x / p.w);
        y0 = std::min(y0, p.y / p.w);
        y1 = std::max(y1, p.y / p.w);
    };
    for (int k = 0; k < 8; ++k)
        if (corners[k].z + corners[k].w >= 0) take(corners[k]);
    for (int a = 0; a < 8; ++a)
        for (int bit = 1; bit < 8; bit <<= 1) {
            const int b = a | bit;
            if (b == a) continue;  // each edge once, from its corner without the bit
            const float da = corners[a].z + corners[a].w, db = corners[b].z + corners[b].w;
            // The signed distance z + w changes linearly along an edge, so the crossing lies at da
            // / (da - db): with da = -1 and db = 3 that is a quarter of the way from a to b.
            if ((da < 0) != (db < 0)) take(corners[a] + (corners[b] - corners[a]) * (da / (da - db)));
        }
    if (!any) {
        out = {};  // wholly behind the near plane: nothing to draw
        return true;
    }
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return false;
    // Maps -1..1 to 0..size, so 0 on a 1280 pixel width gives 640. The clamp to one pixel beyond
    // each side keeps huge values from overflowing the conversion to int.
    auto px = [](float ndc, int size) {
        return std::clamp((ndc * 0.5f + 0.5f) * static_cast<float>(size), -1.0f,
                          static_cast<float>(size) + 1);
    };
    out.x0 = std::max(0, static_cast<int>(std::floor(px(x0, width))) - kPadPixels);
    out.y0 = std::max(0, static_cast<int>(std::floor(px(y0, height))) - kPadPixels);
    out.x1 = std::min(width, static_cast<int>(std::ceil(px(x1, width))) + kPadPixels);
    out.y1 = std::min(height, static_cast<int>(std::ceil(px(y1, height))) + kPadPixels);
    return true;
}

// Writes into the entry now_ points at, so Update must have set it. Once an entry is full its
// tiles no longer matter, since Since returns before reading them.
void DamageTracker::Mark(const PixelRect& r, bool wholeScreen) {
    if (now_->full) return;
    if (wholeScreen) {
        now_->full = true;
        return;
    }
    if (r.Empty()) return;
    // The right and top edges are exclusive, hence the minus one: x from 10 to 32 covers tiles 0
    // and 1, while x up to 33 also reaches tile 2.
    const int tx0 = r.x0 / kTile, ty0 = r.y0 / kTile;
    const int tx1 = std::min(tilesX_ - 1, (r.x1 - 1) / kTile),
              ty1 = std::min(tilesY_ - 1, (r.y1 - 1) / kTile);
    for (int y = ty0; y <= ty1; ++y)
        std::fill(now_->tiles.begin() + y * tilesX_ + tx0, now_->tiles.begin() + y * tilesX_ + tx1 + 1, 1);
}

// Follows one shape or hull by id from frame to frame. Its box is appended even when nothing
// changed, so `boxes` stays in step with the scene's order. Update passes a hull's source pointer
// plus one byte, which gives a shape and its hull separate entries.
void DamageTracker::Track(const void* id, const MeshKey& key, const InstanceData& d, const Mat4& viewProj,
                          float grow, std::vector<PixelRect>& boxes) {
    PixelRect rect;
    const bool onScreen =
        ScreenBox(viewProj, grow > 0 ? GrownBox(d.model, 0, grow) : d.model, width_, height_, rect);
    boxes.push_back(onScreen ? rect : PixelRect{0, 0, width_, height_});
    if (!id) {
        Mark(rect, !onScreen);  // no identity to follow from frame to frame
        return;
    }
    auto [it, added] = seen_.try_emplace(id);
    Seen& s = it->second;
    // An entry already stamped with this frame means two instances share an id. They overwrite
    // each other's record, so the second one marks both boxes instead of trusting the comparison.
    if (added || s.frame == frame_ || !(s.key == key) || std::memcmp(&s.data, &d, sizeof d) != 0) {
        // The old place needs drawing too, to uncover what was behind the shape.
        if (!added) Mark(s.rect, s.wholeScreen);
        Mark(rect, !onScreen);
    }
    s.data = d;
    s.key = key;
    s.rect = rect;
    s.wholeScreen = !onScreen;
    s.frame = frame_;
}

void DamageTracker::Update(const RenderScene& scene, const Mat4& view, const Mat4& proj, int width,
                           int height) {
    ++frame_;
    if (history_.size() < kHistory) history_.emplace_back();
    // With entries A, B, C the order becomes C, A, B, and C is then overwritten, reusing its tile
    // storage. now_ has to be taken again afterwards, as emplace_back may have moved the entries.
    std::rotate(history_.rbegin(), history_.rbegin() + 1, history_.rend());  // oldest becomes newest
    now_ = &history_.front();
    // Must be worked out before the members below take this frame's values. On the first call the
    // stored size is 0, so any real size gives a full frame.
    const bool sameView = width == width_ && height == height_ && view == view_ && proj == proj_ &&
                          scene.eye == eye_ && SameLook(scene.look, look_) &&
                          SameLights(scene.pointLights, lights_);
    width_ = width;
    height_ = height;
    // Rounds up so a partial tile is counted: 1080 pixels need 68 tiles, the last covering only 8
    // pixels.
    tilesX_ = (width + kTile - 1) / kTile;
    tilesY_ = (height + kTile - 1) / kTile;
    // Tracking still runs on a full frame; the marks are ignored, but seen_ must hold this frame's
    // state for the next comparison.
    now_->full = !sameView;
    now_->tiles.assign(static_cast<size_t>(tilesX_) * static_cast<size_t>(std::max(tilesY_, 0)), 0);
    view_ = view;
    proj_ = proj;
    eye_ = scene.eye;
    look_ = scene.look;
    lights_ = scene.pointLights;

    const Mat4 viewProj = proj * view;
    shapeBoxes_.clear();
    hullBoxes_.clear();
    for (const MeshBatch& b : scene.batches)
        for (const InstanceData& d : b.instances) Track(d.source, b.key, d, viewProj, 0, shapeBoxes_);
    // A hull is grown along its corners' normals, at most about twice its width out.
    for (const MeshBatch& b : scene.outlines)
        for (const InstanceData& d : b.instances)
            Track(d.source ? reinterpret_cast<const char*>(d.source) + 1 : nullptr, b.key, d, viewProj,
                  2 * d.extra.w, hullBoxes_);
    // Entries without this frame's stamp belong to shapes that left the scene: their last box is
    // marked so the background returns, and the entry is dropped.
    for (auto it = seen_.begin(); it != seen_.end();) {
        if (it->second.frame == frame_) {
            ++it;
            continue;
        }
        Mark(it->second.rect, it->second.wholeScreen);
        it = seen_.erase(it);
    }

    std::vector<ParticleInstance> particles = scene.blendedParticles;
    particles.insert(particles.end(), scene.additiveParticles.begin(), scene.additiveParticles.end());
    if (!SameParticles(particles, particles_)) {
        // Particles are not followed one by one, so a single difference marks the boxes of all old
        // and all new ones. Projecting the old ones with the new matrix is fine, because a changed
        // view has already made the frame full.
        for (const auto* list : {&particles_, &particles})
            for (const ParticleInstance& p : *list) {
                Mat4 box = glm::translate(Mat4(1), Vec3(p.positionSize)) *
                           glm::scale(Mat4(1), Vec3(p.positionSize.w));
                PixelRect r;
                bool onScreen = ScreenBox(viewProj, box, width_, height_, r);
                Mark(r, !onScreen);
            }
        particles_.swap(particles);
    }
}

// An early return hands back the default region, which means the whole screen. Age 2 combines the
// two newest entries, since both changes are missing from a buffer that old.
DamageRegion DamageTracker::Since(int age) const {
    DamageRegion region;
    if (age <= 0 || age > static_cast<int>(history_.size()) || tilesX_ <= 0 || tilesY_ <= 0) return region;
    std::vector<uint8_t> tiles(history_.front().tiles.size(), 0);
    for (int i = 0; i < age; ++i) {
        const Frame& f = history_[static_cast<size_t>(i)];
        if (f.full || f.tiles.size() != tiles.size()) return region;
        for (size_t k = 0; k < tiles.size(); ++k) tiles[k] |= f.tiles[k];
    }
    // Runs of changed tiles in each row, stacked into boxes while a row repeats the run above.
    std::vector<PixelRect> boxes;  // in tiles for now
    std::vector<size_t> open;      // boxes that end on the row above
    for (int y = 0; y < tilesY_; ++y) {
        std::vector<size_t> next;
        for (int x = 0; x < tilesX_;) {
            if (!tiles[static_cast<size_t>(y * tilesX_ + x)]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < tilesX_ && tiles[static_cast<size_t>(y * tilesX_ + end)]) ++end;
            // A run extends a box only if both ends match: tiles 3 to 5 on rows 4 and 5 become one
            // box, while a run one tile wider starts another. `open` holds indices because
            // push_back may move the boxes.
            auto same = std::find_if(open.begin(), open.end(),
                                     [&](size_t i) { return boxes[i].x0 == x && boxes[i].x1 == end; });
            if (same != open.end()) {
                boxes[*same].y1 = y + 1;
                next.push_back(*same);
            } else {
                boxes.push_back({x, y, end, y + 1});
                next.push_back(boxes.size() - 1);
            }
            x = end;
        }
        open.swap(next);
    }
    // Fewer, larger boxes: each costs a pass over every shape that reaches it.
    auto joined = [](const PixelRect& a, const PixelRect& b) {
        return PixelRect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
                         std::max(a.y1, b.y1)};
    };
    // Each round joins the pair whose common box adds the least area that neither covered. Tiles
    // at x 0 and x 2 of one row join into an area of 3 at a cost of 1.
    while (boxes.size() > static_cast<size_t>(kMaxRects)) {
        size_t bi = 0, bj = 1;
        int64_t best = INT64_MAX;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                int64_t cost = joined(boxes[i], boxes[j]).Area() - boxes[i].Area() - boxes[j].Area();
                if (cost < best) {
                    best = cost;
                    bi = i;
                    bj = j;
                }
            }
        boxes[bi] = joined(boxes[bi], boxes[bj]);
        // bj is always greater than bi, so erasing it leaves the joined box in place.
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
    }
    // Boxes must not overlap: what is blended over them (the UI) would be blended twice there.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < boxes.size() && !merged; ++i)
            for (size_t j = i + 1; j < boxes.size() && !merged; ++j)
                if (boxes[i].Overlaps(boxes[j])) {
                    boxes[i] = joined(boxes[i], boxes[j]);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
    }
    int64_t area = 0;
    for (PixelRect& b : boxes) {
        // Back from tiles to pixels, cut to the screen because the last row and column may be
        // partial.
        b = {b.x0 * kTile, b.y0 * kTile, std::min(width_, b.x1 * kTile), std::min(height_, b.y1 * kTile)};
        area += b.Area();
    }
    if (static_cast<float>(area) > kFullShare * static_cast<float>(width_) * static_cast<float>(height_))
        return region;
    // If no tile changed, the result is not full and has no rectangles: nothing needs redrawing.
    region.full = false;
    region.rects = std::move(boxes);
    return region;
}

// Marks the newest entry, so Since returns the whole screen for as long as the requested age
// reaches back to it. Before the first Update there is no entry to mark.
void DamageTracker::MarkWhole() {
    if (now_) now_->full = true;
}

}  // namespace vr
