/*
 * Drives coroutines from one wait to the next. Each co_await reaches an await_transform overload,
 * which records the wait in the promise and suspends; Tick later asks Ready whether that wait is
 * over, and Resume continues the coroutine. Finishing or stopping only marks a slot dead, and
 * Sweep destroys the frames once no routine is running, so a routine may stop itself while it
 * runs.
 */
#include "platform/core/routine.h"

#include <algorithm>
#include <exception>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/routine_runner.h"
#include "platform/core/world.h"

namespace vr {

// Rethrows to get at the exception's type. After logging, the coroutine goes on to its final
// suspend and counts as finished, so a parent waiting on it still continues.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("A routine ended with an error: {0}", e.what());
    } catch (...) {
        Log::Error("A routine ended with an unknown error");
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    kind = WaitKind::Seconds;
    // The wake time is absolute: a wait of 1.5 begun at time 10 ends at 11.5.
    wakeAt = world->time.time + w.seconds;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    kind = WaitKind::Realtime;
    wakeAt = world->time.unscaledTime + w.seconds;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    kind = WaitKind::While;
    condition = std::move(w.condition);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    kind = WaitKind::Until;
    condition = std::move(w.condition);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    kind = WaitKind::Frame;
    frameAfter = world->time.frameCount;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(Routine child) {
    kind = WaitKind::Child;
    // The flag is shared rather than kept in the child's slot, because that slot can be swept
    // before the parent looks.
    childDone = std::make_shared<bool>(false);
    auto done = childDone;
    RoutineHandle h = world->routines().Start(world, static_cast<Component*>(owner), std::move(child));
    // An empty handle means the child was invalid, or ended before its first wait, so the parent
    // must not wait for it.
    if (!h)
        *done = true;
    else
        world->routines().slots_.back().doneFlag = done;
    return {};
}

RoutineRunner::~RoutineRunner() {
    Clear();
}

void RoutineRunner::Clear() {
    for (auto& s : slots_)
        if (s.handle) s.handle.destroy();
    slots_.clear();
}

RoutineHandle RoutineRunner::Start(World* world, Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    // From here the runner owns the frame, and world must be set before the first resume because
    // the await_transform overloads read it.
    Routine::Handle h = routine.Release();
    h.promise().world = world;
    h.promise().owner = owner;
    uint64_t id = nextId_++;
    slots_.push_back(Slot{id, owner, h, false, nullptr});
    Resume(slots_.size() - 1);
    // The slot may have moved while the routine ran; find it again.
    for (auto& s : slots_)
        if (s.id == id) return s.dead ? RoutineHandle{} : RoutineHandle{id};
    return {};
}

void RoutineRunner::Resume(size_t index) {
    // Handle and id are copied first: the routine may start others, which can reallocate slots_,
    // so afterwards the slot is found again by id.
    Routine::Handle h = slots_[index].handle;
    uint64_t id = slots_[index].id;
    h.promise().kind = WaitKind::None;
    // While depth_ is above zero Sweep does nothing, which keeps the running coroutine's frame
    // from being destroyed under it.
    ++depth_;
    h.resume();
    --depth_;
    if (h.done()) {
        for (auto& s : slots_)
            if (s.id == id) {
                if (s.doneFlag) *s.doneFlag = true;
                s.dead = true;
            }
        needSweep_ = true;
    }
}

void RoutineRunner::Stop(RoutineHandle h) {
    if (!h) return;
    for (auto& s : slots_)
        if (s.id == h.id && !s.dead) {
            s.dead = true;
            // A parent waiting on this routine is let go as though the child had finished.
            if (s.doneFlag) *s.doneFlag = true;
            needSweep_ = true;
        }
}

void RoutineRunner::StopAll(Component* owner) {
    for (auto& s : slots_)
        if (s.owner == owner && !s.dead) {
            s.dead = true;
            needSweep_ = true;
        }
}

bool RoutineRunner::IsRunning(RoutineHandle h) const {
    for (auto& s : slots_)
        if (s.id == h.id) return !s.dead;
    return false;
}

size_t RoutineRunner::Count() const {
    size_t n = 0;
    for (auto& s : slots_)
        if (!s.dead) ++n;
    return n;
}

bool RoutineRunner::Ready(Slot& s, const GameTime& t) {
    auto& p = s.handle.promise();
    switch (p.kind) {
        case WaitKind::None:
            return true;
        case WaitKind::Seconds:
            // The tolerance absorbs rounding in the clock: a wake time of 2.0 passes at 1.99999995
            // instead of costing another frame.
            return t.time + 1e-7 >= p.wakeAt;
        case WaitKind::Realtime:
            return t.unscaledTime + 1e-7 >= p.wakeAt;
        case WaitKind::While:
            // An empty condition counts as met, since calling an empty std::function would throw.
            return !p.condition || !p.condition();
        case WaitKind::Until:
            return !p.condition || p.condition();
        case WaitKind::Frame:
            // Strictly greater, so a wait begun in frame 10 cannot end before frame 11.
            return t.frameCount > p.frameAfter;
        case WaitKind::Child:
            return !p.childDone || *p.childDone;
    }
    return true;
}

void RoutineRunner::Tick(const GameTime& t) {
    // Routines started during this pass wait for the next one (they already ran to their first wait).
    size_t n = slots_.size();
    for (size_t i = 0; i < n && i < slots_.size(); ++i) {
        if (slots_[i].dead) continue;
        if (Ready(slots_[i], t)) Resume(i);
    }
    if (depth_ == 0) Sweep();
}

void RoutineRunner::Sweep() {
    if (!needSweep_ || depth_ > 0) return;
    needSweep_ = false;
    for (auto& s : slots_)
        if (s.dead && s.handle) {
            // Erasing a slot would not free its coroutine, because a coroutine_handle does not own
            // the frame.
            s.handle.destroy();
            s.handle = {};
        }
    slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.dead; }),
                 slots_.end());
}

}  // namespace vr
