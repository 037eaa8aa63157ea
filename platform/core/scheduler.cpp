/*
 * Keeps calls in a binary heap with the earliest due time on top, ties going to the lower sequence
 * number. Cancelling only marks entries, which leaves the heap order intact, and RunDue drops them
 * when they reach the top. The entry being run is off the heap, so the running fields stand in for
 * it.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

namespace vr {

void Scheduler::Schedule(Component* owner, const std::string& name, double due, float rate,
                         std::function<void()> fn) {
    heap_.push_back(Entry{due, seq_++, owner, name, rate, false, std::move(fn)});
    std::push_heap(heap_.begin(), heap_.end(), Later);
}

void Scheduler::Cancel(Component* owner, const std::string& name) {
    for (auto& e : heap_)
        if (!e.cancelled && e.owner == owner && e.name == name) {
            e.cancelled = true;
            // Counts marked entries still in the heap, which PendingCount subtracts; RunDue lowers
            // it on removal.
            ++cancelledCount_;
        }
    if (runningOwner_ == owner && runningName_ && *runningName_ == name) runningCancelled_ = true;
}

void Scheduler::CancelAll(Component* owner) {
    for (auto& e : heap_)
        if (!e.cancelled && e.owner == owner) {
            e.cancelled = true;
            ++cancelledCount_;
        }
    if (runningOwner_ == owner) runningCancelled_ = true;
}

bool Scheduler::IsPending(const Component* owner, const std::string& name) const {
    for (auto& e : heap_)
        if (!e.cancelled && e.owner == owner && e.name == name) return true;
    if (runningOwner_ == owner && runningName_ && *runningName_ == name && !runningCancelled_) return true;
    return false;
}

size_t Scheduler::PendingCount() const {
    return heap_.size() - cancelledCount_;
}

void Scheduler::RunDue(double now) {
    // A small tolerance so that a call due at 2.0 runs on the frame whose clock reads 1.9999999.
    const double limit = now + 1e-7;
    while (!heap_.empty() && heap_.front().due <= limit) {
        std::pop_heap(heap_.begin(), heap_.end(), Later);
        // Moved out before the call, because fn may schedule more and reallocate heap_.
        Entry e = std::move(heap_.back());
        heap_.pop_back();
        if (e.cancelled) {
            --cancelledCount_;
            continue;
        }
        runningOwner_ = e.owner;
        runningName_ = &e.name;
        runningCancelled_ = false;
        if (e.rate >= 0) {
            e.fn();
            if (!runningCancelled_) {
                // Steps from the due time, not from now, so late calls catch up: due 1.0 with rate
                // 0.5 and now 2.0 runs three times. A zero rate adds 1e-6, more than the
                // tolerance, so the loop can end.
                e.due += e.rate > 0 ? e.rate : 1e-6;
                e.seq = seq_++;
                heap_.push_back(std::move(e));
                std::push_heap(heap_.begin(), heap_.end(), Later);
            }
        } else {
            auto fn = std::move(e.fn);
            fn();
        }
        runningOwner_ = nullptr;
        runningName_ = nullptr;
    }
}

}  // namespace vr
