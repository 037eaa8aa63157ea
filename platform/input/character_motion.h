#pragma once
// Moving an upright capsule through static colliders without a simulated body: probe rays from the
// capsule's axis find nearby walls, and the move is clipped against each wall's plane so the body
// slides along it instead of passing through.
#include <cstdint>

#include "platform/core/math.h"

namespace vr {

class PhysicsSystem;

struct CapsuleBody {
    float radius = 0.3f;
    float height = 1.8f;
    float stepHeight = 0.3f;  // obstacles lower than this are stepped over
    float skin = 0.02f;       // gap kept to walls so rays never start inside them
    uint32_t mask = ~0u;      // layers that block
};

// Where the feet end up after trying to move horizontally by `delta` (its y is ignored).
Vec3 SlideMove(PhysicsSystem* physics, Vec3 feet, Vec3 delta, const CapsuleBody& body);

// Height of the ground under the feet: the highest surface below step height, or `fallback`
// when nothing is there (the street level).
float GroundBelow(PhysicsSystem* physics, Vec3 feet, const CapsuleBody& body, float fallback);

}  // namespace vr
