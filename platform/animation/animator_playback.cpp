// Time, transitions and events of an Animator.
#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/core/log.h"

namespace vr {

namespace {
// Frame times add up in floats; an instant this close counts as reached.
constexpr double kEps = 1e-5;
}  // namespace

void Animator::Update(float deltaTime) {
    Evaluate(deltaTime, nullptr);
}

void Animator::Update(float deltaTime, const AnimatorView& view) {
    Evaluate(deltaTime, &view);
}

void Animator::Evaluate(float deltaTime, const AnimatorView* view) {
    if (inUpdate_) return;  // an event asked for it: the running evaluation covers it
    if (!EnsureBound() || stopped_) return;
    inUpdate_ = true;
    const double dt = std::max(0.0f, deltaTime) * std::max(0.0f, speed);
    std::vector<Fired> fired;
    for (size_t l = 0; l < layers_.size(); ++l) AdvanceLayer(l, dt, fired);
    poseOwed_ = view && Hidden(*view);
    if (!poseOwed_) ApplyPose();
    inUpdate_ = false;
    if (fired.empty()) return;
    auto keep = asset_;  // events may rebind to another controller
    Fire(fired);
}

void Animator::AdvanceLayer(size_t layer, double dt, std::vector<Fired>& fired) {
    LayerRun& run = layers_[layer];
    const AnimatorLayer& def = asset_->layers[layer];
    if (run.pending.any) {
        Pending p = run.pending;
        run.pending = Pending{};
        const AnimatorState& s = def.states[size_t(p.state)];
        bool playing = run.current.state == p.state && !run.fading;
        if (p.fade > 0) {
            run.next = StatePlay{p.state, 0, 0, true};
            run.fading = true;
            run.fadeElapsed = 0;
            run.fadeDuration = p.fade;
        } else if (!(p.keepIfPlaying && playing)) {
            run.current = StatePlay{p.state, p.time * s.Length(), 0, true};
            run.fading = false;
        }
    }

    AdvanceState(def, run.current, dt, fired);
    if (run.fading) {
        AdvanceState(def, run.next, dt, fired);
        run.fadeElapsed += static_cast<float>(dt);
        if (run.fadeElapsed + kEps >= run.fadeDuration) {
            run.current = run.next;
            run.fading = false;
        }
    }
    if (!run.fading) TryTransitions(layer, fired);
}

void Animator::AdvanceState(const AnimatorLayer& def, StatePlay& play, double dt, std::vector<Fired>& fired) {
    const AnimatorState& s = def.states[size_t(play.state)];
    // The start instant belongs to a fresh state, so events at its start time fire.
    const double from = play.fresh ? play.time - 2 * kEps : play.time;
    play.fresh = false;
    play.last = from;
    play.time += dt * s.speed;
    if (!s.clip || s.clip->events.empty()) return;
    const double length = s.Length();
    const bool loop = s.Loops();
    const double lo = from + kEps, hi = play.time + kEps;
    for (size_t i = 0; i < s.clip->events.size(); ++i) {
        const double at = s.clip->events[i].time;
        bool passes;
        if (!loop) {
            passes = lo < at && at <= hi;
        } else {
            // The last pass of the event at or before hi, each loop counting once; one call a frame.
            double k = std::floor((hi - at) / length);
            passes = k >= 0 && lo < k * length + at;
        }
        if (passes) fired.push_back(Fired{s.clip, i});
    }
}

bool Animator::ExitTimeReached(const AnimatorState& s, const StatePlay& play, float exitTime,
                               double& leftover) const {
    const double length = s.Length();
    double at;
    if (s.Loops() && exitTime < 1) {
        // Once per loop, at the same fraction of each.
        double k = std::floor((play.time + kEps) / length - exitTime);
        if (k < 0) return false;
        at = (k + exitTime) * length;
        if (at <= play.last + kEps) return false;
    } else {
        at = exitTime * length;
        if (play.time + kEps < at) return false;
    }
    leftover = std::clamp(play.time - at, 0.0, std::max(0.0, play.time - play.last));
    return true;
}

bool Animator::TryTransitions(size_t layer, std::vector<Fired>& fired) {
    LayerRun& run = layers_[layer];
    const AnimatorLayer& def = asset_->layers[layer];
    const AnimatorState& current = def.states[size_t(run.current.state)];
    // Transitions from any state come first, then the current state's own, each in authored order.
    const LayerTransitions& lists = transitionsOf_[layer];
    for (int pass = 0; pass < 2; ++pass) {
        for (uint32_t index : pass == 0 ? lists.fromAny : lists.fromState[size_t(run.current.state)]) {
            const AnimatorTransition& t = def.transitions[index];
            // From any state, never into the state already playing: it would restart every frame.
            if (t.from == AnimatorTransition::kAnyState && t.to == run.current.state) continue;
            bool ok = true;
            for (const AnimatorCondition& c : t.conditions)
                ok = ok && ConditionHolds(c, asset_->parameters[size_t(c.parameter)].type,
                                          params_[size_t(c.parameter)]);
            if (!ok) continue;
            double leftover = 0;
            if (t.hasExitTime && !ExitTimeReached(current, run.current, t.exitTime, leftover)) continue;
            for (const AnimatorCondition& c : t.conditions)
                if (asset_->parameters[size_t(c.parameter)].type == AnimatorParameterType::Trigger)
                    params_[size_t(c.parameter)].b = false;
            StatePlay next{t.to, 0, 0, true};
            if (t.duration > 0) {
                run.next = next;
                run.fading = true;
                run.fadeElapsed = static_cast<float>(leftover);
                run.fadeDuration = t.duration;
                AdvanceState(def, run.next, leftover, fired);
                if (run.fadeElapsed + kEps >= run.fadeDuration) {
                    run.current = run.next;
                    run.fading = false;
                }
            } else {
                run.current = next;
                AdvanceState(def, run.current, leftover, fired);
            }
            return true;
        }
    }
    return false;
}

void Animator::Fire(const std::vector<Fired>& fired) {
    if (fired.empty()) return;
    Ref<Animator> self = Self<Animator>();
    const uint64_t generation = generation_;
    for (const Fired& f : fired) {
        // A handler may destroy the object or reset this animator: the rest of the batch is stale.
        if (!self || generation != generation_ || !gameObject()) return;
        const AnimationEvent& e = f.clip->events[f.event];
        bool handled = e.hasArgument ? gameObject()->SendMessage(e.function, e.argument)
                                     : gameObject()->SendMessage(e.function);
        if (!handled && warned_.insert("event:" + e.function).second)
            Log::Warning("{0}: no component answers the animation event '{1}' of clip '{2}'", Describe(),
                         e.function, f.clip->name);
    }
}

}  // namespace vr
