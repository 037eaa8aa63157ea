/*
 * Gives the physics tests a world whose PhysicsSystem is already in place, and builders that put
 * colliders, bodies and logs on objects. ContactLog components write what they are told into the
 * fixture's one event list, which tests empty with TakeEvents between phases. Time moves either
 * through world.Advance, which runs whole frames, or through Step, which runs physics steps alone.
 */
#pragma once
// A headless world with physics, a few object builders and a component that logs contacts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace vr::physicstest {

// Writes "<object>:enter:<other object>" and the like into a shared list.
class ContactLog : public Component {
public:
    explicit ContactLog(std::vector<std::string>* out) : out_(out) {}
    void OnTriggerEnter(Collider* other) override { Add("enter", other); }
    void OnTriggerExit(Collider* other) override { Add("exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Add("hit", c.collider);
        // Kept as a copy, so a test can look at the contact after the callback has returned.
        collisions.push_back(c);
    }
    std::vector<Collision> collisions;

private:
    void Add(const char* what, Collider* other) {
        // A missing collider is written as "?".
        out_->push_back(gameObject()->name + ":" + what + ":" + (other ? other->gameObject()->name : "?"));
    }
    std::vector<std::string>* out_;
};

class PhysicsTest : public ::testing::Test {
protected:
    // The position is in world space, also when a parent is given.
    GameObject* Make(const std::string& name, Vec3 position, Transform* parent = nullptr) {
        GameObject* go = world.CreateObject(name, parent);
        go->transform().SetPosition(position);
        return go;
    }
    BoxCollider* Box(GameObject* go, Vec3 size, bool trigger = false) {
        auto* c = go->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    SphereCollider* Sphere(GameObject* go, float radius, bool trigger = false) {
        auto* c = go->AddComponent<SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
    Rigidbody* Body(GameObject* go, bool kinematic = false, bool gravity = true) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->isKinematic = kinematic;
        rb->useGravity = gravity;
        return rb;
    }
    ContactLog* Log(GameObject* go) { return go->AddComponent<ContactLog>(&events); }
    // One physics step of the usual length, outside the frame loop.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) physics->FixedStep(world, world.time.fixedDeltaTime);
    }
    // Hands over the events and leaves the list empty, so each check sees only what happened since
    // the last one.
    std::vector<std::string> TakeEvents() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }

    // Must stay above physics, whose initialiser uses it: members are initialised in the order
    // they are declared.
    World world;
    PhysicsSystem* physics = world.AddSystem<PhysicsSystem>();
    std::vector<std::string> events;
};

}  // namespace vr::physicstest
