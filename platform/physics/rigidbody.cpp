/*
 * Lets game code read and drive a body that the physics system simulates in Bullet. The velocity,
 * force and sleep calls first fetch the Bullet body through LiveBody, which gives null while the
 * component is not registered: reads then return zero or false and writes do nothing. The move
 * calls write only the transform, which Bullet picks up at a later sync.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"

namespace vr {

using detail::ToBt;
using detail::ToVec;

btRigidBody* Rigidbody::LiveBody() const {
    if (!system_ || !rec_) return nullptr;
    // Authored fields may have changed since the last step.
    system_->bullet().Configure(*rec_);
    return rec_->body.get();
}

Vec3 Rigidbody::velocity() const {
    btRigidBody* b = LiveBody();
    return b ? ToVec(b->getLinearVelocity()) : Vec3(0, 0, 0);
}

void Rigidbody::SetVelocity(Vec3 v) {
    btRigidBody* b = LiveBody();
    if (!b || isKinematic) return;
    // Bullet stores this velocity as given, so the factor is multiplied in here: an axis whose
    // factor is 0 stays at zero speed.
    b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
    b->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    btRigidBody* b = LiveBody();
    return b ? ToVec(b->getAngularVelocity()) : Vec3(0, 0, 0);
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    btRigidBody* b = LiveBody();
    if (!b || isKinematic) return;
    b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
    b->activate(true);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    btRigidBody* b = LiveBody();
    if (!b || isKinematic) return;
    // Bullet divides forces and impulses by mass, so the two mass-independent modes multiply by it
    // first. With mass 4, a VelocityChange of 3 becomes an impulse of 12, and 12 / 4 gives 3
    // again.
    const float m = 1.0f / b->getInvMass();
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(ToBt(force * m));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            b->applyCentralImpulse(ToBt(force * m));
            break;
    }
    b->activate(true);
}

void Rigidbody::AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    btRigidBody* b = LiveBody();
    if (!b || isKinematic) return;
    Vec3 at = ToVec(b->getWorldTransform().getOrigin());
    float distance = glm::length(at - centre);
    if (radius > 0 && distance > radius) return;
    Vec3 from = centre - Vec3(0, upwardsModifier, 0);
    Vec3 away = at - from;
    if (glm::length(away) < 1e-4f) {
        Vec3 v = ToVec(b->getLinearVelocity());
        away = glm::length(v) > 1e-4f ? -v : Vec3(0, 1, 0);
    }
    // Fading uses the distance to the real centre, while the direction comes from the lowered one.
    // With force 100, radius 5 and distance 2, the falloff is 0.6 and the push is 60.
    float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    AddForce(glm::normalize(away) * (force * falloff), mode);
}

void Rigidbody::MovePosition(Vec3 position) {
    transform()->SetPosition(position);
}

void Rigidbody::MoveRotation(Quat rotation) {
    transform()->SetRotation(rotation);
}

void Rigidbody::Sleep() {
    btRigidBody* b = LiveBody();
    if (!b || isKinematic) return;
    // A body not yet placed would be woken by its first placement.
    if (!rec_->inWorld || !rec_->synced) system_->SyncTransforms();
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = LiveBody(); b && !isKinematic) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = LiveBody();
    return b && !isKinematic && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::OnEnable() {
    if (auto* physics = world().GetSystem<PhysicsSystem>()) physics->AddBody(this);
}

void Rigidbody::OnDisable() {
    // Goes through the stored system, not a fresh lookup in the world, so a body that was never
    // registered is skipped.
    if (system_) system_->RemoveBody(this);
}

}  // namespace vr
