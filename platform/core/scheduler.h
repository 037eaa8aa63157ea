#pragma once
// Named calls on game time, in one queue ordered by due time (ties in scheduling order).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vr {

class Component;

class Scheduler {
public:
    Scheduler() { heap_.reserve(256); }
    // rate < 0: once; otherwise repeats every `rate` seconds after the first call.
    void Schedule(Component* owner, const std::string& name, double due, float rate,
                  std::function<void()> fn);
    void Cancel(Component* owner, const std::string& name);
    void CancelAll(Component* owner);
    bool IsPending(const Component* owner, const std::string& name) const;
    // Runs every call due at or before `now`, including ones scheduled by those calls.
    void RunDue(double now);
    size_t PendingCount() const;

private:
    struct Entry {
        double due;
        uint64_t seq;
        Component* owner;
        std::string name;
        float rate;
        bool cancelled;
        std::function<void()> fn;
    };
    static bool Later(const Entry& a, const Entry& b) {
        return a.due > b.due || (a.due == b.due && a.seq > b.seq);
    }
    std::vector<Entry> heap_;
    uint64_t seq_ = 0;
    size_t cancelledCount_ = 0;
    // The repeating entry being run, so that cancelling it from inside its own call sticks.
    Component* runningOwner_ = nullptr;
    const std::string* runningName_ = nullptr;
    bool runningCancelled_ = false;
};

}  // namespace vr
