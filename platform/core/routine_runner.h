#pragma once
// Keeps the started routines and resumes each when what it waits for has happened.
#include <cstdint>
#include <vector>

#include "platform/core/routine.h"

namespace vr {

class Component;
struct GameTime;

class RoutineRunner {
public:
    RoutineRunner() { slots_.reserve(256); }
    ~RoutineRunner();
    // Runs the routine up to its first wait; returns 0 if it finished there.
    RoutineHandle Start(World* world, Component* owner, Routine routine);
    void Stop(RoutineHandle h);
    void StopAll(Component* owner);
    bool IsRunning(RoutineHandle h) const;
    void Tick(const GameTime& t);
    size_t Count() const;
    void Clear();

private:
    struct Slot {
        uint64_t id;
        Component* owner;
        Routine::Handle handle;
        bool dead;
        std::shared_ptr<bool> doneFlag;  // set for child routines that a parent waits on
    };
    bool Ready(Slot& s, const GameTime& t);
    void Resume(size_t index);
    void Sweep();
    std::vector<Slot> slots_;
    uint64_t nextId_ = 1;
    int depth_ = 0;
    bool needSweep_ = false;
    friend struct Routine::promise_type;
};

}  // namespace vr
