#pragma once
// Which large shapes to leave out of a frame, from what earlier frames' occlusion queries found.
// A shape hidden behind others still costs llvmpipe every pixel it covers, depth-failed or not.
// Each large shape's bounds are tested against the finished frame's depth every few frames (spread
// over frames so a few are tested at a time); once a test finds them hidden the shape is left out
// while the view and the shape hold still, and is tested again every kRecheckFrames in case
// something moving opened a gap. A turned or moved camera, or a moved shape, brings it back at once.
#include <cstdint>
#include <unordered_map>

#include "platform/core/math.h"

namespace vr {

class OcclusionVisibility {
public:
    // Frames between two tests of a hidden shape's bounds, and of a shape in view: most shapes in
    // view stay so, and each test costs about the pixels the shape covers.
    static constexpr int kRecheckFrames = 8;
    static constexpr int kVisibleRecheckFrames = 4 * kRecheckFrames;
    // As for the sky: the largest change of a view-projection entry a finding survives.
    static constexpr float kViewTolerance = 0.01f;
    // How far a shape's matrix may change (largest entry) before its finding no longer holds.
    static constexpr float kModelTolerance = 1e-4f;
    // A shape not seen for this many frames is forgotten.
    static constexpr int kForgetFrames = 120;

    // Starts a frame drawn with `viewProj`.
    void BeginFrame(const Mat4& viewProj);
    // Whether the shape `id`, placed by `model` this frame, is to be drawn.
    bool ShouldDraw(const void* id, const Mat4& model);
    // Whether its bounds are to be tested this frame; true marks a test as in flight.
    bool ShouldTest(const void* id);
    // A finished test, made in a frame drawn with `viewProj` with the shape placed by `model`.
    void Found(const void* id, uint64_t samples, const Mat4& viewProj, const Mat4& model);
    // A test whose answer will never come (its query was dropped).
    void Lost(const void* id);
    // Drops shapes not seen for kForgetFrames.
    void EndFrame();

    size_t tracked() const { return entries_.size(); }

private:
    struct Entry {
        bool hidden = false;
        bool known = false;  // a test has answered
        bool testing = false;
        int phase =
            0;  // tested on frames where frame % kVisibleRecheckFrames == phase (hidden: % kRecheckFrames)
        int64_t seen = 0;
        Mat4 viewProj{0}, model{0};  // of the last finding
    };
    Entry& Touch(const void* id);

    std::unordered_map<const void*, Entry> entries_;
    Mat4 viewProj_{0};
    int64_t frame_ = 0;
    int nextPhase_ = 0;
};

}  // namespace vr
