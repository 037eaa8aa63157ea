#pragma once
// Tweens on game time: moves, turns, scaling, looks, shakes, float fades and sequences.
//
//   vr::tween::Move(transform(), target, 1.5f).SetEase(vr::Ease::Linear).OnComplete([this] { Arrive(); });
//
// Several tweens may drive one value at once: the one created last writes last each frame and wins.
// Creation finds the world's TweenSystem through the target's game object (adding one if needed).
// A tween starts counting on the first tween update after the frame it was created in, plays its
// delay, then its loops, and is gone when it completes, is killed, or its target is destroyed
// (that last one silently: no callbacks). Handles are plain values, safe to use after the tween ended.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_slot.h"

namespace vr {

class Component;
class GameObject;
class Transform;
class TweenSystem;
class World;

// Shared by every handle: liveness and control.
class TweenBase {
public:
    TweenBase() = default;
    TweenBase(TweenSystem* system, uint64_t id);

    // Alive: created and not yet completed, killed or dropped with its target.
    bool IsActive() const;
    // Alive and not paused (waiting out its delay counts as playing).
    bool IsPlaying() const;
    // Ends it now. With complete, it first jumps to its end value and runs its remaining callbacks
    // (an endless loop ends with its current pass); without, no callback runs.
    void Kill(bool complete = false);
    void Pause();
    void Play();
    uint64_t id() const { return id_; }

protected:
    friend class Tween;
    TweenSlot* Slot() const;
    TweenSystem* system() const;

private:
    TweenSystem* system_ = nullptr;
    std::shared_ptr<Life> life_;  // the system's: handles may outlive it
    uint64_t id_ = 0;
};

// Options, returning the handle itself so that calls chain.
template <class Self>
class TweenOptions : public TweenBase {
public:
    using TweenBase::TweenBase;

    Self& SetEase(Ease e) {
        return Set([&](TweenSlot& s) { s.ease = e; });
    }
    Self& SetDelay(float seconds) {
        return Set([&](TweenSlot& s) { s.delay = seconds > 0 ? seconds : 0; });
    }
    // count: passes in all (1 plays once), -1 without end.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        return Set([&](TweenSlot& s) {
            s.loops = count < 0 ? -1 : count;
            // A sequence only replays forward.
            s.loopType = s.kind == TweenKind::Sequence ? LoopType::Restart : type;
        });
    }
    // Once, when it first begins to play after its delay.
    Self& OnStart(std::function<void()> fn) {
        return Set([&](TweenSlot& s) { s.onStart = std::move(fn); });
    }
    // Every update while playing, after the new value is applied.
    Self& OnUpdate(std::function<void()> fn) {
        return Set([&](TweenSlot& s) { s.onUpdate = std::move(fn); });
    }
    // At the end of every pass, the last included.
    Self& OnStepComplete(std::function<void()> fn) {
        return Set([&](TweenSlot& s) { s.onStepComplete = std::move(fn); });
    }
    Self& OnComplete(std::function<void()> fn) {
        return Set([&](TweenSlot& s) { s.onComplete = std::move(fn); });
    }
    // The end value is an offset from the start value (for turns: a turn applied after the start).
    Self& SetRelative(bool on = true) {
        return Set([&](TweenSlot& s) { s.relative = on; });
    }
    // Plays from the given value to the current one instead.
    Self& From() {
        return Set([&](TweenSlot& s) { s.from = true; });
    }

private:
    template <class F>
    Self& Set(F&& f) {
        if (TweenSlot* s = Slot()) f(*s);
        return static_cast<Self&>(*this);
    }
};

class Sequence;

class Tween : public TweenOptions<Tween> {
public:
    using TweenOptions<Tween>::TweenOptions;
    Tween() = default;
    Tween(const Sequence& s);  // a sequence held as a plain tween handle
};

// A timeline of tweens and callbacks. Steps are added before it starts playing, each with its delay
// and loops already set (they fix its length on the timeline; an endless step plays once). Each step
// keeps its own callbacks, and the sequence has its own start, pass and completion callbacks.
// A sequence replays by restarting; its ease (linear unless set) bends its whole timeline.
class Sequence : public TweenOptions<Sequence> {
public:
    using TweenOptions<Sequence>::TweenOptions;

    // After everything so far.
    Sequence& Append(const Tween& t);
    Sequence& Append(const Sequence& s) { return Append(Tween(s)); }
    // At the same time as the previously added step.
    Sequence& Join(const Tween& t);
    Sequence& Join(const Sequence& s) { return Join(Tween(s)); }
    // At `time` seconds from the sequence's start.
    Sequence& Insert(float time, const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float time, std::function<void()> fn);
    // Dies silently with this object, like a tween with its target.
    Sequence& SetLink(GameObject* object);
};

enum class LookAxis { Free, YOnly };

// Anything naming a transform: a pointer or a reference.
struct TweenTarget {
    TweenTarget(Transform* t) : transform(t) {}
    TweenTarget(Transform& t) : transform(&t) {}
    Transform* transform;
};

namespace tween {

Tween Move(TweenTarget t, Vec3 worldPosition, float duration);
Tween LocalMove(TweenTarget t, Vec3 localPosition, float duration);
// Turns by the shortest way to the world rotation.
Tween Rotate(TweenTarget t, Quat worldRotation, float duration);
Tween Rotate(TweenTarget t, Vec3 worldEulerDegrees, float duration);
Tween LocalRotate(TweenTarget t, Quat localRotation, float duration);
Tween LocalRotate(TweenTarget t, Vec3 localEulerDegrees, float duration);
Tween Scale(TweenTarget t, Vec3 localScale, float duration);
Tween Scale(TweenTarget t, float uniformScale, float duration);
// Turns to face a world point (read when the tween begins); YOnly keeps the turn about the Y axis.
Tween LookAt(TweenTarget t, Vec3 worldPoint, float duration, LookAxis axis = LookAxis::Free, Vec3 up = kUp);

// Shakes around the position it has when it begins and ends exactly there. strength: the largest offset
// per axis; vibrato: swings per second; randomness: how far (degrees, 0..180) each swing may turn off
// the line of the previous one; fadeOut: the swings die down toward the end of each pass.
Tween ShakePosition(TweenTarget t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakePosition(TweenTarget t, float duration, float strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeLocalPosition(TweenTarget t, float duration, Vec3 strength, int vibrato = 10,
                         float randomness = 90, bool fadeOut = true);
Tween ShakeLocalPosition(TweenTarget t, float duration, float strength, int vibrato = 10,
                         float randomness = 90, bool fadeOut = true);
// A bounce of the scale by `punch` and back, in `vibrato` swings; elasticity 0..1 scales the back swings.
Tween PunchScale(TweenTarget t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

// A value driven from `from` to `to`; ends with its owner component.
Tween Float(Component* owner, float from, float to, float duration, std::function<void(float)> setter);

Sequence NewSequence(World& world);

// Kills every tween acting on `t`; returns how many.
int KillAll(TweenTarget t, bool complete = false);

}  // namespace tween
}  // namespace vr
