/*
 * Plays all tweens of one world from slots kept in fixed chunks. Update moves each playing
 * top-level slot forward through GoTo, which captures the start values, writes the new value and
 * runs the callbacks. A sequence goes the same way, and ApplySequence then calls GoTo for each
 * step that is due. Killing only marks a slot; Sweep, at the end of Update, resets and recycles
 * it, so references held across callbacks stay valid until then. Because a callback may kill the
 * very tween being played, GoTo checks Live again before it goes on.
 */
#include "platform/tween/tween_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace vr {

namespace {
// Frame steps are floats summed in doubles: allow for the rounding when a deadline falls on a frame.
constexpr double kEps = 1e-6;
}  // namespace

TweenSystem::TweenSystem() : life_(std::make_shared<Life>()) {
    // Enough for a busy scene without growing; more chunks come only when tweens are created.
    chunks_.reserve(64);
    chunks_.push_back(std::make_unique<Chunk>());
    free_.reserve(4 * kChunk);
    active_.reserve(4 * kChunk);
}

TweenSystem::~TweenSystem() {
    // Handles share this object, so the flag can still be read after the system is gone.
    life_->alive = false;
}

TweenSystem& TweenSystem::Of(World& world) {
    if (auto* s = world.GetSystem<TweenSystem>()) return *s;
    return *world.AddSystem<TweenSystem>();
}

// Takes the most recently freed slot first, then one never used, and adds a chunk only when both
// run out. A non-null target must have a game object, since its life handle is read here.
uint64_t TweenSystem::Create(World& world, TweenKind kind, Transform* target) {
    world_ = &world;
    uint32_t idx;
    if (!free_.empty()) {
        idx = free_.back();
        free_.pop_back();
    } else {
        // With one chunk of 256, the 257th slot in use at once adds the second. Growing the vector
        // moves only chunk pointers, so existing TweenSlot references stay good.
        if (used_ == chunks_.size() * kChunk) {
            chunks_.push_back(std::make_unique<Chunk>());
            free_.reserve(chunks_.size() * kChunk);
            active_.reserve(chunks_.size() * kChunk);
        }
        idx = used_++;
    }
    TweenSlot& s = At(idx);
    s.index = idx;
    s.state = SlotState::Alive;
    s.kind = kind;
    // Update uses this pair to skip the frame of birth. A tween created outside a frame is not
    // held back.
    s.bornFrame = world.time.frameCount;
    s.bornInFrame = world.inFrame();
    if (target) {
        s.transform = target;
        GameObject* go = target->gameObject();
        s.target = RefBase(go, go->LifeHandle());
        s.hasTarget = true;
    }
    if (kind == TweenKind::Sequence || kind == TweenKind::Shake || kind == TweenKind::LocalShake ||
        kind == TweenKind::PunchScale)
        s.ease = Ease::Linear;  // their shape is their own; an ease only bends their timing
    active_.push_back(idx);
    return (static_cast<uint64_t>(s.generation) << 32) | (idx + 1);
}

// Returns null for id 0, for a stale generation after the slot was reused, and for a killed slot
// that still awaits Sweep.
TweenSlot* TweenSystem::Get(uint64_t id) {
    uint32_t low = static_cast<uint32_t>(id & 0xffffffffu);
    if (low == 0 || low > used_) return nullptr;
    TweenSlot& s = At(low - 1);
    if (s.generation != static_cast<uint32_t>(id >> 32) || s.state != SlotState::Alive) return nullptr;
    return &s;
}

// Not a pure test: a slot whose target or owner has gone is killed here. The has-flags tell a
// reference that died from one that was never set.
bool TweenSystem::Live(TweenSlot& s) {
    if (s.state != SlotState::Alive) return false;
    if ((s.hasTarget && !s.target) || (s.hasOwner && !s.owner)) {
        KillSlot(s);  // target gone: dropped without callbacks
        return false;
    }
    return true;
}

void TweenSystem::KillSlot(TweenSlot& s) {
    if (s.state != SlotState::Alive) return;
    s.state = SlotState::Killed;
    dirty_ = true;
    for (const SequenceStep& st : s.steps) {
        if (st.slot == 0) continue;
        TweenSlot& c = At(st.slot - 1);
        // A step may have been killed on its own and its slot given to another tween; the
        // generation check keeps that one alive.
        if (c.generation == st.generation) KillSlot(c);
    }
}

void TweenSystem::Kill(uint64_t id, bool complete) {
    TweenSlot* s = Get(id);
    if (!s) return;
    if (complete) Complete(*s);
    // Does nothing if completing already killed the slot, but is needed for a sequence step, which
    // Finish leaves alive.
    KillSlot(*s);
}

void TweenSystem::Complete(TweenSlot& s) {
    if (s.done || !Live(s)) return;
    if (s.loops < 0) s.loops = s.completedLoops + 1;  // an endless tween ends with its current pass
    // Jumps to the end of the last pass: delay 0.5, duration 2 and 3 loops give 6.5 seconds. GoTo
    // then plays whatever passes remain.
    GoTo(s, s.delay + s.duration * std::max(1, s.loops) + kEps);
}

int TweenSystem::KillAll(Transform* t, bool complete) {
    int count = 0;
    // The size is read again each round because completion callbacks may append tweens; those are
    // visited too.
    for (size_t i = 0; i < active_.size(); ++i) {
        TweenSlot& s = At(active_[i]);
        // Slots without a transform hold null, so a null `t` must match nothing.
        if (s.state != SlotState::Alive || s.transform != t || !t) continue;
        if (complete) Complete(s);
        KillSlot(s);
        ++count;
    }
    return count;
}

void TweenSystem::KillAll(bool complete) {
    for (size_t i = 0; i < active_.size(); ++i) {
        TweenSlot& s = At(active_[i]);
        // Steps are left to their sequence: KillSlot on the parent reaches them.
        if (s.state != SlotState::Alive || s.parent != 0) continue;
        if (complete) Complete(s);
        KillSlot(s);
    }
}

int TweenSystem::ActiveCount() const {
    int n = 0;
    for (uint32_t idx : active_) {
        const TweenSlot& s = At(idx);
        // Same conditions as Live, but without killing, as this method is const.
        if (s.state == SlotState::Alive && (!s.hasTarget || s.target) && (!s.hasOwner || s.owner)) ++n;
    }
    return n;
}

void TweenSystem::Update(World& world, float dt) {
    world_ = &world;
    const int64_t frame = world.time.frameCount;
    const bool inFrame = world.inFrame();
    // Tweens created from here on (callbacks) are appended and wait for the next update.
    const size_t n = active_.size();
    // Goes by index, since a callback that creates a tween may reallocate active_.
    for (size_t i = 0; i < n; ++i) {
        TweenSlot& s = At(active_[i]);
        if (s.state != SlotState::Alive || s.parent != 0 || s.paused) continue;
        if (inFrame && s.bornInFrame && s.bornFrame == frame) continue;  // born this frame: starts next frame
        GoTo(s, s.elapsed + dt);
    }
    if (dirty_) Sweep();
}

// `t` counts from the start of the delay. With delay 0.5, duration 1 and 3 loops, t = 2.7 gives a
// = 2.2: passes 0 and 1 are played to their end if they were not yet, then pass 2 is set to 0.2.
void TweenSystem::GoTo(TweenSlot& s, double t) {
    if (s.done || !Live(s)) return;
    s.elapsed = t;
    const double a = t - s.delay;
    if (a < -kEps) return;
    if (!s.started) {
        s.started = true;
        // Read after the delay and before onStart, so the start value is the one current now,
        // whatever onStart changes.
        Capture(s);
        if (s.onStart) {
            s.onStart();
            if (!Live(s)) return;
        }
    }
    const int total = s.loops < 0 ? -1 : std::max(1, s.loops);
    const double d = s.duration;
    int64_t loopNow;
    if (d <= 0)
        loopNow = total < 0 ? s.completedLoops + 1
                            : total;  // instant: every pass at once (endless: one per update)
    else
        loopNow = static_cast<int64_t>(std::floor((a + kEps) / d));
    if (total > 0 && loopNow >= total) loopNow = total;
    // After a huge step only the last 1000 passes are played: duration 0.001 and a 5 second jump
    // skip to pass 4000. The skipped ones get no onStepComplete.
    if (total < 0 && loopNow - s.completedLoops > 1000) s.completedLoops = static_cast<int>(loopNow - 1000);

    // Every pass crossed is played to its end (a sequence's steps finish there); the callbacks follow
    // in the order update, pass ends, completion.
    int crossed = 0;
    while (s.completedLoops < loopNow) {
        Apply(s, s.completedLoops, 1.0);
        if (!Live(s)) return;
        ++s.completedLoops;
        ++crossed;
    }
    const bool finished = total > 0 && s.completedLoops >= total;
    if (!finished && d > 0) {
        // kEps may count a pass as ended slightly early, which makes the difference negative; the
        // clamp turns that into 0.
        const double local = std::clamp((a - static_cast<double>(loopNow) * d) / d, 0.0, 1.0);
        Apply(s, static_cast<int>(loopNow), local);
        if (!Live(s)) return;
    }
    if (s.onUpdate) {
        s.onUpdate();
        if (!Live(s)) return;
    }
    for (int i = 0; i < crossed && s.onStepComplete; ++i) {
        s.onStepComplete();
        if (!Live(s)) return;
    }
    if (finished) Finish(s);
}

void TweenSystem::Finish(TweenSlot& s) {
    s.done = true;
    // A sequence's step stays alive with its sequence, which may loop and replay it.
    if (s.parent == 0) KillSlot(s);
    if (s.onComplete) s.onComplete();
}

double TweenSystem::StepLength(const TweenSlot& s) {
    return s.delay + s.duration * (s.loops < 0 ? 1 : std::max(1, s.loops));
}

// Appending lengths 2 and 1 gives starts 0 and 2; joining a length of 4 then also starts at 2 and
// moves the end to 6. Setting `parent` stops Update from driving the child directly.
void TweenSystem::AddStep(uint64_t sequence, uint64_t child, double at, bool join) {
    TweenSlot* q = Get(sequence);
    TweenSlot* c = Get(child);
    if (!q || !c || q->kind != TweenKind::Sequence || c == q) return;
    if (q->started || c->parent != 0 || c->started) {
        Log::Warning("Tween: a sequence step must be added before either of them starts playing");
        return;
    }
    if (c->loops < 0) c->loops = 1;  // an endless step would never let the sequence end
    c->parent = q->index + 1;
    const double len = StepLength(*c);
    const double start = join ? q->lastStart : (at < 0 ? q->seqEnd : at);
    q->steps.push_back(SequenceStep{c->index + 1, c->generation, start, len, {}, false});
    q->lastStart = start;
    q->seqEnd = std::max(q->seqEnd, start + len);
    q->duration = q->seqEnd;
}

void TweenSystem::AddCallback(uint64_t sequence, double at, std::function<void()> fn) {
    TweenSlot* q = Get(sequence);
    if (!q || q->kind != TweenKind::Sequence) return;
    if (q->started) {
        Log::Warning("Tween: a sequence callback must be added before the sequence starts playing");
        return;
    }
    const double when = at < 0 ? q->seqEnd : at;
    q->steps.push_back(SequenceStep{0, 0, when, 0, std::move(fn), false});
    // lastStart is left alone, so a later Join still lines up with the previous tween or interval.
    q->seqEnd = std::max(q->seqEnd, when);
    q->duration = q->seqEnd;
}

void TweenSystem::AddInterval(uint64_t sequence, float seconds) {
    TweenSlot* q = Get(sequence);
    if (!q || q->kind != TweenKind::Sequence || q->started) return;
    // An interval adds no step, but a Join right after it starts where the gap begins.
    q->lastStart = q->seqEnd;
    q->seqEnd += std::max(0.0f, seconds);
    q->duration = q->seqEnd;
}

// `position` is in seconds. Steps run in the order they were added, not by start time, so the
// later added one wins on a shared value.
void TweenSystem::ApplySequence(TweenSlot& s, int loop, double position) {
    if (loop != s.seqLoop) {
        Rewind(s);
        s.seqLoop = loop;
    }
    // Steps cannot be added once playing, so the list stays put while callbacks run.
    for (size_t i = 0; i < s.steps.size(); ++i) {
        SequenceStep& st = s.steps[i];
        if (position + kEps < st.start) continue;
        if (st.slot == 0) {
            if (st.fired) continue;
            st.fired = true;
            if (st.callback) st.callback();
            if (!Live(s)) return;
            continue;
        }
        TweenSlot& c = At(st.slot - 1);
        // A finished step no longer writes, and one killed on its own is skipped while its time on
        // the timeline remains.
        if (c.generation != st.generation || c.state != SlotState::Alive || c.done) continue;
        // The clamp lets a step reach its exact end when a frame passes it: start 2, length 1 and
        // position 3.5 give 1.
        GoTo(c, std::clamp(position - st.start, 0.0, st.length));
        if (!Live(s)) return;
    }
}

// `started` stays true, so a replay reuses the first captured values and does not run the steps'
// onStart again.
void TweenSystem::Rewind(TweenSlot& s) {
    // Backwards, so the earliest step's start value is the one left in place.
    for (size_t i = s.steps.size(); i-- > 0;) {
        SequenceStep& st = s.steps[i];
        if (st.slot == 0) {
            st.fired = false;
            continue;
        }
        TweenSlot& c = At(st.slot - 1);
        if (c.generation != st.generation || c.state != SlotState::Alive || !c.started) continue;
        c.elapsed = 0;
        c.completedLoops = 0;
        c.done = false;
        if (c.kind == TweenKind::Sequence) {
            Rewind(c);
            // The nested steps are already rewound; without this its next pass 0 would rewind them
            // again.
            c.seqLoop = 0;
        } else if (Live(c)) {
            Apply(c, 0, 0.0);
        }
    }
}

void TweenSystem::Reset(TweenSlot& s) {
    const uint32_t generation = s.generation + 1;
    const uint32_t index = s.index;
    std::vector<SequenceStep> steps = std::move(s.steps);
    steps.clear();  // keeps its capacity for the next sequence in this slot
    s = TweenSlot{};
    // The new generation makes old ids fail in Get. Zero is skipped when the counter wraps.
    s.generation = generation == 0 ? 1 : generation;
    s.index = index;
    s.steps = std::move(steps);
}

// Must not run while a caller still holds a slot or walks active_. Survivors are packed in place
// in their old order, which decides who wins on a shared target.
void TweenSystem::Sweep() {
    dirty_ = false;
    size_t w = 0;
    for (size_t r = 0; r < active_.size(); ++r) {
        uint32_t idx = active_[r];
        TweenSlot& s = At(idx);
        if (s.state == SlotState::Killed) {
            Reset(s);
            free_.push_back(idx);
        } else {
            active_[w++] = idx;
        }
    }
    active_.resize(w);
}

}  // namespace vr
