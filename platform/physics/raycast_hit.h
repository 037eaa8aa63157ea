#pragma once
// Ray cast results and filters.
#include <cstdint>
#include <limits>

#include "platform/core/math.h"

namespace vr {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;    // the collider's body, if any
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
};

enum class QueryTriggers { Ignore, Collide };

inline constexpr uint32_t kAllLayers = ~0u;
// Everything but layer 2 ("Ignore Raycast").
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace vr
