// Which colliders touch after a step, and the enter/exit callbacks that follow from it.
#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics_world.h"

namespace vr::detail {

namespace {
// Bullet keeps contacts a little before real touch; a body counts as touching within this gap.
constexpr float kTouchSlop = 0.005f;

// The deepest touch found for one pair of colliders in this step; `a` is the one with the lower
// id.
struct Found {
    ColliderRec* a = nullptr;
    ColliderRec* b = nullptr;
    bool trigger = false;
    float distance = 0;
    btVector3 point;
    btVector3 normalOnB;  // from b toward a
};

// A collider without a body counts as static, and a kinematic body is not dynamic either.
bool IsDynamic(const ColliderRec& c) {
    return c.owner && !c.owner->kinematic;
}

Vec3 VelocityOf(const ColliderRec& c) {
    return c.owner ? c.owner->velocityBefore : Vec3(0, 0, 0);
}

// Each convex part of an object's shape in the world, with its child index (-1 for a lone shape).
template <typename Fn>
void ForEachPart(const btCollisionObject& o, Fn&& fn) {
    const btCollisionShape* shape = o.getCollisionShape();
    if (!shape) return;
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const btCollisionShape* child = compound->getChildShape(i);
            // Parts that are not convex are skipped, because the overlap test takes convex shapes
            // alone. The child index goes along so that Resolve can later find the collider behind
            // the part.
            if (child->isConvex())
                fn(*static_cast<const btConvexShape*>(child),
                   o.getWorldTransform() * compound->getChildTransform(i), i);
        }
    } else if (shape->isConvex()) {
        fn(*static_cast<const btConvexShape*>(shape), o.getWorldTransform(), -1);
    }
}

// Whether any contact point the box-box detector finds is a touch.
struct AnyTouch : btDiscreteCollisionDetectorInterface::Result {
    bool touching = false;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar distance) override {
        touching = touching || distance <= 0;
    }
};

// Whether two convex shapes overlap or touch, as Bullet's own algorithms would find it. Two boxes
// go to its box-box detector, which keeps their corners sharp. Otherwise GJK works on the cores (a
// capsule's segment, a box shrunk by its margin) and the margins make up the rest of the distance;
// only when the cores themselves meet, or GJK cannot tell, does it take the penetration solver.
bool Overlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    if (a.getShapeType() == BOX_SHAPE_PROXYTYPE && b.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        btBoxBoxDetector detector(static_cast<const btBoxShape*>(&a), static_cast<const btBoxShape*>(&b));
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_transformA = ta;
        input.m_transformB = tb;
        AnyTouch result;
        detector.getClosestPoints(input, result, nullptr);
        return result.touching;
    }
    btGjkEpaSolver2::sResults r;
    const btVector3 guess = tb.getOrigin() - ta.getOrigin();
    // Distance succeeds when the cores are apart. With margins 0.5 and 0.04, cores 0.52 apart
    // count as touching, since 0.52 is within 0.54.
    if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, r))
        return r.distance <= a.getMargin() + b.getMargin();
    if (r.status == btGjkEpaSolver2::sResults::Penetrating) return true;
    return btGjkEpaSolver2::Penetration(&a, ta, &b, tb, guess, r);
}

// A cheap test ahead of Overlap: shapes whose world-aligned boxes are apart cannot touch, so the
// exact test is spared.
bool BoxesMeet(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    btVector3 minA, maxA, minB, maxB;
    a.getAabb(ta, minA, maxA);
    b.getAabb(tb, minB, maxB);
    return TestAabbAgainstAabb2(minA, maxA, minB, maxB);
}
}  // namespace

// Sorts the pairs whose bounds overlap. Two solid objects take Bullet's normal path, which makes
// the contact manifolds TrackContacts reads; a pair with an object that gives no contact response
// is recorded in triggerTouches instead.
void PhysicsWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->hasContactResponse() && b->hasContactResponse()) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    PhysicsWorld& w = *static_cast<EventDispatcher&>(dispatcher).owner;
    // Bullet declines to test some pairs, such as two inactive objects. Their touches from the
    // last step are carried over, or a sleeping body inside a trigger would appear to leave it.
    if (dispatcher.needsCollision(a, b))
        w.FindTriggerTouches(*a, *b);
    else
        w.KeepTouches(*a, *b);
}

// Must run once before each collision pass: KeepTouches reads the previous step's list while the
// new one fills. A second call in a row would empty both lists.
void PhysicsWorld::BeginTouches() {
    lastTouches.swap(triggerTouches);
    triggerTouches.clear();
}

void PhysicsWorld::KeepTouches(const btCollisionObject& a, const btCollisionObject& b) {
    // The pair may come in the other order this time, so both are compared. Compound objects can
    // have several touches, one per pair of parts, and each is copied.
    for (const TriggerTouch& t : lastTouches)
        if ((t.a == &a && t.b == &b) || (t.a == &b && t.b == &a)) triggerTouches.push_back(t);
}

void PhysicsWorld::FindTriggerTouches(const btCollisionObject& a, const btCollisionObject& b) {
    ForEachPart(a, [&](const btConvexShape& sa, const btTransform& ta, int ia) {
        ForEachPart(b, [&](const btConvexShape& sb, const btTransform& tb, int ib) {
            if (!BoxesMeet(sa, ta, sb, tb) || !Overlap(sa, ta, sb, tb)) return;
            // The point is midway between the two parts' origins, not a real contact point.
            triggerTouches.push_back({&a, ia, &b, ib, (ta.getOrigin() + tb.getOrigin()) * btScalar(0.5)});
        });
    });
}

// Finds the collider behind a Bullet object. The user index tells what the user pointer holds, so
// it is checked before the cast. A body's children must keep the order of its compound's child
// shapes, as one index serves both; -1 on a body gives nullptr.
ColliderRec* PhysicsWorld::Resolve(const btCollisionObject* obj, int childIndex) const {
    if (!obj) return nullptr;
    if (obj->getUserIndex() == kTagCollider) return static_cast<ColliderRec*>(obj->getUserPointer());
    if (obj->getUserIndex() != kTagBody) return nullptr;
    auto* b = static_cast<BodyRec*>(obj->getUserPointer());
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= b->children.size()) return nullptr;
    return b->children[static_cast<size_t>(childIndex)];
}

uint32_t PhysicsWorld::LayersOf(const btCollisionObject& o) const {
    // A collider not yet synced has no layer to go by: it counts for every ray.
    auto bit = [](const ColliderRec& c) { return c.layer < 0 ? ~0u : LayerMask::Bit(c.layer); };
    if (o.getUserIndex() == kTagCollider) return bit(*static_cast<const ColliderRec*>(o.getUserPointer()));
    if (o.getUserIndex() != kTagBody) return ~0u;
    // A body answers for all its parts: with parts on layers 0 and 5 the result is 1 | 32 = 33.
    uint32_t layers = 0;
    for (const ColliderRec* c : static_cast<const BodyRec*>(o.getUserPointer())->children)
        if (c) layers |= bit(*c);
    return layers;
}

// Touches hold raw object pointers, so both lists must be purged before an object goes away; an
// entry left in lastTouches could be brought back by KeepTouches.
void PhysicsWorld::ForgetTouches(const btCollisionObject* o) {
    auto of = [o](const TriggerTouch& t) { return t.a == o || t.b == o; };
    std::erase_if(triggerTouches, of);
    std::erase_if(lastTouches, of);
}

// Gathers this step's touches by collider pair and compares them with `pairs` from the step
// before: a new pair gives an enter event, a vanished trigger pair an exit, and a solid pair that
// parts gives nothing. Events are only appended to `out`; Deliver calls the handlers.
void PhysicsWorld::TrackContacts(std::vector<ContactEvent>& out) {
    std::map<PairKey, Found> now;
    auto touch = [&now](ColliderRec* c0, ColliderRec* c1, float distance, const btVector3& point,
                        const btVector3& normalOnB) {
        if (!c0 || !c1 || c0 == c1) return;
        if (c0->attached && c0->attached == c1->attached) return;  // two parts of one body
        if (!c0->attached && !c1->attached) return;                // nothing moves here
        const bool trigger = c0->trigger || c1->trigger;
        // Solid contacts need at least one dynamic body; a trigger also reports kinematic ones.
        if (!trigger && !IsDynamic(*c0) && !IsDynamic(*c1)) return;
        // A solid pair 0.003 apart still counts as touching and one 0.006 apart does not; a
        // trigger gets no such slack.
        if (distance > (trigger ? 0.0f : kTouchSlop)) return;
        // The lower id goes first whichever way Bullet reports the pair: ids 7 and 3 become key
        // {3, 7}, with the normal flipped to match.
        const bool swap = c0->id > c1->id;
        PairKey key = swap ? PairKey{c1->id, c0->id} : PairKey{c0->id, c1->id};
        // The insertion comes after the checks above, because a pair rejected later would leave an
        // entry with null colliders in `now`.
        auto [it, fresh] = now.try_emplace(key);
        Found& f = it->second;
        // Deeper means more negative: -0.02 replaces -0.01, and an equal distance keeps the first
        // point.
        if (!fresh && distance >= f.distance) return;  // keep the deepest point
        f.a = swap ? c1 : c0;
        f.b = swap ? c0 : c1;
        f.trigger = trigger;
        f.distance = distance;
        f.point = point;
        // Bullet's normal points from body1 toward body0.
        f.normalOnB = swap ? -normalOnB : normalOnB;
    };
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            touch(Resolve(m->getBody0(), pt.m_index0), Resolve(m->getBody1(), pt.m_index1), pt.getDistance(),
                  (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5), pt.m_normalWorldOnB);
        }
    }
    // A trigger's overlap has no depth or normal; up stands in for the normal.
    for (const TriggerTouch& t : triggerTouches)
        touch(Resolve(t.a, t.indexA), Resolve(t.b, t.indexB), 0.0f, t.point, btVector3(0, 1, 0));

    // Handlers run later and may remove colliders, so the event carries references, ids and copied
    // velocities instead of records. An exit keeps the default point and normal.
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
    // These records are raw pointers from an earlier step, so DropPairs must have run for a
    // collider whose record is gone.
    for (auto& [key, state] : pairs)
        if (state.trigger && !now.count(key))
            out.push_back(makeEvent(ContactEvent::Kind::TriggerExit, *state.a, *state.b));
    std::map<PairKey, PairState> next;
    for (auto& [key, f] : now) {
        next.emplace(key, PairState{f.a, f.b, f.trigger});
        // A pair that was already touching stays in `next` but raises no second enter.
        if (pairs.count(key)) continue;
        auto kind = f.trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionEnter;
        ContactEvent e = makeEvent(kind, *f.a, *f.b);
        e.point = ToVec(f.point);
        e.normalOnB = ToVec(f.normalOnB.normalized());
        out.push_back(e);
    }
    // Replaced last, since both loops above compare against the old pairs.
    pairs = std::move(next);
}

// The id can be either half of a key, so the whole map is scanned. No exit event is raised for the
// dropped pairs.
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
    // The id must match too, so an event does not reach a collider that has since been registered
    // under a different id.
    return it != colliderIndex.end() && it->second->id == id;
}

// Tells both colliders of each event. On either side the components of the collider's own object
// are called first, then those of its body's object if that is another one.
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
        // Each side sees the event from its own place. If a moves at 3 along an axis and b is
        // still, a is told -3 and b +3; normalOnB already points toward a, so it is negated for b.
        const Side sides[2] = {
            {e.a, e.idA, e.bodyA, e.b, e.idB, e.bodyB, e.normalOnB, e.velocityB - e.velocityA},
            {e.b, e.idB, e.bodyB, e.a, e.idA, e.bodyA, -e.normalOnB, e.velocityA - e.velocityB},
        };
        for (const Side& s : sides) {
            // If a handler on the first side removed either collider, the second side is not told.
            if (!IsRegistered(s.self, s.selfId) || !IsRegistered(s.other, s.otherId)) break;
            GameObject* own = s.self->gameObject();
            GameObject* bodyObject = s.selfBody ? s.selfBody->gameObject() : nullptr;
            // When the body sits on the collider's own object the second target stays null, so its
            // components are not called twice.
            Ref<GameObject> targets[2] = {Ref<GameObject>(own),
                                          Ref<GameObject>(bodyObject != own ? bodyObject : nullptr)};
            for (const Ref<GameObject>& target : targets) {
                // The reference and the size are read again on each turn, because a handler may
                // destroy the object or change its component list, which would break an iterator.
                for (size_t i = 0; target && i < target->components().size(); ++i) {
                    // Leaves just this target's loop; the next target makes the same check before
                    // its first call.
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
