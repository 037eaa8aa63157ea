#pragma once
// The world's physics, over Bullet: add it with world.AddSystem<PhysicsSystem>().
//
// Each fixed step: kinematic bodies and static colliders are moved to their transforms, Bullet
// steps once, dynamic bodies write their pose back, then trigger enter/exit and collision-begin
// callbacks go to the enabled components of the objects involved (the collider's object and,
// when it is another one, its body's object). Handlers may destroy or deactivate anything: a
// callback whose collider has gone by then is dropped.
//
// Triggers and collisions need a Rigidbody on at least one side; collision-begin needs a dynamic
// one. Rule for leaving: a collider that is disabled, deactivated or destroyed simply drops out
// of every overlap, and neither side is told it left. Enabled again while still inside, it enters
// afresh.
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/system.h"
#include "platform/core/time.h"
#include "platform/physics/raycast_hit.h"

namespace vr {

class Collider;
class Rigidbody;
class World;
namespace detail {
struct PhysicsWorld;
}

class PhysicsSystem : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    Vec3 gravity() const;
    void SetGravity(Vec3 g);

    // Closest hit along the ray, or false. Disabled colliders, inactive objects and layers
    // outside the mask are never hit; triggers only with QueryTriggers::Collide. A collider that
    // holds the origin is not hit.
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                 uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);
    // The same, for a probe cast every frame from where it stood (a character's ground, an aim): a
    // ray cast exactly so before, with nothing logged across it since, is answered as of the last
    // physics step without bringing Bullet up to date first. A change made since then shows at the
    // next step, at most a frame late; past that, or for any other ray, this is Raycast.
    bool RaycastRecent(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                       QueryTriggers triggers = QueryTriggers::Ignore);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                       uint32_t layerMask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore);

    // Brings Bullet up to date with the transforms now (ray casts do it themselves).
    void SyncTransforms();
    // The same, skipped when nothing a ray on these layers could meet has changed.
    void SyncFor(uint32_t layerMask);

    void FixedStep(World& world, float dt) override;
    void OnComponentDestroyed(Component* c) override;

    // Called by the components as they are enabled and disabled.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);

    detail::PhysicsWorld& bullet() { return *impl_; }

private:
    void AdoptExisting(World& world);
    void NoteSynced(const World& world);
    // The closest hit; `asOfLastStep` lets a remembered answer stand before Bullet is brought up to date.
    bool Nearest(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                 QueryTriggers triggers, bool asOfLastStep);
    std::unique_ptr<detail::PhysicsWorld> impl_;
    bool adopted_ = false;
    // The frame of the last full sync, on the clock of the world this system steps.
    const GameTime* clock_ = nullptr;
    int64_t syncedFrame_ = 0;
};

// The current world's physics, for code that has no system at hand.
struct Physics {
    static PhysicsSystem* System();
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                              uint32_t layerMask = kDefaultRaycastLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
};

}  // namespace vr
