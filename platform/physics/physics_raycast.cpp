// Ray casts against the colliders as they stand now.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/game_object.h"
#include "platform/core/same_bits.h"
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

// Gathers every acceptable hit. For the nearest hit alone, the ray is cut just past the nearest one
// so far, which spares Bullet the exact tests of everything behind it; the slack keeps hits at the
// same distance in, so ties still go to the lower id.
class CollectHits : public btCollisionWorld::RayResultCallback {
public:
    CollectHits(const detail::PhysicsWorld& w, uint32_t mask, QueryTriggers triggers, bool nearestOnly)
        : world_(w), mask_(mask), triggers_(triggers), nearestOnly_(nearestOnly) {}

    // Judged by layer and kind before any exact test: a body is tested when one of its parts could
    // be hit (which one it was is told once a part is hit).
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!RayResultCallback::needsCollision(proxy)) return false;
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!obj) return true;
        if (obj->getUserIndex() == detail::kTagCollider)
            return Accepts(static_cast<const detail::ColliderRec*>(obj->getUserPointer()));
        if (obj->getUserIndex() != detail::kTagBody) return true;
        for (const detail::ColliderRec* c :
             static_cast<const detail::BodyRec*>(obj->getUserPointer())->children)
            if (c && Accepts(c)) return true;
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        detail::ColliderRec* c = world_.Resolve(r.m_collisionObject, child);
        if (!c || !Accepts(c)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const float fraction = static_cast<float>(r.m_hitFraction);
        hits.push_back({c, fraction, n});
        m_collisionObject = r.m_collisionObject;  // makes hasHit() true
        // A hit at 0 is inside its collider and skipped later: it must not hide what lies beyond.
        if (nearestOnly_ && fraction > 0)
            m_closestHitFraction = std::min<btScalar>(m_closestHitFraction, fraction * (1 + 1e-4f) + 1e-6f);
        return m_closestHitFraction;
    }

    std::vector<Candidate> hits;

private:
    bool Accepts(const detail::ColliderRec* c) const {
        if (c->trigger && triggers_ == QueryTriggers::Ignore) return false;
        return (mask_ & LayerMask::Bit(c->collider->gameObject()->layer)) != 0;
    }

    const detail::PhysicsWorld& world_;
    uint32_t mask_;
    QueryTriggers triggers_;
    bool nearestOnly_;
};

bool Before(const Candidate& a, const Candidate& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id < b.collider->id;
}

}  // namespace

namespace {

struct Cast {
    Vec3 dir{0, 0, 0};
    float length = 0;
};

bool MakeCast(Vec3 direction, float maxDistance, Cast& out) {
    float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0) || !std::isfinite(len)) return false;
    out.dir = direction / len;
    out.length = std::min(maxDistance, kLongestRay);
    return true;
}

RaycastHit ToHit(const Candidate& c, Vec3 origin, const Cast& cast) {
    RaycastHit h;
    h.collider = c.collider->collider;
    h.gameObject = h.collider->gameObject();
    h.rigidbody = c.collider->attached;
    h.distance = c.fraction * cast.length;
    h.point = origin + cast.dir * h.distance;
    h.normal = glm::normalize(detail::ToVec(c.normal));
    return h;
}

// Whether the segment from `from` along `dir` for `length` metres passes through the box.
bool Crosses(const detail::MovedBoxes::Box& box, Vec3 from, Vec3 dir, float length) {
    float near = 0, far = length;
    for (int i = 0; i < 3; ++i) {
        const float lo = box.min[i], hi = box.max[i];
        if (dir[i] == 0) {
            if (from[i] < lo || from[i] > hi) return false;
            continue;
        }
        float t0 = (lo - from[i]) / dir[i], t1 = (hi - from[i]) / dir[i];
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) return false;
    }
    return true;
}

// The remembered cast of exactly this ray, if nothing it could see has changed since: every object
// that moved since then stayed off the ray before and after, and nothing else changed at all.
detail::RayMemo* Recall(detail::PhysicsWorld& w, Vec3 origin, Vec3 direction, float maxDistance,
                        uint32_t mask, QueryTriggers triggers, const Cast& cast) {
    const detail::MovedBoxes& moved = w.moved;
    for (detail::RayMemo& m : w.memos) {
        if (m.epoch != moved.epoch || m.mask != mask || m.triggers != triggers ||
            !SameBits(m.maxDistance, maxDistance) || !SameBits(m.origin, origin) ||
            !SameBits(m.direction, direction) || m.seen < moved.base)
            continue;
        for (uint64_t i = m.seen; i < moved.End(); ++i) {
            const detail::MovedBoxes::Box& box = moved.boxes[i - moved.base];
            if ((box.layers & mask) && Crosses(box, origin, cast.dir, cast.length)) {
                m.epoch = 0;
                return nullptr;
            }
        }
        m.seen = moved.End();
        m.used = ++w.memoClock;
        return &m;
    }
    return nullptr;
}

void Remember(detail::PhysicsWorld& w, Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask,
              QueryTriggers triggers, const RaycastHit* hit) {
    detail::RayMemo* slot = &w.memos[0];
    for (detail::RayMemo& m : w.memos)
        if (m.used < slot->used) slot = &m;
    slot->origin = origin;
    slot->direction = direction;
    slot->maxDistance = maxDistance;
    slot->mask = mask;
    slot->triggers = triggers;
    slot->epoch = w.moved.epoch;
    slot->seen = w.moved.End();
    slot->used = ++w.memoClock;
    slot->found = hit != nullptr;
    slot->hit = hit ? *hit : RaycastHit{};
}

}  // namespace

std::vector<RaycastHit> PhysicsSystem::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                  uint32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    Cast cast;
    if (!MakeCast(direction, maxDistance, cast)) return out;
    SyncFor(layerMask);
    btVector3 from = detail::ToBt(origin), to = detail::ToBt(origin + cast.dir * cast.length);
    CollectHits cb(*impl_, layerMask, triggers, false);
    impl_->world.rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(), Before);
    for (const Candidate& c : cb.hits) {
        // A ray that starts inside a collider does not see it (Bullet reports it at distance 0).
        if (c.fraction <= 0) continue;
        out.push_back(ToHit(c, origin, cast));
    }
    return out;
}

bool PhysicsSystem::RaycastRecent(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                                  uint32_t layerMask, QueryTriggers triggers) {
    return Nearest(origin, direction, hit, maxDistance, layerMask, triggers, true);
}

bool PhysicsSystem::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                            uint32_t layerMask, QueryTriggers triggers) {
    return Nearest(origin, direction, hit, maxDistance, layerMask, triggers, false);
}

bool PhysicsSystem::Nearest(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                            uint32_t layerMask, QueryTriggers triggers, bool asOfLastStep) {
    Cast cast;
    if (!MakeCast(direction, maxDistance, cast)) return false;
    // The same ray as a recent cast, through a world that did not change along it.
    auto recalled = [&] {
        const detail::RayMemo* m = Recall(*impl_, origin, direction, maxDistance, layerMask, triggers, cast);
        if (m && m->found) hit = m->hit;
        return m;
    };
    // Anything added, removed or switched since has bumped the log's epoch and so misses here.
    if (asOfLastStep && adopted_ && !impl_->unsynced && clock_ && clock_->frameCount <= syncedFrame_ + 1)
        if (const detail::RayMemo* m = recalled()) return m->found;
    SyncFor(layerMask);
    if (const detail::RayMemo* m = recalled()) return m->found;
    btVector3 from = detail::ToBt(origin), to = detail::ToBt(origin + cast.dir * cast.length);
    CollectHits cb(*impl_, layerMask, triggers, true);
    impl_->world.rayTest(from, to, cb);
    const Candidate* best = nullptr;
    for (const Candidate& c : cb.hits)
        if (c.fraction > 0 && (!best || Before(c, *best))) best = &c;
    if (!best) {
        Remember(*impl_, origin, direction, maxDistance, layerMask, triggers, nullptr);
        return false;
    }
    hit = ToHit(*best, origin, cast);
    Remember(*impl_, origin, direction, maxDistance, layerMask, triggers, &hit);
    return true;
}

}  // namespace vr
