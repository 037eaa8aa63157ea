// How far an animator's poses can reach, and whether the drawing camera can see any of it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/animation/animator_view.h"
#include "platform/render/mesh_renderer.h"

namespace vr {

namespace {

float MaxAbs(Vec3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// Room for what the bound cannot know of: a camera drawing a little wider than asked, parts that
// are parented in after binding.
constexpr float kReachMargin = 0.25f;
constexpr float kReachShare = 1.1f;

}  // namespace

float Animator::poseReach() {
    if (EnsureBound() && !reachMeasured_) MeasureReach();
    return poseReach_;
}

void Animator::MeasureReach() {
    reachMeasured_ = true;
    poseReach_ = 0;
    rootChannels_ = 0;
    // For each transform a clip can move: the farthest its position and the largest its scale can
    // be under any state, bind pose included.
    struct Span {
        const Transform* transform;
        float position, scale;
    };
    std::vector<Span> spans;
    for (const Binding& b : bindings_) {
        if (!b.object) continue;
        if (b.path.empty()) rootChannels_ = b.channels;
        spans.push_back({&b.object->transform(), glm::length(b.bindPosition), MaxAbs(b.bindScale)});
    }
    for (const AnimatorLayer& layer : asset_->layers)
        for (const AnimatorState& state : layer.states) {
            if (!state.clip) continue;
            for (const ClipTrack& track : state.clip->tracks) {
                auto b = std::find_if(bindings_.begin(), bindings_.end(),
                                      [&](const Binding& x) { return x.path == track.path && x.object; });
                if (b == bindings_.end()) continue;
                Span& span = *std::find_if(spans.begin(), spans.end(), [&](const Span& s) {
                    return s.transform == &b->object->transform();
                });
                for (const auto& k : track.position)
                    span.position = std::max(span.position, glm::length(k.value));
                for (const auto& k : track.scale) span.scale = std::max(span.scale, MaxAbs(k.value));
            }
        }
    // Whatever the bones do, a point of a shape stays within the lengths of the links above it,
    // each scaled by the largest scale above that link.
    const Transform* own = transform();
    for (const MeshRenderer* mesh : gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
        float reach = glm::length(mesh->offset) + 0.5f * glm::length(mesh->size);
        for (const Transform* t = &mesh->gameObject()->transform(); t && t != own; t = t->parent()) {
            auto s =
                std::find_if(spans.begin(), spans.end(), [&](const Span& x) { return x.transform == t; });
            const float position = s != spans.end() ? s->position : glm::length(t->localPosition);
            const float scale = s != spans.end() ? s->scale : MaxAbs(t->localScale);
            reach = position + scale * reach;
        }
        poseReach_ = std::max(poseReach_, reach);
    }
}

bool Animator::Hidden(const AnimatorView& view) {
    if (cullingMode != AnimatorCullingMode::CullUpdateTransforms || !view.active()) return false;
    if (!reachMeasured_) MeasureReach();
    if (poseReach_ <= 0) return false;
    // An animator that moves its own object must go on moving it.
    if ((rootChannels_ & kScale) || ((rootChannels_ & (kPosition | kRotation)) && applyRootMotion))
        return false;
    Vec3 origin;
    float scale = 1;
    OriginAndReachScale(*transform(), origin, scale);
    return !view.Sees(origin, poseReach_ * scale * kReachShare + kReachMargin);
}

void Animator::PoseIfSeen(const AnimatorView& view) {
    if (!poseOwed_ || Hidden(view)) return;
    poseOwed_ = false;
    ApplyPose();
}

}  // namespace vr
