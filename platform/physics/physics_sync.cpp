// Keeping Bullet in step with the components: shapes, body settings and poses.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/game_object.h"
#include "platform/core/same_bits.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics_world.h"

namespace vr::detail {

namespace {

constexpr float kPoseEpsilon = 1e-5f;

bool Near(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kPoseEpsilon * kPoseEpsilon) return false;
    for (int r = 0; r < 3; ++r)
        if ((a.getBasis()[r] - b.getBasis()[r]).length2() > kPoseEpsilon * kPoseEpsilon) return false;
    return true;
}

bool Near(const Pose& a, const Pose& b) {
    // q and -q are the same turn.
    Vec4 qa{a.rotation.x, a.rotation.y, a.rotation.z, a.rotation.w};
    Vec4 qb{b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w};
    return glm::length(a.position - b.position) <= kPoseEpsilon &&
           std::min(glm::length(qa - qb), glm::length(qa + qb)) <= kPoseEpsilon;
}

// Our drag slows like v / (1 + drag * dt) per step; Bullet's damping multiplies by (1 - d)^dt.
float Damping(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

bool FreezesPosition(RigidbodyConstraints c) {
    return c == RigidbodyConstraints::FreezePosition || c == RigidbodyConstraints::FreezeAll;
}
bool FreezesRotation(RigidbodyConstraints c) {
    return c == RigidbodyConstraints::FreezeRotation || c == RigidbodyConstraints::FreezeAll;
}

bool SameDesc(const ShapeSpec& a, const ShapeSpec& b) {
    return a.kind == b.kind && a.axis == b.axis && SameBits(a.size, b.size) && SameBits(a.radius, b.radius) &&
           SameBits(a.height, b.height);
}

}  // namespace

bool PoseChain::Matches(const Transform* t) const {
    size_t i = 0;
    for (; t; t = t->parent(), ++i) {
        if (i == links_.size()) return false;
        const Link& l = links_[i];
        if (l.transform != t || !SameBits(l.position, t->localPosition) ||
            !SameBits(l.rotation, t->localRotation) || !SameBits(l.scale, t->localScale))
            return false;
    }
    return i == links_.size();
}

bool PoseChain::SameLinks(const Transform* t) const {
    size_t i = 0;
    for (; t; t = t->parent(), ++i)
        if (i == links_.size() || links_[i].transform != t) return false;
    return i == links_.size();
}

void PoseChain::Capture(const Transform* t) {
    links_.clear();
    for (; t; t = t->parent()) links_.push_back({t, t->localPosition, t->localRotation, t->localScale});
}

void MovedBoxes::Add(const btCollisionObject& o, uint32_t layers) {
    const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    if (!proxy) return;
    // A long-kept log costs every remembered ray a longer check; starting over costs one cast each.
    if (boxes.size() >= 4096) {
        base += boxes.size();
        boxes.clear();
        Bump();
    }
    boxes.push_back({proxy->m_aabbMin, proxy->m_aabbMax, layers});
}

void PhysicsWorld::RemoveFromWorld(BodyRec& b) {
    if (!b.inWorld) return;
    moved.Bump();
    world.removeRigidBody(b.body.get());
    ForgetTouches(b.body.get());
    b.inWorld = false;
}

void PhysicsWorld::RemoveFromWorld(ColliderRec& c) {
    if (c.object) {
        moved.Bump();
        world.removeCollisionObject(c.object.get());
        ForgetTouches(c.object.get());
    }
    c.object.reset();
    c.shape.reset();
    c.group = 0;
}

static BodyRec* FindBody(const std::unordered_map<const Rigidbody*, BodyRec*>& index, const Collider& c) {
    for (const Transform* t = c.transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject()->GetComponents<Rigidbody>())
            if (auto it = index.find(rb); it != index.end()) return it->second;
    return nullptr;
}

// A loose collider sleeps, as Bullet's own static bodies do: the step then neither recomputes its
// box nor pairs it with a sleeping body. It wakes for the step after it moved or was made, so
// what it now touches is found as before.
static void Rest(btCollisionObject& o, bool awake) {
    const int state = awake ? ACTIVE_TAG : ISLAND_SLEEPING;
    if (o.getActivationState() != state) o.forceActivationState(state);
}

static void SyncStandalone(PhysicsWorld& w, ColliderRec& c) {
    btDiscreteDynamicsWorld& world = w.world;
    const Collider& col = *c.collider;
    int group = c.attached ? kBodyGroup : kStaticGroup;
    // Nothing it depends on has moved: Bullet already holds this pose and box.
    if (c.unchanged && c.object && group == c.group) {
        Rest(*c.object, false);
        return;
    }
    ScaledShape dims = ScaleShape(col.ShapeDesc(), col.transform()->lossyScale());
    btTransform pose = ShapePose(col).ToBt();
    if (c.object && dims.Near(c.dims) && group == c.group) {
        w.LogMove(*c.object);
        c.object->setWorldTransform(pose);
        world.updateSingleAabb(c.object.get());
        w.LogMove(*c.object);
        Rest(*c.object, true);
        return;
    }
    if (c.object) {
        world.removeCollisionObject(c.object.get());
        w.ForgetTouches(c.object.get());
    }
    w.moved.Bump();
    c.object = std::make_unique<btCollisionObject>();
    c.shape = MakeShape(dims);
    c.dims = dims;
    c.group = group;
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserIndex(kTagCollider);
    c.object->setUserPointer(&c);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    c.object->setWorldTransform(pose);
    world.addCollisionObject(c.object.get(), group,
                             group == kStaticGroup ? (kEverything ^ kStaticGroup) : kEverything);
    Rest(*c.object, true);
}

void PhysicsWorld::Configure(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const bool kinematic = rb.isKinematic;
    if (b.inWorld && kinematic != b.kinematic) RemoveFromWorld(b);
    const bool wasKinematic = b.kinematic;
    b.kinematic = kinematic;
    if (kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));  // also marks it static, as Bullet's kinematic bodies are
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (!wasKinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
    } else {
        btScalar mass = std::max(rb.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
    }
    const bool freezePos = FreezesPosition(rb.constraints), freezeRot = FreezesRotation(rb.constraints);
    body.setLinearFactor(freezePos ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
    body.setAngularFactor(freezeRot ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
    if (freezePos) body.setLinearVelocity(btVector3(0, 0, 0));
    if (freezeRot) body.setAngularVelocity(btVector3(0, 0, 0));
    if (rb.useGravity && !kinematic) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.setDamping(Damping(rb.drag, dt), Damping(rb.angularDrag, dt));
    if (!b.inWorld) {
        world.addRigidBody(&body, kBodyGroup, b.mask);
        b.inWorld = true;
        moved.Bump();
        // Kinematic bodies are moved from outside: awake whenever they move, to wake what they touch.
        if (kinematic) {
            body.forceActivationState(DISABLE_DEACTIVATION);
            b.movedForStep = true;
        } else {
            body.forceActivationState(ACTIVE_TAG);
            body.activate(true);
        }
    }
}

static void Rebuild(MovedBoxes& moved, BodyRec& b, const std::vector<ChildKey>& keys) {
    moved.Bump();
    auto compound = std::make_unique<btCompoundShape>();
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    for (const ChildKey& k : keys) {
        shapes.push_back(MakeShape(k.dims));
        compound->addChildShape(k.local, shapes.back().get());
    }
    b.children = b.wanted;
    b.keys = keys;
    b.body->setCollisionShape(b.children.empty() ? b.placeholder.get()
                                                 : static_cast<btCollisionShape*>(compound.get()));
    // The old shapes go only once the body no longer points at them.
    b.compound = std::move(compound);
    b.childShapes = std::move(shapes);
    b.mask = b.children.empty() ? 0 : kEverything;  // a body without colliders touches nothing
    b.structureDirty = false;
}

static BodySettings SettingsOf(const Rigidbody& rb, Vec3 gravity) {
    BodySettings s;
    s.mass = rb.mass;
    s.drag = rb.drag;
    s.angularDrag = rb.angularDrag;
    s.useGravity = rb.useGravity;
    s.isKinematic = rb.isKinematic;
    s.constraints = rb.constraints;
    s.gravity = gravity;
    return s;
}

static void SyncBody(PhysicsWorld& w, BodyRec& b, bool stepNext) {
    const Transform* t = b.rb->transform();
    // Neither the body nor any of its colliders moved: the compound is as it was. Each part's chain
    // runs through the body's transform and was taken at the same sync as the body's own, so
    // unmoved parts already say the body has not moved either.
    bool same = !b.structureDirty && b.wanted == b.children && b.wanted.size() == b.keys.size();
    bool still = b.synced && same;
    for (size_t i = 0; still && i < b.wanted.size(); ++i) still = b.wanted[i]->unchanged;
    if (still && b.wanted.empty()) still = b.chain.Matches(t);
    const BodySettings settings = SettingsOf(*b.rb, w.gravity);
    // Unmoved and unchanged: Bullet already holds this body as it should be. A frozen body still
    // goes through Configure, which keeps zeroing what velocity the game may have given it.
    if (still && same && b.inWorld && b.configured && settings == b.settings &&
        settings.constraints == RigidbodyConstraints::None)
        return;
    Pose pose = TransformPose(*b.rb);
    btTransform bodyPose = pose.ToBt();
    // A part on the body's own object is fixed to it: while its shape, centre and scale stay, so
    // does its place in the compound, however far the body moved.
    bool partsStay = same && !still;
    for (size_t i = 0; partsStay && i < b.wanted.size(); ++i) {
        const ColliderRec& c = *b.wanted[i];
        const ChildKey& k = b.keys[i];
        if (c.unchanged) continue;
        partsStay = c.shapeSame && k.on == t && c.collider->transform() == t;
        if (partsStay) {
            const Vec3 scale = t->lossyScale();
            partsStay = SameBits(k.scale, scale);
        }
    }
    if (!(still && same) && !partsStay) {
        btTransform inverse = bodyPose.inverse();
        std::vector<ChildKey>& keys = b.scratchKeys;
        keys.clear();
        for (ColliderRec* c : b.wanted) {
            const Collider& col = *c->collider;
            const Vec3 scale = col.transform()->lossyScale();
            keys.push_back({ScaleShape(col.ShapeDesc(), scale), inverse * ShapePose(col).ToBt(), scale,
                            col.transform()});
        }
        same = same && keys.size() == b.keys.size();
        for (size_t i = 0; same && i < keys.size(); ++i)
            same = keys[i].dims.Near(b.keys[i].dims) && Near(keys[i].local, b.keys[i].local);
        if (!same) {
            w.RemoveFromWorld(b);  // re-added by Configure, so the broadphase sees the new shape
            Rebuild(w.moved, b, keys);
        }
    }
    const bool wasKinematic = b.kinematic;
    // A kinematic body keeps what Configure gave it while its settings stay: moving it is enough.
    const bool configured = b.configured && b.inWorld && b.kinematic && settings == b.settings &&
                            settings.constraints == RigidbodyConstraints::None;
    if (!configured) w.Configure(b);
    b.settings = settings;
    b.configured = true;
    btRigidBody& body = *b.body;
    b.chain.Capture(t);
    if (still && same && b.kinematic && wasKinematic && b.inWorld) {
        // A kinematic body that has not moved already stands where it was put last time.
        b.syncedPose = pose;
        return;
    }
    if (b.inWorld) w.LogMove(body);
    if (!b.synced || (!b.kinematic && !Near(pose, b.syncedPose))) {
        // First placement, or the game moved a dynamic body by hand: jump there.
        body.setWorldTransform(bodyPose);
        body.setInterpolationWorldTransform(bodyPose);
        if (!b.kinematic) body.activate(true);
    } else if (b.kinematic) {
        // Bullet derives the kinematic velocity from the previous pose during the step.
        body.setWorldTransform(bodyPose);
    }
    if (b.kinematic) {
        b.movedForStep = true;
        if (body.getActivationState() != DISABLE_DEACTIVATION)
            body.forceActivationState(DISABLE_DEACTIVATION);
    }
    b.syncedPose = pose;
    b.synced = true;
    if (b.inWorld) {
        if (stepNext && b.kinematic && body.isActive()) {
            b.boxAfterStep = true;
            return;
        }
        w.world.updateSingleAabb(&body);
        w.LogMove(body);
    }
}

void PhysicsWorld::Sync(bool stepNext) {
    for (auto& b : bodies) b->wanted.clear();
    for (auto& cp : colliders) {
        ColliderRec& c = *cp;
        const Collider& col = *c.collider;
        if (col.isTrigger != c.trigger) {
            // A collider that changes kind starts over: its old overlaps end silently.
            DropPairs(c.id);
            c.trigger = col.isTrigger;
            RemoveFromWorld(c);
            moved.Bump();
        }
        // Ray casts pick colliders by their object's layer.
        if (const int layer = col.gameObject()->layer; layer != c.layer) {
            c.layer = layer;
            moved.Bump();
        }
        const Transform* t = col.transform();
        const bool shifted = !c.chain.Matches(t);
        // Which body it belongs to changes only with the objects above it or the set of bodies.
        if (c.bodyGeneration != bodyGeneration || (shifted && !c.chain.SameLinks(t))) {
            c.body = FindBody(bodyIndex, col);
            c.bodyGeneration = bodyGeneration;
        }
        const ShapeSpec desc = col.ShapeDesc();
        c.shapeSame = SameDesc(desc, c.desc) && SameBits(col.center, c.center);
        c.unchanged = !shifted && c.shapeSame;
        if (!c.unchanged) {
            c.chain.Capture(t);
            c.desc = desc;
            c.center = col.center;
        }
        BodyRec* body = c.body;
        Rigidbody* attached = body ? body->rb : nullptr;
        if (attached != c.attached) {
            c.attached = attached;
            moved.Bump();  // hits name the body
        }
        BodyRec* owner = (body && !c.trigger) ? body : nullptr;
        if (owner != c.owner) {
            if (c.owner) c.owner->structureDirty = true;
            c.owner = owner;
            moved.Bump();
        }
        if (owner) {
            RemoveFromWorld(c);
            owner->wanted.push_back(&c);
        } else {
            SyncStandalone(*this, c);
        }
    }
    for (auto& b : bodies) SyncBody(*this, *b, stepNext);
    unsynced = false;
}

// A still kinematic body would come out of the step with a velocity worked out from two equal poses,
// and Bullet would box it and test its pairs again. Asleep, it keeps its box and pairs, and its
// velocity is set to the nothing it moved. Bullet steps the pairs where either side is awake.
void PhysicsWorld::RestStillKinematics() {
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        if (!b.inWorld || !b.kinematic) continue;
        btRigidBody& body = *b.body;
        if (b.movedForStep) {
            b.movedForStep = false;
            continue;
        }
        if (body.getActivationState() == ISLAND_SLEEPING) continue;
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(ISLAND_SLEEPING);
    }
}

void PhysicsWorld::WriteBack() {
    for (auto& bp : bodies) {
        BodyRec& b = *bp;
        if (!b.inWorld || b.kinematic || !b.body->isActive()) continue;
        const RigidbodyConstraints c = b.rb->constraints;
        const btTransform& t = b.body->getWorldTransform();
        Transform* tr = b.rb->transform();
        if (!FreezesPosition(c)) tr->SetPosition(ToVec(t.getOrigin()));
        if (!FreezesRotation(c)) tr->SetRotation(glm::normalize(ToQuat(t.getRotation())));
        // Read back, so the next sync sees no difference unless the game moves it.
        b.syncedPose = TransformPose(*b.rb);
    }
}

}  // namespace vr::detail

namespace vr::detail {

namespace {

// What Sync would find unchanged in this collider, and so leave alone.
bool Still(const ColliderRec& c, uint64_t bodyGeneration) {
    const Collider& col = *c.collider;
    if (col.isTrigger != c.trigger || col.gameObject()->layer != c.layer ||
        c.bodyGeneration != bodyGeneration)
        return false;
    if (!c.chain.Matches(col.transform())) return false;
    const ShapeSpec desc = col.ShapeDesc();
    if (!SameDesc(desc, c.desc) || !SameBits(col.center, c.center)) return false;
    return c.owner || (c.object && c.group == (c.attached ? kBodyGroup : kStaticGroup));
}

}  // namespace

// A ray only meets colliders on its layers: while those, their bodies and every part of those
// bodies are as the last sync left them, Bullet holds for it what a sync would. Anything that
// could change what the game reads of a body (settings, a frozen body's zeroed velocity, a moved
// dynamic body) asks for the full sync as before.
bool PhysicsWorld::CurrentFor(uint32_t layerMask) const {
    if (unsynced) return false;
    for (const auto& bp : bodies) {
        const BodyRec& b = *bp;
        if (!b.synced || !b.inWorld || !b.configured || b.structureDirty) return false;
        const BodySettings settings = SettingsOf(*b.rb, gravity);
        if (!(settings == b.settings) || settings.constraints != RigidbodyConstraints::None) return false;
        if (!settings.isKinematic && !b.chain.Matches(b.rb->transform())) return false;
    }
    for (const auto& cp : colliders) {
        const ColliderRec& c = *cp;
        const uint32_t layers = LayerMask::Bit(c.collider->gameObject()->layer) | LayerMask::Bit(c.layer);
        if (!(layers & layerMask)) continue;
        if (!Still(c, bodyGeneration)) return false;
        if (!c.owner) continue;
        // Its own chain, just matched, runs through its body's and was taken at the same sync.
        const BodyRec& b = *c.owner;
        if (b.children.size() != b.keys.size()) return false;
        for (const ColliderRec* part : b.children)
            if (part && part != &c && !Still(*part, bodyGeneration)) return false;
    }
    return true;
}

}  // namespace vr::detail
