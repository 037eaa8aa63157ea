/*
 * Keeps one entry per shape id, written by finished tests through Found and read by ShouldDraw and
 * ShouldTest, so a frame acts on answers from earlier ones. BeginFrame comes first, since it sets
 * the frame number and view the others work with; EndFrame drops stale entries.
 */
#include "platform/render/occlusion_visibility.h"

#include <cmath>

namespace vr {

void OcclusionVisibility::BeginFrame(const Mat4& viewProj) {
    ++frame_;
    viewProj_ = viewProj;
}

OcclusionVisibility::Entry& OcclusionVisibility::Touch(const void* id) {
    auto [it, added] = entries_.try_emplace(id);
    if (added) {
        // Newcomers take turns so the tests of a frame stay few.
        it->second.phase = nextPhase_;
        nextPhase_ = (nextPhase_ + 1) % kVisibleRecheckFrames;
    }
    it->second.seen = frame_;
    return it->second;
}

bool OcclusionVisibility::ShouldDraw(const void* id, const Mat4& model) {
    const Entry& e = Touch(id);
    if (!e.hidden) return true;
    return LargestChange(viewProj_, e.viewProj) > kViewTolerance ||
           LargestChange(model, e.model) > kModelTolerance;
}

bool OcclusionVisibility::ShouldTest(const void* id) {
    Entry& e = Touch(id);
    // Newcomers are looked at soon, like hidden shapes: that is where the savings are found.
    const bool due = e.hidden || !e.known ? frame_ % kRecheckFrames == e.phase % kRecheckFrames
                                          : frame_ % kVisibleRecheckFrames == e.phase;
    // A phase of 13 is due on frames 13, 45 and 77 while visible, but on 5, 13 and 21 while hidden
    // or unknown.
    if (e.testing || !due) return false;
    e.testing = true;
    return true;
}

void OcclusionVisibility::Found(const void* id, uint64_t samples, const Mat4& viewProj, const Mat4& model) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    Entry& e = it->second;
    e.testing = false;
    e.known = true;
    e.hidden = samples == 0;
    // The matrices of the tested frame, not the current one, so ShouldDraw measures all change
    // since the test.
    e.viewProj = viewProj;
    e.model = model;
}

void OcclusionVisibility::Lost(const void* id) {
    auto it = entries_.find(id);
    if (it != entries_.end()) it->second.testing = false;
}

void OcclusionVisibility::EndFrame() {
    std::erase_if(entries_, [&](const auto& kv) { return frame_ - kv.second.seen > kForgetFrames; });
}

}  // namespace vr
