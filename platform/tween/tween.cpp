/*
 * Creates tweens and sequences and implements the handles that steer them. A tween's state lives
 * in a slot of its world's TweenSystem; a handle keeps only the system, its life token and an id,
 * and looks the slot up again on each call. A handle whose system or slot is gone therefore does
 * nothing. The factory functions check the target, create a slot, then fill in the end values and
 * bring arguments into range.
 */
#include "platform/tween/tween.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/tween/tween_system.h"

namespace vr {

// A null system gives a null token, so such a handle stays inactive.
TweenBase::TweenBase(TweenSystem* system, uint64_t id)
    : system_(system), life_(system ? system->LifeHandle() : nullptr), id_(id) {}

// Other methods must reach the system through here: system_ is a plain pointer and may dangle once
// the token says the system is no longer alive.
TweenSystem* TweenBase::system() const {
    return life_ && life_->alive ? system_ : nullptr;
}

TweenSlot* TweenBase::Slot() const {
    TweenSystem* s = system();
    return s ? s->Get(id_) : nullptr;
}

// hasTarget and hasOwner tell a tween that never had a target or owner from one whose target or
// owner has died. Only the second kind is inactive.
bool TweenBase::IsActive() const {
    TweenSlot* s = Slot();
    return s && (!s->hasTarget || s->target) && (!s->hasOwner || s->owner);
}

bool TweenBase::IsPlaying() const {
    TweenSlot* s = Slot();
    // The order matters: IsActive is true only when the slot exists, so s may be null until it has
    // answered.
    return IsActive() && !s->paused;
}

void TweenBase::Kill(bool complete) {
    if (TweenSystem* s = system()) s->Kill(id_, complete);
}

void TweenBase::Pause() {
    if (TweenSlot* s = Slot()) s->paused = true;
}

void TweenBase::Play() {
    if (TweenSlot* s = Slot()) s->paused = false;
}

// Copies the handle, not the slot: both names steer the same sequence, which can so be appended to
// another one as a step.
Tween::Tween(const Sequence& s) : TweenOptions<Tween>(s.system(), s.id()) {}

Sequence& Sequence::Append(const Tween& t) {
    // Append and Join give -1 in place of a start time and differ only in the last flag.
    if (TweenSystem* sys = system()) sys->AddStep(id(), t.id(), -1, false);
    return *this;
}

Sequence& Sequence::Join(const Tween& t) {
    if (TweenSystem* sys = system()) sys->AddStep(id(), t.id(), -1, true);
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& t) {
    // A negative time becomes 0, so that a caller's -1 cannot be taken for the -1 Append and Join
    // pass.
    if (TweenSystem* sys = system()) sys->AddStep(id(), t.id(), time < 0 ? 0 : time, false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenSystem* sys = system()) sys->AddInterval(id(), seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (TweenSystem* sys = system()) sys->AddCallback(id(), -1, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> fn) {
    // Clamped for the same reason as in Insert: AppendCallback passes -1.
    if (TweenSystem* sys = system()) sys->AddCallback(id(), time < 0 ? 0 : time, std::move(fn));
    return *this;
}

// A sequence starts without a target; linking gives it one, and IsActive turns false when that
// object goes. A null object is ignored and leaves an earlier link in place.
Sequence& Sequence::SetLink(GameObject* object) {
    if (TweenSlot* s = Slot(); s && object) {
        s->target = RefBase(object, object->LifeHandle());
        s->hasTarget = true;
    }
    return *this;
}

namespace tween {

namespace {

// A fresh slot of `kind` on t's world, or nullptr (and an empty handle) when there is no live target.
TweenSlot* Start(TweenTarget t, TweenKind kind, float duration, Tween& out) {
    Transform* tr = t.transform;
    if (!tr || !tr->gameObject() || !tr->gameObject()->IsAlive()) {
        Log::Warning("Tween: no target to tween");
        return nullptr;
    }
    World& world = tr->gameObject()->world();
    TweenSystem& sys = TweenSystem::Of(world);
    uint64_t id = sys.Create(world, kind, tr);
    out = Tween(&sys, id);
    TweenSlot* s = sys.Get(id);
    // Zero and negative durations are both stored as 0.
    s->duration = duration > 0 ? duration : 0;
    return s;
}

Tween VectorTween(TweenTarget t, TweenKind kind, Vec3 to, float duration) {
    Tween out;
    // When Start fails, out is returned as the empty handle, so callers can chain calls on the
    // result without checking it.
    if (TweenSlot* s = Start(t, kind, duration, out)) s->endV = to;
    return out;
}

Tween TurnTween(TweenTarget t, TweenKind kind, Quat to, float duration) {
    Tween out;
    // Only a unit quaternion is a pure rotation, and callers may pass one of another length.
    if (TweenSlot* s = Start(t, kind, duration, out)) s->endQ = glm::normalize(to);
    return out;
}

Tween ShakeTween(TweenTarget t, TweenKind kind, float duration, Vec3 strength, int vibrato, float randomness,
                 bool fadeOut) {
    Tween out;
    if (TweenSlot* s = Start(t, kind, duration, out)) {
        s->strength = strength;
        // At least one vibration, so 0 or a negative count becomes 1.
        s->vibrato = vibrato > 0 ? vibrato : 1;
        // Kept within 0..180: 200 becomes 180.
        s->randomness = randomness < 0 ? 0 : (randomness > 180 ? 180 : randomness);
        s->fadeOut = fadeOut;
        // The seed depends on the id alone, so a shake can be repeated. The multiplier is odd, so
        // different ids give different seeds in 64 bits.
        s->seed = out.id() * 0x9e3779b97f4a7c15ull ^ 0x5eed;
    }
    return out;
}

}  // namespace

Tween Move(TweenTarget t, Vec3 p, float d) {
    return VectorTween(t, TweenKind::Move, p, d);
}
Tween LocalMove(TweenTarget t, Vec3 p, float d) {
    return VectorTween(t, TweenKind::LocalMove, p, d);
}
Tween Rotate(TweenTarget t, Quat q, float d) {
    return TurnTween(t, TweenKind::Rotate, q, d);
}
Tween Rotate(TweenTarget t, Vec3 e, float d) {
    // The angles become a single orientation before the tween starts, so 360 about one axis ends
    // where 0 does and makes no full turn.
    return TurnTween(t, TweenKind::Rotate, Euler(e), d);
}
Tween LocalRotate(TweenTarget t, Quat q, float d) {
    return TurnTween(t, TweenKind::LocalRotate, q, d);
}
Tween LocalRotate(TweenTarget t, Vec3 e, float d) {
    return TurnTween(t, TweenKind::LocalRotate, Euler(e), d);
}
Tween Scale(TweenTarget t, Vec3 s, float d) {
    return VectorTween(t, TweenKind::Scale, s, d);
}
Tween Scale(TweenTarget t, float s, float d) {
    return VectorTween(t, TweenKind::Scale, Vec3{s}, d);
}

Tween LookAt(TweenTarget t, Vec3 point, float duration, LookAxis axis, Vec3 up) {
    Tween out;
    if (TweenSlot* s = Start(t, TweenKind::LookAt, duration, out)) {
        // The point itself is stored, not a rotation worked out from where the target stands now.
        s->endV = point;
        s->yOnly = axis == LookAxis::YOnly;
        s->up = up;
    }
    return out;
}

Tween ShakePosition(TweenTarget t, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return ShakeTween(t, TweenKind::Shake, d, strength, vibrato, randomness, fadeOut);
}
Tween ShakePosition(TweenTarget t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    // The single strength applies to all three axes alike.
    return ShakeTween(t, TweenKind::Shake, d, Vec3{strength}, vibrato, randomness, fadeOut);
}
Tween ShakeLocalPosition(TweenTarget t, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return ShakeTween(t, TweenKind::LocalShake, d, strength, vibrato, randomness, fadeOut);
}
Tween ShakeLocalPosition(TweenTarget t, float d, float strength, int vibrato, float randomness,
                         bool fadeOut) {
    return ShakeTween(t, TweenKind::LocalShake, d, Vec3{strength}, vibrato, randomness, fadeOut);
}

Tween PunchScale(TweenTarget t, Vec3 punch, float duration, int vibrato, float elasticity) {
    Tween out;
    if (TweenSlot* s = Start(t, TweenKind::PunchScale, duration, out)) {
        s->strength = punch;
        s->vibrato = vibrato > 0 ? vibrato : 1;
        // Kept within 0..1, so 1.5 counts as 1.
        s->elasticity = elasticity < 0 ? 0 : (elasticity > 1 ? 1 : elasticity);
    }
    return out;
}

// Tweens a plain number through setter. There is no transform to watch, so the owner's life stands
// in for it: IsActive turns false when the owner is gone. The setter is only stored here; this
// call does not apply the starting value.
Tween Float(Component* owner, float from, float to, float duration, std::function<void(float)> setter) {
    if (!owner || !owner->IsAlive() || !owner->gameObject()) {
        Log::Warning("Tween: no owner for a value tween");
        return {};
    }
    World& world = owner->world();
    TweenSystem& sys = TweenSystem::Of(world);
    uint64_t id = sys.Create(world, TweenKind::Float, nullptr);
    TweenSlot* s = sys.Get(id);
    s->duration = duration > 0 ? duration : 0;
    s->owner = RefBase(owner, owner->LifeHandle());
    s->hasOwner = true;
    s->startF = from;
    s->endF = to;
    s->setter = std::move(setter);
    return Tween(&sys, id);
}

// Takes the world directly, since a new sequence has no target to find it through.
Sequence NewSequence(World& world) {
    TweenSystem& sys = TweenSystem::Of(world);
    return Sequence(&sys, sys.Create(world, TweenKind::Sequence, nullptr));
}

// Returns 0 when the target has no object or its world has no tween system. Unlike Start it does
// not ask IsAlive, so the tweens of a dying object can still be killed.
int KillAll(TweenTarget t, bool complete) {
    Transform* tr = t.transform;
    if (!tr || !tr->gameObject()) return 0;
    TweenSystem* sys = tr->gameObject()->world().GetSystem<TweenSystem>();
    return sys ? sys->KillAll(tr, complete) : 0;
}

}  // namespace tween
}  // namespace vr
