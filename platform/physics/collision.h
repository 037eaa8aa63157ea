#pragma once
// What a body is told when it starts touching another collider.
#include "platform/core/math.h"

namespace vr {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
    Vec3 point{0, 0, 0};               // deepest contact, world space
    Vec3 normal{0, 0, 0};              // unit, pointing from the other collider toward the receiver
    Vec3 relativeVelocity{0, 0, 0};    // the other's velocity minus the receiver's, just before contact
};

}  // namespace vr
