/*
 * Passes the box, sphere and capsule colliders and the rigidbody to the component registry, each
 * under a string equal to its class name.
 */
#include "platform/physics/register_physics.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component_registry.h"

namespace vr {

void RegisterPhysicsComponents() {
    RegisterComponent<BoxCollider>("BoxCollider");
    RegisterComponent<SphereCollider>("SphereCollider");
    RegisterComponent<CapsuleCollider>("CapsuleCollider");
    RegisterComponent<Rigidbody>("Rigidbody");
}

}  // namespace vr
