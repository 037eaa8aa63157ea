// Which colliders touch after a step, and the enter/exit callbacks that follow from it.
#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"

namespace vr::detail {

namespace {
// Bullet keeps contacts a little before real touch; a body counts as touching within this gap.
constexpr float kTouchSlop = 0.005f;

struct Found {
    ColliderRec* a = nullptr;
    ColliderRec* b = nullptr;
    bool trigger = false;
    float distance = 0;
    btVector3 point;
    btVector3 normalOnB;  // from b toward a
};

bool IsDynamic(const ColliderRec& c) {
    return c.owner && !c.owner->kinematic;
}

Vec3 VelocityOf(const ColliderRec& c) {
    return c.owner ? c.owner->velocityBefore : Vec3(0, 0, 0);
}
}  // namespace

ColliderRec* PhysicsWorld::Resolve(const btCollisionObject* obj, int childIndex) const {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kTagCollider) return static_cast<ColliderRec*>(obj->getUserPointer());
    if (obj->getUserIndex() != kTagBody) return nullptr;
    auto* b = static_cast<BodyRec*>(obj->getUserPointer());
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= b->children.size()) return nullptr;
    return b->children[static_cast<size_t>(childIndex)];
}

void PhysicsWorld::TrackContacts(std::vector<ContactEvent>& out) {
    std::map<PairKey, Found> now;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderRec* c0 = Resolve(m->getBody0(), pt.m_index0);
            ColliderRec* c1 = Resolve(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (c0->attached && c0->attached == c1->attached) continue;  // two parts of one body
            if (!c0->attached && !c1->attached) continue;                // nothing moves here
            const bool trigger = c0->trigger || c1->trigger;
            if (!trigger && !IsDynamic(*c0) && !IsDynamic(*c1)) continue;
            const float distance = pt.getDistance();
            if (distance > (trigger ? 0.0f : kTouchSlop)) continue;
            const bool swap = c0->id > c1->id;
            PairKey key = swap ? PairKey{c1->id, c0->id} : PairKey{c0->id, c1->id};
            auto [it, fresh] = now.try_emplace(key);
            Found& f = it->second;
            if (!fresh && distance >= f.distance) continue;  // keep the deepest point
            f.a = swap ? c1 : c0;
            f.b = swap ? c0 : c1;
            f.trigger = trigger;
            f.distance = distance;
            f.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5);
            // Bullet's normal points from body1 toward body0.
            f.normalOnB = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
        }
    }

    auto makeEvent = [](ContactEvent::Kind kind, ColliderRec& a, ColliderRec& b) {
        ContactEvent e;
        e.kind = kind;
        e.a = a.ref;
        e.b = b.ref;
        e.idA = a.id;
        e.idB = b.id;
        e.bodyA = Ref<Rigidbody>(a.attached);
        e.bodyB = Ref<Rigidbody>(b.attached);
        e.velocityA = VelocityOf(a);
        e.velocityB = VelocityOf(b);
        return e;
    };
    for (auto& [key, state] : pairs)
        if (state.trigger && !now.count(key))
            out.push_back(makeEvent(ContactEvent::Kind::TriggerExit, *state.a, *state.b));
    std::map<PairKey, PairState> next;
    for (auto& [key, f] : now) {
        next.emplace(key, PairState{f.a, f.b, f.trigger});
        if (pairs.count(key)) continue;
        auto kind = f.trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionEnter;
        ContactEvent e = makeEvent(kind, *f.a, *f.b);
        e.point = ToVec(f.point);
        e.normalOnB = ToVec(f.normalOnB.normalized());
        out.push_back(e);
    }
    pairs = std::move(next);
}

void PhysicsWorld::DropPairs(uint64_t colliderId) {
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->first.first == colliderId || it->first.second == colliderId)
            it = pairs.erase(it);
        else
            ++it;
    }
}

bool PhysicsWorld::IsRegistered(const Ref<Collider>& c, uint64_t id) const {
    if (!c) return false;
    auto it = colliderIndex.find(c.Get());
    return it != colliderIndex.end() && it->second->id == id;
}

void PhysicsWorld::Deliver(const std::vector<ContactEvent>& events) {
    // Handlers may deactivate, destroy or create anything: every call re-checks what it touches.
    struct Side {
        const Ref<Collider>& self;
        uint64_t selfId;
        const Ref<Rigidbody>& selfBody;
        const Ref<Collider>& other;
        uint64_t otherId;
        const Ref<Rigidbody>& otherBody;
        Vec3 normal;
        Vec3 relativeVelocity;
    };
    for (const ContactEvent& e : events) {
        if (!IsRegistered(e.a, e.idA) || !IsRegistered(e.b, e.idB)) continue;
        const Side sides[2] = {
            {e.a, e.idA, e.bodyA, e.b, e.idB, e.bodyB, e.normalOnB, e.velocityB - e.velocityA},
            {e.b, e.idB, e.bodyB, e.a, e.idA, e.bodyA, -e.normalOnB, e.velocityA - e.velocityB},
        };
        for (const Side& s : sides) {
            if (!IsRegistered(s.self, s.selfId) || !IsRegistered(s.other, s.otherId)) break;
            GameObject* own = s.self->gameObject();
            GameObject* bodyObject = s.selfBody ? s.selfBody->gameObject() : nullptr;
            Ref<GameObject> targets[2] = {Ref<GameObject>(own),
                                          Ref<GameObject>(bodyObject != own ? bodyObject : nullptr)};
            for (const Ref<GameObject>& target : targets) {
                for (size_t i = 0; target && i < target->components().size(); ++i) {
                    if (!IsRegistered(s.self, s.selfId) || !IsRegistered(s.other, s.otherId)) break;
                    Component* c = target->components()[i].get();
                    if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
                    Collider* other = s.other.Get();
                    switch (e.kind) {
                        case ContactEvent::Kind::TriggerEnter:
                            c->OnTriggerEnter(other);
                            break;
                        case ContactEvent::Kind::TriggerExit:
                            c->OnTriggerExit(other);
                            break;
                        case ContactEvent::Kind::CollisionEnter: {
                            Collision col;
                            col.collider = other;
                            col.gameObject = other->gameObject();
                            col.rigidbody = s.otherBody.Get();
                            col.point = e.point;
                            col.normal = s.normal;
                            col.relativeVelocity = s.relativeVelocity;
                            c->OnCollisionEnter(col);
                            break;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace vr::detail
