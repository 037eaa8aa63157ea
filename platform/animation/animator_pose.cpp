// Binding an Animator's tracks to child transforms, and posing them.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/animation/animator.h"
#include "platform/animation/key_sampling.h"
#include "platform/core/log.h"

namespace vr {

// Builds bindings_, one entry per distinct track path, and then what depends on it: the pose
// arrays, the bind pose and the write list. An entry's position in bindings_ is the index shared
// by all of these and by the clip channels, so they must be rebuilt together.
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
                // Channels add up over all clips: if one clip moves a path and another rotates it,
                // the binding carries both bits.
                if (!track.position.empty()) it->channels |= kPosition;
                if (!track.rotation.empty()) it->channels |= kRotation;
                if (!track.scale.empty()) it->channels |= kScale;
            }
        }
    }
    for (Binding& b : bindings_) {
        // An entry that already has its object keeps its stored bind pose; reading the transform
        // again could take an animated pose for it.
        if (b.object) continue;
        // An empty path stands for the animator's own object.
        Transform* t = b.path.empty() ? transform() : transform()->Find(b.path);
        if (!t) {
            // insert reports true only the first time, so each missing path is warned about once.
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
    // Sized for all bindings, even those without an object, so that one index fits every array.
    for (Pose* p : {&base_, &incoming_}) {
        p->position.resize(n);
        p->rotation.resize(n);
        p->scale.resize(n);
    }
    bindPose_.position.clear();
    bindPose_.rotation.clear();
    bindPose_.scale.clear();
    for (const Binding& b : bindings_) {
        bindPose_.position.push_back(b.bindPosition);
        bindPose_.rotation.push_back(b.bindRotation);
        bindPose_.scale.push_back(b.bindScale);
    }
    // Only bindings with an object are listed; each entry keeps its index into the pose arrays,
    // which may differ from its place in this list.
    writes_.clear();
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].object)
            writes_.push_back({bindings_[i].object, static_cast<uint32_t>(i), bindings_[i].channels,
                               bindings_[i].path.empty()});
    // The bindings may have changed, so neither the last sampled pose nor the measured reach can
    // be reused.
    poseValid_ = false;
    reachMeasured_ = false;
}

namespace {

// All bits set, a number no real group index reaches; marks a channel that is sampled without a
// group.
constexpr uint32_t kNoGroup = ~uint32_t{0};

}  // namespace

// Returns the sampling plan for a clip, made on first use and then kept. Channels with identical
// key times share a group, so the place in time is searched once per group and not once per
// channel. Plans are found by the clip's address and point into its tracks, so the clip must stay
// alive and unchanged while its plan is in use.
Animator::ClipBinding& Animator::BindingFor(const AnimationClip& clip) {
    for (ClipBinding& c : clipBindings_)
        if (c.clip == &clip) return c;
    auto count = [](const ClipTrack& t, uint8_t channel) {
        return channel == kPosition   ? t.position.size()
               : channel == kRotation ? t.rotation.size()
                                      : t.scale.size();
    };
    auto timeBits = [](const ClipTrack& t, uint8_t channel, size_t k) {
        // Comparing bits makes the match exact. 0.0 and -0.0 count as different, which costs one
        // more group but does not change the result.
        return std::bit_cast<uint32_t>(channel == kPosition   ? t.position[k].time
                                       : channel == kRotation ? t.rotation[k].time
                                                              : t.scale[k].time);
    };
    // Finding a place among equal times gives the same key and blend whichever channel's keys hold them.
    auto sameTimes = [&](const ClipTrack& a, uint8_t ca, const ClipTrack& b, uint8_t cb) {
        const size_t n = count(a, ca);
        if (count(b, cb) != n) return false;
        for (size_t k = 0; k < n; ++k)
            if (timeBits(a, ca, k) != timeBits(b, cb, k)) return false;
        return true;
    };
    ClipBinding made;
    made.clip = &clip;
    for (const ClipTrack& track : clip.tracks) {
        int found = -1;
        for (size_t i = 0; i < bindings_.size() && found < 0; ++i)
            if (bindings_[i].path == track.path && bindings_[i].object) found = static_cast<int>(i);
        // A track whose object was not found has nothing to write to, so it is left out of the
        // plan.
        if (found < 0) continue;
        for (uint8_t channel : {kPosition, kRotation, kScale}) {
            if (count(track, channel) == 0) continue;
            Channel c{&track, channel, static_cast<uint32_t>(found), kNoGroup};
            // Rotations whose spans were not prepared take the plain sampler, keys and all.
            const bool spans =
                channel != kRotation || track.rotationSpans.size() + 1 == track.rotation.size();
            // Takes the first group with the same times. If position and rotation have keys at 0,
            // 0.5 and 1 and scale at 0 and 1, the three channels end up in two groups.
            for (uint32_t g = 0; spans && g < made.groups.size() && c.group == kNoGroup; ++g)
                if (sameTimes(*made.groups[g].track, made.groups[g].channel, track, channel)) c.group = g;
            if (spans && c.group == kNoGroup) {
                c.group = static_cast<uint32_t>(made.groups.size());
                made.groups.push_back({&track, channel});
            }
            made.channels.push_back(c);
        }
    }
    clipBindings_.push_back(std::move(made));
    return clipBindings_.back();
}

// Writes the clip's values at time t into pose, touching only the channels the clip animates. The
// rest keep what the caller put there, which lets a layer override just part of the layers before
// it. Each group's key and blend are located first, then every channel reads its value from them.
void Animator::SampleOnto(const AnimationClip& clip, float t, Pose& pose) {
    ClipBinding& bound = BindingFor(clip);
    for (KeyGroup& g : bound.groups) {
        const ClipTrack& k = *g.track;
        g.key = g.channel == kPosition   ? sampling::LocateFrom(k.position, t, g.blend, g.hint)
                : g.channel == kRotation ? sampling::LocateFrom(k.rotation, t, g.blend, g.hint)
                                         : sampling::LocateFrom(k.scale, t, g.blend, g.hint);
    }
    for (const Channel& c : bound.channels) {
        const ClipTrack& track = *c.track;
        // Only a rotation can be without a group, so the channel need not be checked before
        // writing to pose.rotation.
        if (c.group == kNoGroup) {
            pose.rotation[c.binding] = SampleKeys(track.rotation, t, track.step);
            continue;
        }
        const KeyGroup& g = bound.groups[c.group];
        if (c.channel == kRotation)
            pose.rotation[c.binding] =
                sampling::ValueAt(track.rotation, track.rotationSpans, g.key, g.blend, track.step);
        else if (c.channel == kPosition)
            pose.position[c.binding] = sampling::ValueAt(track.position, g.key, g.blend, track.step);
        else
            pose.scale[c.binding] = sampling::ValueAt(track.scale, g.key, g.blend, track.step);
    }
}

namespace {

// What ClipTime reads of a state's time: past its end a clip that does not loop holds.
uint64_t ReadTime(const AnimatorState& s, double time) {
    // An empty state samples nothing, so its running time must not count as a change.
    if (!s.clip) return 0;
    // A 2 second clip that does not loop gives 2 at both 2.1 and 2.4 seconds, so the pose counts
    // as unchanged. Looping time is not wrapped: a repeat of the same instant merely samples
    // again.
    if (!s.Loops()) time = std::min<double>(time, s.Length());
    // Zero, negative zero and negative times all give the same bits.
    return std::bit_cast<uint64_t>(time <= 0 ? 0.0 : time);
}

}  // namespace

// Compares what each layer would sample now with what it sampled last, and stores the new inputs.
// Because it stores them, a false result must be followed by sampling; otherwise the next call
// would vouch for a pose that base_ does not hold. The loop goes on after a difference so that
// every layer's record is brought up to date.
bool Animator::PoseInputsUnchanged() {
    bool same = poseValid_;
    for (size_t l = 0; l < layers_.size(); ++l) {
        LayerRun& run = layers_[l];
        const AnimatorLayer& def = asset_->layers[l];
        PosedFrom now;
        now.current = run.current.state;
        now.currentTime = ReadTime(def.states[size_t(run.current.state)], run.current.time);
        // Outside a fade these fields keep their initial values, so what is left in run.next from
        // an earlier fade does not count as a change.
        if (run.fading) {
            now.next = run.next.state;
            now.nextTime = ReadTime(def.states[size_t(run.next.state)], run.next.time);
            now.blend = std::bit_cast<uint32_t>(
                run.fadeDuration > 0 ? Clamp01(run.fadeElapsed / run.fadeDuration) : 1.0f);
        }
        if (!(now == run.posed)) {
            same = false;
            run.posed = now;
        }
    }
    poseValid_ = true;
    return same;
}

// Samples and blends the layers into base_ if their inputs changed, then writes base_ to the bound
// transforms in either case.
void Animator::ApplyPose() {
    if (bindings_.empty()) return;
    // A state that holds still (a finished clip, a paused one) poses exactly as last frame; the
    // transforms are still written, in case something else moved them meanwhile.
    if (!PoseInputsUnchanged()) {
        // Channels no playing clip animates take the bind pose, whatever was playing before.
        base_.position = bindPose_.position;
        base_.rotation = bindPose_.rotation;
        base_.scale = bindPose_.scale;
        // Later layers override what earlier ones posed.
        for (size_t l = 0; l < layers_.size(); ++l) {
            const LayerRun& run = layers_[l];
            const AnimatorLayer& def = asset_->layers[l];
            // Must be copied before the current clip is sampled into base_. Channels the next clip
            // does not animate then fade towards the layers below, or the bind pose, and not
            // towards the current clip's values.
            if (run.fading) incoming_ = base_;
            const AnimatorState& current = def.states[size_t(run.current.state)];
            if (current.clip)
                SampleOnto(*current.clip, ClipTime(current.Length(), current.Loops(), run.current.time),
                           base_);
            if (!run.fading) continue;
            const AnimatorState& next = def.states[size_t(run.next.state)];
            if (next.clip)
                SampleOnto(*next.clip, ClipTime(next.Length(), next.Loops(), run.next.time), incoming_);
            // With 0.05 s gone of a 0.2 s fade, w is 0.25: a quarter of the incoming pose and
            // three quarters of the current one.
            const float w = run.fadeDuration > 0 ? Clamp01(run.fadeElapsed / run.fadeDuration) : 1.0f;
            for (size_t i = 0; i < bindings_.size(); ++i) {
                base_.position[i] = glm::mix(base_.position[i], incoming_.position[i], w);
                base_.rotation[i] = glm::normalize(glm::slerp(base_.rotation[i], incoming_.rotation[i], w));
                base_.scale[i] = glm::mix(base_.scale[i], incoming_.scale[i], w);
            }
        }
    }
    for (const Write& w : writes_) {
        GameObject* object = w.object.Get();
        // The object may have been destroyed since it was bound.
        if (!object) continue;
        Transform& t = object->transform();
        // Without applyRootMotion the animator's own position and rotation are left alone; its
        // scale is still written.
        const bool moves = !w.root || applyRootMotion;
        // Channels that no clip animates are not written, so other code may set them freely.
        if ((w.channels & kPosition) && moves) t.localPosition = base_.position[w.binding];
        if ((w.channels & kRotation) && moves) t.localRotation = base_.rotation[w.binding];
        if (w.channels & kScale) t.localScale = base_.scale[w.binding];
    }
}

// Puts the stored bind pose back, under the same channel and root rules as the writes in
// ApplyPose. Keep the two in step, or a channel could be posed and not restored.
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
