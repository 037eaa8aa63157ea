/*
 * Turns each collider's fields into a shape description, finds the body it belongs to and works
 * out its world box from shape, scale and pose. Enabling a collider enters it in the world's
 * physics system, and disabling it takes it out again.
 */
#include "platform/physics/collider.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace vr {

ShapeSpec BoxCollider::ShapeDesc() const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Box;
    s.size = size;
    return s;
}

ShapeSpec SphereCollider::ShapeDesc() const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Sphere;
    s.radius = radius;
    return s;
}

ShapeSpec CapsuleCollider::ShapeDesc() const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.axis = static_cast<int>(direction);
    return s;
}

Rigidbody* Collider::attachedRigidbody() const {
    // The search starts at the collider's own object, so a body there wins over one on a parent; a
    // disabled body is passed over and the climb goes on.
    for (const Transform* t = transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject()->GetComponents<Rigidbody>())
            if (rb->IsAlive() && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    detail::ScaledShape s = detail::ScaleShape(ShapeDesc(), transform()->lossyScale());
    detail::Pose pose = detail::ShapePose(*this);
    glm::mat3 r = glm::mat3_cast(pose.rotation);
    Vec3 extents{0, 0, 0};
    switch (s.kind) {
        case ShapeSpec::Kind::Box:
            // Each world axis gathers the box's half sizes along it.
            for (int i = 0; i < 3; ++i) extents += glm::abs(r[i]) * s.dims[i];
            break;
        case ShapeSpec::Kind::Sphere:
            extents = Vec3(s.dims.x);
            break;
        case ShapeSpec::Kind::Capsule:
            // Here dims.y is the length between the cap centres and dims.x the radius: with 1 and
            // 0.5, an upright capsule gets half sizes 0.5, 1, 0.5.
            extents = glm::abs(r[s.axis]) * (s.dims.y * 0.5f) + Vec3(s.dims.x);
            break;
    }
    return Bounds{pose.position, extents};
}

void Collider::OnEnable() {
    if (auto* physics = world().GetSystem<PhysicsSystem>()) physics->AddCollider(this);
}

void Collider::OnDisable() {
    if (system_) system_->RemoveCollider(this);
}

}  // namespace vr
