#include "platform/input/character_motion.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/physics/physics_system.h"

namespace vr {
namespace {

struct Wall {
    Vec2 point;   // on the XZ plane
    Vec2 normal;  // unit, pointing out of the wall
};

Vec2 Flat(Vec3 v) {
    return {v.x, v.z};
}

Vec2 Turn(Vec2 d, float degrees) {
    float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    return {d.x * c - d.y * s, d.x * s + d.y * c};
}

}  // namespace

Vec3 SlideMove(PhysicsSystem* physics, Vec3 feet, Vec3 delta, const CapsuleBody& body) {
    Vec2 move = Flat(delta);
    float distance = glm::length(move);
    if (distance < 1e-6f) return feet;
    if (!physics) return feet + Vec3{move.x, 0, move.y};

    // Walls within reach of the capsule at three heights, probed in a fan around the move.
    const Vec2 dir = move / distance;
    const float reach = body.radius + body.skin + distance;
    const std::array<float, 3> heights{body.stepHeight, body.height * 0.5f,
                                       std::max(body.stepHeight, body.height - body.radius * 0.5f)};
    const std::array<float, 5> fan{0, 45, -45, 90, -90};
    std::array<Wall, heights.size() * fan.size()> walls;
    size_t count = 0;
    for (float h : heights) {
        for (float angle : fan) {
            Vec2 d = Turn(dir, angle);
            RaycastHit hit;
            if (!physics->Raycast(feet + Vec3{0, h, 0}, Vec3{d.x, 0, d.y}, hit, reach, body.mask)) continue;
            Vec2 n = Flat(hit.normal);
            float len = glm::length(n);
            if (len < 0.3f) continue;  // a floor or ceiling, not a wall
            walls[count++] = {Flat(hit.point), n / len};
        }
    }

    // Keep the axis at least radius + skin in front of every wall; a few passes settle corners.
    Vec2 target = Flat(feet) + move;
    const float keep = body.radius + body.skin;
    for (int pass = 0; pass < 4; ++pass) {
        bool moved = false;
        for (size_t i = 0; i < count; ++i) {
            float gap = glm::dot(target - walls[i].point, walls[i].normal);
            if (gap < keep - 1e-5f) {
                target += walls[i].normal * (keep - gap);
                moved = true;
            }
        }
        if (!moved) break;
    }
    // Pushing out of walls must never carry the body further than it asked to go.
    Vec2 step = target - Flat(feet);
    float stepLen = glm::length(step);
    if (stepLen > distance && stepLen > 0) step *= distance / stepLen;
    return {feet.x + step.x, feet.y, feet.z + step.y};
}

float GroundBelow(PhysicsSystem* physics, Vec3 feet, const CapsuleBody& body, float fallback) {
    if (!physics) return fallback;
    RaycastHit hit;
    Vec3 origin = feet + Vec3{0, body.stepHeight, 0};
    // Probed every frame, mostly from where the feet stood: what moved under a standing body since
    // the last physics step shows at the next one.
    if (physics->RaycastRecent(origin, Vec3{0, -1, 0}, hit, body.stepHeight + 50.0f, body.mask))
        return std::max(hit.point.y, fallback);
    return fallback;
}

}  // namespace vr
