#pragma once
// A world-wide facility stepped by the frame loop (physics, tweens, animation, audio, ...).
namespace vr {

class World;
class Component;

class System {
public:
    virtual ~System() = default;
    // One fixed physics step of `dt` game seconds.
    virtual void FixedStep(World&, float /*dt*/) {}
    // After components' Update, scheduled calls and routines.
    virtual void Update(World&, float /*dt*/) {}
    // After components' LateUpdate.
    virtual void LateUpdate(World&, float /*dt*/) {}
    // A component is about to be destroyed: drop anything that points at it.
    virtual void OnComponentDestroyed(Component*) {}
    // Objects are about to be destroyed by a scene change or world teardown.
    virtual void OnWorldClearing() {}
};

}  // namespace vr
