// Binding an Animator's tracks to child transforms, and posing them.
#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/animation/key_sampling.h"
#include "platform/core/log.h"

namespace vr {

void Animator::BindTransforms() {
    // Every path any state's clip animates, found once; paths that are missing are skipped.
    for (const AnimatorLayer& layer : asset_->layers) {
        for (const AnimatorState& state : layer.states) {
            if (!state.clip) continue;
            for (const ClipTrack& track : state.clip->tracks) {
                auto it = std::find_if(bindings_.begin(), bindings_.end(),
                                       [&](const Binding& b) { return b.path == track.path; });
                if (it == bindings_.end()) {
                    Binding b;
                    b.path = track.path;
                    bindings_.push_back(b);
                    it = bindings_.end() - 1;
                }
                if (!track.position.empty()) it->channels |= kPosition;
                if (!track.rotation.empty()) it->channels |= kRotation;
                if (!track.scale.empty()) it->channels |= kScale;
            }
        }
    }
    for (Binding& b : bindings_) {
        if (b.object) continue;
        Transform* t = b.path.empty() ? transform() : transform()->Find(b.path);
        if (!t) {
            if (warned_.insert("path:" + b.path).second)
                Log::Warning("{0}: no child '{1}' for controller '{2}'; its tracks are skipped", Describe(),
                             b.path, asset_->name);
            continue;
        }
        // The first pose seen is the bind pose Rebind returns to.
        b.object = Ref<GameObject>(t->gameObject());
        b.bindPosition = t->localPosition;
        b.bindRotation = t->localRotation;
        b.bindScale = t->localScale;
    }
    const size_t n = bindings_.size();
    for (Pose* p : {&base_, &incoming_}) {
        p->position.resize(n);
        p->rotation.resize(n);
        p->scale.resize(n);
    }
}

std::vector<Animator::TrackSlot>& Animator::TrackBindings(const AnimationClip& clip) {
    for (auto& [c, list] : trackBindings_)
        if (c == &clip) return list;
    std::vector<TrackSlot> list;
    for (const ClipTrack& track : clip.tracks) {
        int found = -1;
        for (size_t i = 0; i < bindings_.size() && found < 0; ++i)
            if (bindings_[i].path == track.path && bindings_[i].object) found = static_cast<int>(i);
        list.push_back({found});
    }
    trackBindings_.emplace_back(&clip, std::move(list));
    return trackBindings_.back().second;
}

void Animator::SampleOnto(const AnimatorState& state, double time, Pose& pose) {
    if (!state.clip) return;
    const AnimationClip& clip = *state.clip;
    const float t = ClipTime(state.Length(), state.Loops(), time);
    std::vector<TrackSlot>& map = TrackBindings(clip);
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        if (map[i].binding < 0) continue;
        const ClipTrack& track = clip.tracks[i];
        const size_t b = size_t(map[i].binding);
        TrackSlot& slot = map[i];
        if (!track.position.empty())
            pose.position[b] = sampling::SampleFrom(track.position, t, track.step, slot.positionKey);
        if (!track.rotation.empty())
            pose.rotation[b] = track.rotationSpans.size() + 1 == track.rotation.size()
                                   ? sampling::SampleFrom(track.rotation, track.rotationSpans, t, track.step,
                                                          slot.rotationKey)
                                   : SampleKeys(track.rotation, t, track.step);
        if (!track.scale.empty())
            pose.scale[b] = sampling::SampleFrom(track.scale, t, track.step, slot.scaleKey);
    }
}

void Animator::ApplyPose() {
    if (bindings_.empty()) return;
    // Channels no playing clip animates take the bind pose, so a state shows the same whatever came before.
    for (size_t i = 0; i < bindings_.size(); ++i) {
        base_.position[i] = bindings_[i].bindPosition;
        base_.rotation[i] = bindings_[i].bindRotation;
        base_.scale[i] = bindings_[i].bindScale;
    }
    // Later layers override what earlier ones posed.
    for (size_t l = 0; l < layers_.size(); ++l) {
        const LayerRun& run = layers_[l];
        const AnimatorLayer& def = asset_->layers[l];
        if (run.fading) incoming_ = base_;
        SampleOnto(def.states[size_t(run.current.state)], run.current.time, base_);
        if (!run.fading) continue;
        SampleOnto(def.states[size_t(run.next.state)], run.next.time, incoming_);
        const float w = run.fadeDuration > 0 ? Clamp01(run.fadeElapsed / run.fadeDuration) : 1.0f;
        for (size_t i = 0; i < bindings_.size(); ++i) {
            base_.position[i] = glm::mix(base_.position[i], incoming_.position[i], w);
            base_.rotation[i] = glm::normalize(glm::slerp(base_.rotation[i], incoming_.rotation[i], w));
            base_.scale[i] = glm::mix(base_.scale[i], incoming_.scale[i], w);
        }
    }
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const Binding& b = bindings_[i];
        if (!b.object) continue;
        Transform& t = b.object->transform();
        const bool root = b.path.empty();
        if ((b.channels & kPosition) && (!root || applyRootMotion)) t.localPosition = base_.position[i];
        if ((b.channels & kRotation) && (!root || applyRootMotion)) t.localRotation = base_.rotation[i];
        if (b.channels & kScale) t.localScale = base_.scale[i];
    }
}

void Animator::RestoreBindPose() {
    for (const Binding& b : bindings_) {
        if (!b.object) continue;
        Transform& t = b.object->transform();
        const bool root = b.path.empty();
        if ((b.channels & kPosition) && (!root || applyRootMotion)) t.localPosition = b.bindPosition;
        if ((b.channels & kRotation) && (!root || applyRootMotion)) t.localRotation = b.bindRotation;
        if (b.channels & kScale) t.localScale = b.bindScale;
    }
}

}  // namespace vr
