/*
 * Registers rigidbodies and colliders with a Bullet world, advances that world one fixed step at a
 * time and forwards static ray casts to the current world's system. Registering creates a record
 * and marks the world unsynced; a later sync builds the shapes and finds the body each collider
 * belongs to. A fixed step syncs components into Bullet, steps, writes poses back and then
 * delivers contact events. Component and record point at each other, so removal has to cut both
 * directions before the record is freed.
 */
#include "platform/physics/physics_system.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace vr {

using detail::BodyRec;
using detail::ColliderRec;

namespace detail {

// Each side's mask must accept the other's group. Two objects that are both static or kinematic
// then pair only if one is a trigger: a kinematic body ignores a static floor but still meets a
// trigger volume.
bool EventPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!a || !b) return true;
    if (!a->hasContactResponse() || !b->hasContactResponse()) return true;  // a trigger
    return !(a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject());
}

PhysicsWorld::PhysicsWorld() {
    world.setGravity(ToBt(gravity));
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    // Boxes of sleeping objects stay put; whatever we move, we update ourselves.
    world.setForceUpdateAllAabbs(false);
    dispatcher.setNearCallback(&PhysicsWorld::NearCallback);
}

// With kinematic bodies alone nothing is integrated or solved: Bullet's step would only work out
// their velocities from the poses they were given and find the contacts. Its islands, solver and
// integration would run over no body at all, so those are left out.
void PhysicsWorld::Step(float seconds) {
    bool dynamic = false;
    // A sleeping dynamic body counts too, since the full step may wake it.
    for (auto& b : bodies) dynamic = dynamic || (b->inWorld && !b->kinematic);
    // A step too short for Bullet finds no contacts: the last ones stand, manifolds and touches alike.
    if (!btFuzzyZero(seconds)) BeginTouches();
    if (dynamic) {
        // Zero substeps makes Bullet advance by exactly this time, instead of saving it up for
        // steps of its own fixed length.
        world.stepSimulation(seconds, 0);
        return;
    }
    if (btFuzzyZero(seconds)) return;  // Bullet steps nothing then either
    // Velocity comes from the previous and current pose: 0.1 units in 0.02 seconds gives 5. Bodies
    // laid to rest by RestStillKinematics are skipped and keep their zero velocity.
    for (auto& b : bodies)
        if (b->inWorld && b->body->getActivationState() != ISLAND_SLEEPING)
            b->body->saveKinematicState(seconds);
    btDispatcherInfo& info = world.getDispatchInfo();
    info.m_timeStep = seconds;
    info.m_stepCount = 0;
    world.performDiscreteCollisionDetection();
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive us (a system removed by hand): make them forget us first.
    for (auto& c : colliders) {
        // Bullet holds raw pointers to these objects, so they leave the world before the records
        // that own them are cleared below.
        RemoveFromWorld(*c);
        if (c->ref) {
            c->collider->system_ = nullptr;
            c->collider->rec_ = nullptr;
        }
    }
    for (auto& b : bodies) {
        RemoveFromWorld(*b);
        if (b->ref) {
            b->rb->system_ = nullptr;
            b->rb->rec_ = nullptr;
        }
    }
    colliders.clear();
    bodies.clear();
}

}  // namespace detail

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<detail::PhysicsWorld>()) {}

PhysicsSystem::~PhysicsSystem() = default;

Vec3 PhysicsSystem::gravity() const {
    return impl_->gravity;
}

void PhysicsSystem::SetGravity(Vec3 g) {
    impl_->gravity = g;
    impl_->world.setGravity(detail::ToBt(g));
    for (auto& b : impl_->bodies) {
        // Each body carries its own gravity, which Configure sets from useGravity and isKinematic.
        // A sleeping dynamic body must also be woken, or it would not react to the change.
        impl_->Configure(*b);
        if (!b->kinematic) b->body->activate(true);
    }
}

void PhysicsSystem::AdoptExisting(World& world) {
    adopted_ = true;
    // Objects made before the system was added registered with nobody.
    for (auto& o : world.Objects()) {
        if (!o->IsAlive() || !o->activeInHierarchy()) continue;
        for (auto& c : o->components()) {
            if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
            // Components that already have a system are ignored by AddBody and AddCollider, so
            // meeting one here does not register it twice.
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) AddBody(rb);
            if (auto* col = dynamic_cast<Collider*>(c.get())) AddCollider(col);
        }
    }
}

void PhysicsSystem::FixedStep(World& world, float dt) {
    if (!adopted_) AdoptExisting(world);
    detail::PhysicsWorld& w = *impl_;
    // Configure turns drag into damping with this value, so a zero step keeps the last positive
    // one.
    if (dt > 0) w.dt = dt;
    // Passing true lets the sync leave an awake kinematic body's box for the step to update;
    // boxAfterStep marks those bodies.
    w.Sync(true);
    NoteSynced(world);
    for (auto& b : w.bodies) {
        // Taken after the sync but before the step, while the velocity does not yet include this
        // step's collision response.
        b->velocityBefore = detail::ToVec(b->body->getLinearVelocity());
        // Boxes are logged before and after the step, so the log covers both the place a body left
        // and the one it reached.
        if (b->inWorld && !b->kinematic) w.LogMove(*b->body);
    }
    // Must follow Sync, which sets movedForStep, and precede Step, which skips the bodies put to
    // sleep here.
    w.RestStillKinematics();
    // One Bullet step per fixed step: the world's clock already slices time.
    w.Step(dt);
    w.WriteBack();
    for (auto& b : w.bodies) {
        if (b->inWorld && (!b->kinematic || b->boxAfterStep)) w.LogMove(*b->body);
        b->boxAfterStep = false;
    }
    // Events are gathered first and delivered last, when the transforms already hold this step's
    // poses.
    std::vector<detail::ContactEvent> events;
    w.TrackContacts(events);
    w.Deliver(events);
}

void PhysicsSystem::SyncTransforms() {
    World* current = World::Current();
    // A system that does not belong to the current world still syncs, but must not adopt that
    // world's objects or note its clock.
    const bool ours = current && current->GetSystem<PhysicsSystem>() == this;
    if (!adopted_ && ours) AdoptExisting(*current);
    impl_->Sync();
    if (ours) NoteSynced(*current);
}

void PhysicsSystem::NoteSynced(const World& world) {
    clock_ = &world.time;
    syncedFrame_ = world.time.frameCount;
}

void PhysicsSystem::SyncFor(uint32_t layerMask) {
    // Until existing objects are adopted the records may be incomplete, so the shortcut waits for
    // that.
    if (adopted_ && impl_->CurrentFor(layerMask)) return;
    SyncTransforms();
}

void PhysicsSystem::OnComponentDestroyed(Component* c) {
    // Normally OnDisable has already unregistered it; this catches destruction while disabled.
    if (auto* col = dynamic_cast<Collider*>(c); col && col->system_ == this) RemoveCollider(col);
    if (auto* rb = dynamic_cast<Rigidbody*>(c); rb && rb->system_ == this) RemoveBody(rb);
}

void PhysicsSystem::AddCollider(Collider* c) {
    if (!c || c->system_) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = c;
    rec->ref = Ref<Collider>(c);
    rec->id = impl_->nextId++;
    rec->trigger = c->isTrigger;
    c->system_ = this;
    c->rec_ = rec.get();
    impl_->moved.Bump();
    impl_->unsynced = true;
    impl_->colliderIndex[c] = rec.get();
    // Records are held by pointer, so the addresses kept in rec_, the index and Bullet's user
    // pointers survive growth of this vector.
    impl_->colliders.push_back(std::move(rec));
}

void PhysicsSystem::RemoveCollider(Collider* c) {
    if (!c || c->system_ != this) return;
    detail::PhysicsWorld& w = *impl_;
    ColliderRec* rec = c->rec_;
    c->system_ = nullptr;
    c->rec_ = nullptr;
    w.colliderIndex.erase(c);
    w.moved.Bump();
    w.unsynced = true;
    w.DropPairs(rec->id);
    if (rec->owner) {
        // The slot is nulled, not erased, so the remaining children still line up with the keys
        // and the compound's parts. The dirty flag makes the next sync rebuild the compound.
        for (auto& child : rec->owner->children)
            if (child == rec) child = nullptr;
        rec->owner->structureDirty = true;
    }
    w.RemoveFromWorld(*rec);
    auto it = std::find_if(w.colliders.begin(), w.colliders.end(), [rec](auto& p) { return p.get() == rec; });
    if (it != w.colliders.end()) w.colliders.erase(it);
}

void PhysicsSystem::AddBody(Rigidbody* rb) {
    if (!rb || rb->system_) return;
    auto rec = std::make_unique<BodyRec>();
    rec->rb = rb;
    rec->ref = Ref<Rigidbody>(rb);
    rec->id = impl_->nextId++;
    // A Bullet body needs a shape from the start; this one serves whenever the body has no
    // colliders, and Rebuild then gives it an empty mask.
    rec->placeholder = std::make_unique<btSphereShape>(0.05f);
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass, nullptr, rec->placeholder.get());
    rec->body = std::make_unique<btRigidBody>(info);
    rec->body->setUserIndex(detail::kTagBody);
    rec->body->setUserPointer(rec.get());
    rec->body->setWorldTransform(detail::TransformPose(*rb).ToBt());
    // Bullet reads the interpolation pose as the previous one, so both start equal and the body
    // does not seem to have jumped from the origin.
    rec->body->setInterpolationWorldTransform(rec->body->getWorldTransform());
    rb->system_ = this;
    rb->rec_ = rec.get();
    impl_->bodyIndex[rb] = rec.get();
    impl_->unsynced = true;
    // Makes every collider search its parents again at the next sync, as this body may now be the
    // nearest.
    ++impl_->bodyGeneration;
    impl_->bodies.push_back(std::move(rec));
}

void PhysicsSystem::RemoveBody(Rigidbody* rb) {
    if (!rb || rb->system_ != this) return;
    detail::PhysicsWorld& w = *impl_;
    BodyRec* rec = rb->rec_;
    rb->system_ = nullptr;
    rb->rec_ = nullptr;
    w.bodyIndex.erase(rb);
    w.moved.Bump();
    w.unsynced = true;
    // Colliders may still hold this record in their body field; the new generation makes Sync look
    // it up again before reading it.
    ++w.bodyGeneration;
    w.RemoveFromWorld(*rec);
    // Its colliders stay registered and become static (or join a body further up) at the next sync.
    for (auto& c : w.colliders) {
        // Sync marks a former owner dirty through this pointer, so it must not outlive the record.
        if (c->owner == rec) c->owner = nullptr;
        if (c->attached == rb) c->attached = nullptr;
    }
    auto it = std::find_if(w.bodies.begin(), w.bodies.end(), [rec](auto& p) { return p.get() == rec; });
    if (it != w.bodies.end()) w.bodies.erase(it);
}

PhysicsSystem* Physics::System() {
    World* w = World::Current();
    // Without a current world or a physics system this is null, and the casts below report no hit.
    return w ? w->GetSystem<PhysicsSystem>() : nullptr;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
    PhysicsSystem* s = System();
    return s && s->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggers triggers) {
    PhysicsSystem* s = System();
    return s ? s->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

}  // namespace vr
