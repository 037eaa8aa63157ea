#pragma once
// Inside the physics system: the Bullet world and what each registered component maps to.
// Only the physics module includes this.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"

namespace vr::detail {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat ToQuat(const btQuaternion& b) {
    Quat q;
    q.x = b.x();
    q.y = b.y();
    q.z = b.z();
    q.w = b.w();
    return q;
}

struct Pose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    btTransform ToBt() const { return btTransform(detail::ToBt(rotation), detail::ToBt(position)); }
};

// A shape with the transform's scale applied: box half extents, sphere radius in x,
// capsule radius in x and the length between its cap centres in y.
struct ScaledShape {
    ShapeSpec::Kind kind = ShapeSpec::Kind::Box;
    Vec3 dims{0, 0, 0};
    int axis = 1;
    bool Near(const ScaledShape& o) const;
};
ScaledShape ScaleShape(const ShapeSpec& desc, Vec3 scale);
std::unique_ptr<btCollisionShape> MakeShape(const ScaledShape& s);
// Where the shape sits in the world: the transform's pose moved by the scaled centre.
Pose ShapePose(const Collider& c);
Pose TransformPose(const Component& c);

// btCollisionObject::getUserIndex() says what its user pointer is.
enum ObjectTag : int { kTagCollider = 1, kTagBody = 2 };

// Bullet's filter groups: colliders without a body never pair with each other.
inline constexpr int kBodyGroup = btBroadphaseProxy::DefaultFilter;
inline constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
inline constexpr int kEverything = btBroadphaseProxy::AllFilter;

struct BodyRec;

// The local poses of a transform and of every parent above it, as last synced. While they match,
// the world pose computed from them is the same, to the bit, and need not be worked out again.
class PoseChain {
public:
    bool Matches(const Transform* t) const;
    // The same transforms above, whatever their poses now.
    bool SameLinks(const Transform* t) const;
    void Capture(const Transform* t);
    void Forget() { links_.clear(); }

private:
    struct Link {
        const Transform* transform;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    std::vector<Link> links_;
};

// Boxes Bullet's objects swept through since a point in time, so a remembered ray can tell whether
// anything moved across it. Each box keeps the layers of the colliders it holds, so a ray on other
// layers passes it by; a collider changing layer bumps the epoch, as does anything else that
// changes what a ray sees.
struct MovedBoxes {
    struct Box {
        btVector3 min, max;
        uint32_t layers;
    };
    std::vector<Box> boxes;
    uint64_t base = 0;  // serial of boxes[0]
    uint64_t epoch = 1;
    void Add(const btCollisionObject& o, uint32_t layers);  // the object's broadphase box as it stands
    void Bump() { ++epoch; }
    uint64_t End() const { return base + boxes.size(); }
};

// A ray cast and what it found, kept while nothing it could see has changed.
struct RayMemo {
    Vec3 origin{0, 0, 0}, direction{0, 0, 0};
    float maxDistance = 0;
    uint32_t mask = 0;
    QueryTriggers triggers = QueryTriggers::Ignore;
    uint64_t epoch = 0;  // 0: empty
    uint64_t seen = 0;   // moved boxes up to here were checked against it
    uint64_t used = 0;   // for replacing the oldest
    bool found = false;
    RaycastHit hit;
};

struct ColliderRec {
    Collider* collider = nullptr;
    Ref<Collider> ref;
    uint64_t id = 0;  // registration order: keeps pair order and events deterministic
    bool trigger = false;
    Rigidbody* attached = nullptr;  // nearest registered body above, for events and filters
    BodyRec* owner = nullptr;       // set when this collider is a child of that body's compound
    // A collider that is not part of a compound has an object of its own.
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    ScaledShape dims;
    int group = 0;
    // What the last sync saw, so an unmoved collider costs a comparison.
    PoseChain chain;
    ShapeSpec desc;
    Vec3 center{0, 0, 0};
    int layer = -1;               // its object's layer at the last sync
    bool unchanged = false;       // this sync: same pose, shape and centre as the last
    bool shapeSame = false;       // this sync: same shape and centre as the last, wherever it is
    BodyRec* body = nullptr;      // the body FindBody gave for this chain ...
    uint64_t bodyGeneration = 0;  // ... while the set of bodies is this one
};

struct ChildKey {
    ScaledShape dims;
    btTransform local;
    Vec3 scale{1, 1, 1};            // the collider's lossy scale the key was made with
    const Transform* on = nullptr;  // the collider's transform
};

// What Configure reads from a Rigidbody and the world: while it is unchanged, so is the body.
struct BodySettings {
    float mass = 0, drag = 0, angularDrag = 0;
    bool useGravity = false, isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    Vec3 gravity{0, 0, 0};
    bool operator==(const BodySettings&) const = default;
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    Ref<Rigidbody> ref;
    uint64_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btCollisionShape> placeholder;  // a body without colliders still falls
    std::vector<ColliderRec*> children;             // compound child i; null once it left
    std::vector<ChildKey> keys;
    std::vector<ColliderRec*> wanted;  // scratch for Sync
    std::vector<ChildKey> scratchKeys;
    PoseChain chain;
    bool inWorld = false;
    bool kinematic = false;
    bool structureDirty = true;
    int mask = 0;
    bool synced = false;
    bool configured = false;  // settings hold what Configure last applied
    BodySettings settings;
    Pose syncedPose;
    Vec3 velocityBefore{0, 0, 0};
    bool boxAfterStep = false;  // moved by a sync that the step follows: boxed by the step
    bool movedForStep = true;   // kinematic: placed or moved since the last step
};

using PairKey = std::pair<uint64_t, uint64_t>;  // smaller id first

struct PairState {
    ColliderRec* a = nullptr;  // the one with the smaller id
    ColliderRec* b = nullptr;
    bool trigger = false;
};

// One callback to run once the step is over.
struct ContactEvent {
    enum class Kind { TriggerExit, TriggerEnter, CollisionEnter };
    Kind kind = Kind::TriggerEnter;
    Ref<Collider> a, b;
    uint64_t idA = 0, idB = 0;
    Ref<Rigidbody> bodyA, bodyB;
    Vec3 point{0, 0, 0};
    Vec3 normalOnB{0, 0, 0};  // from b toward a
    Vec3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
};

// Pairs that can never raise a contact event are kept out of the broadphase: two bodies that are
// each static or kinematic, neither of them a trigger. Their contacts would be computed every step
// and then thrown away (only a dynamic body or a trigger makes an event).
struct EventPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct PhysicsWorld;

// Bullet's dispatcher, knowing whose pairs it dispatches.
struct EventDispatcher : btCollisionDispatcher {
    EventDispatcher(btCollisionConfiguration* config, PhysicsWorld* world)
        : btCollisionDispatcher(config), owner(world) {}
    PhysicsWorld* owner;
};

// A trigger and a part of what it overlaps, found in the last step that looked.
struct TriggerTouch {
    const btCollisionObject* a;
    int indexA;  // child of a compound, or -1
    const btCollisionObject* b;
    int indexB;
    btVector3 point;
};

struct PhysicsWorld {
    PhysicsWorld();
    ~PhysicsWorld();

    // Bullet's default pools hold thousands of contacts, every page touched up front; a few hundred
    // cover a scene and Bullet takes more from the heap once they run out.
    static btDefaultCollisionConstructionInfo SmallPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }

    EventPairFilter pairFilter;
    btDefaultCollisionConfiguration config{SmallPools()};
    EventDispatcher dispatcher{&config, this};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderRec>> colliders;  // in id order
    std::vector<std::unique_ptr<BodyRec>> bodies;         // in id order
    std::unordered_map<const Collider*, ColliderRec*> colliderIndex;
    std::unordered_map<const Rigidbody*, BodyRec*> bodyIndex;
    std::map<PairKey, PairState> pairs;
    std::vector<TriggerTouch> triggerTouches;
    std::vector<TriggerTouch> lastTouches;  // the step before, for pairs Bullet lets sleep
    uint64_t nextId = 1;
    uint64_t bodyGeneration = 1;  // bumped whenever a body is added or removed
    float dt = 0.02f;
    Vec3 gravity{0, -9.81f, 0};
    bool clearing = false;
    bool unsynced = true;  // a collider or body came or went since the last sync
    MovedBoxes moved;
    std::array<RayMemo, 8> memos{};
    uint64_t memoClock = 0;

    // physics_sync.cpp
    // stepNext: Bullet steps right after, and boxes every awake body itself.
    void Sync(bool stepNext = false);
    // Kinematic bodies that stood still since the last step sleep through the next one.
    void RestStillKinematics();
    // One step: Bullet's own, or only what it would do when no body in the world is dynamic.
    void Step(float seconds);
    // Whether Bullet already holds what a ray on these layers would see after a sync.
    bool CurrentFor(uint32_t layerMask) const;
    void Configure(BodyRec& b);
    void WriteBack();
    void RemoveFromWorld(BodyRec& b);
    void RemoveFromWorld(ColliderRec& c);

    // physics_contacts.cpp
    ColliderRec* Resolve(const btCollisionObject* obj, int childIndex) const;
    // The layers of the colliders an object of ours holds, as of the last sync.
    uint32_t LayersOf(const btCollisionObject& o) const;
    void LogMove(const btCollisionObject& o) { moved.Add(o, LayersOf(o)); }
    // A trigger only needs to know whether it overlaps, not Bullet's contact points and depth: its
    // pairs are tested here, the rest go to Bullet as before.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    void FindTriggerTouches(const btCollisionObject& a, const btCollisionObject& b);
    // A pair whose sides both sleep is not looked at: what it touched last still holds.
    void KeepTouches(const btCollisionObject& a, const btCollisionObject& b);
    void BeginTouches();
    // An object leaving Bullet takes its touches along, as it does its manifolds.
    void ForgetTouches(const btCollisionObject* o);
    void TrackContacts(std::vector<ContactEvent>& out);
    void Deliver(const std::vector<ContactEvent>& events);
    void DropPairs(uint64_t colliderId);
    bool IsRegistered(const Ref<Collider>& c, uint64_t id) const;
};

}  // namespace vr::detail
