// Ray casts against the colliders as they stand now.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"

namespace vr {

namespace {

// Bullet needs an end point; nothing in a scene is this far away.
constexpr float kLongestRay = 10000.0f;

struct Candidate {
    detail::ColliderRec* collider;
    float fraction;
    btVector3 normal;
};

// Gathers every acceptable hit; Bullet is told never to shorten the ray, so all of them come in.
class CollectHits : public btCollisionWorld::RayResultCallback {
public:
    CollectHits(const detail::PhysicsWorld& w, uint32_t mask, QueryTriggers triggers)
        : world_(w), mask_(mask), triggers_(triggers) {}

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        detail::ColliderRec* c = world_.Resolve(r.m_collisionObject, child);
        if (!c) return m_closestHitFraction;
        if (c->trigger && triggers_ == QueryTriggers::Ignore) return m_closestHitFraction;
        if (!(mask_ & LayerMask::Bit(c->collider->gameObject()->layer))) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({c, static_cast<float>(r.m_hitFraction), n});
        m_collisionObject = r.m_collisionObject;  // makes hasHit() true
        return m_closestHitFraction;
    }

    std::vector<Candidate> hits;

private:
    const detail::PhysicsWorld& world_;
    uint32_t mask_;
    QueryTriggers triggers_;
};

}  // namespace

std::vector<RaycastHit> PhysicsSystem::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                  uint32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0) || !std::isfinite(len)) return out;
    SyncTransforms();
    Vec3 dir = direction / len;
    float length = std::min(maxDistance, kLongestRay);
    btVector3 from = detail::ToBt(origin), to = detail::ToBt(origin + dir * length);
    CollectHits cb(*impl_, layerMask, triggers);
    impl_->world.rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](const Candidate& a, const Candidate& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id < b.collider->id;
    });
    for (const Candidate& c : cb.hits) {
        // A ray that starts inside a collider does not see it (Bullet reports it at distance 0).
        if (c.fraction <= 0) continue;
        RaycastHit h;
        h.collider = c.collider->collider;
        h.gameObject = h.collider->gameObject();
        h.rigidbody = c.collider->attached;
        h.distance = c.fraction * length;
        h.point = origin + dir * h.distance;
        h.normal = glm::normalize(detail::ToVec(c.normal));
        out.push_back(h);
    }
    return out;
}

bool PhysicsSystem::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                            uint32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> all = RaycastAll(origin, direction, maxDistance, layerMask, triggers);
    if (all.empty()) return false;
    hit = all.front();
    return true;
}

}  // namespace vr
