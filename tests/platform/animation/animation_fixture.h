/*
 * Gives the animation tests a common start: the clips and the controller are read from the JSON
 * strings below, then one object is built with a recorder and an animator, and a child named Arm.
 * A test sets parameters or states on the animator, moves time on, and reads the result from the
 * transforms, the recorder or the log. The clips go into the library before the controller whose
 * states name them. Hold keeps the object at x 0, Far at x 10, and Slide moves it between the two,
 * so x tells which state is posing.
 */
#pragma once
// A world with an animation system over in-memory content, and an object whose components record
// the animation events they receive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/animation/register_animation.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/component_registry.h"

namespace vr::test {

// Clip events carry only a function name as text; Methods ties those names to the member
// functions, so a name there must match the clips.
struct EventRecorder : Component {
    std::vector<double> hits;  // game times of OnHit
    std::vector<std::string> said;
    int starts = 0;
    Animator* playOnHit = nullptr;  // when set, OnHit switches state from inside the event

    void OnHit() {
        hits.push_back(world().time.time);
        // The hit is stored before Rebind sends the animator back to its default state, so it
        // counts either way.
        if (playOnHit) playOnHit->Rebind();
    }
    void OnStart() { ++starts; }
    void Say(const std::string& what) { said.push_back(what); }

    template <class M>
    static void Methods(M& m) {
        m("OnHit", &EventRecorder::OnHit);
        m("OnStart", &EventRecorder::OnStart);
        m("Say", &EventRecorder::Say);
    }
};

// Lines at `level` that contain `text`.
inline int LogLines(LogLevel level, const std::string& text) {
    int n = 0;
    // The records are cleared once, in SetUp, so a count of 1 also proves that a message was not
    // repeated on later frames.
    for (auto& r : Log::Records())
        if (r.level == level && r.text.find(text) != std::string::npos) ++n;
    return n;
}

// Pairs of clip name and JSON. A key is its time followed by the value, and path "" is the
// animator's own object: Slide's [1, 10, 0, 0] means x 10 at one second, so x is 2.5 at 0.25 s.
inline const char* kClips[][2] = {
    // Moves the object along x and turns its arm a quarter turn.
    {"Slide", R"({"length": 1, "tracks": [
        {"path": "", "position": [[0, 0, 0, 0], [1, 10, 0, 0]]},
        {"path": "Arm", "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]}]})"},
    {"Hold", R"({"length": 1, "loop": true, "tracks": [{"path": "", "position": [[0, 0, 0, 0]]}],
        "events": [{"time": 0.5, "function": "OnHit"}]})"},
    {"Far", R"({"length": 1, "loop": true, "tracks": [{"path": "", "position": [[0, 10, 0, 0]]}]})"},
    {"Beat", R"({"length": 1, "loop": true, "events": [
        {"time": 0, "function": "OnStart"}, {"time": 0.25, "function": "Say", "arg": "left"},
        {"time": 0.75, "function": "NobodyAnswers"}]})"},
};

// The transitions have duration 0, so they switch at once without a blend. Kicked leaves half-way
// through its clip, Done is left only by another Kick, and nothing leads to Beating, which a test
// must Play by name.
inline const char* kController = R"({
  "parameters": [
    {"name": "Go", "type": "Bool"}, {"name": "Kick", "type": "Trigger"},
    {"name": "Level", "type": "Int", "default": 1}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": "Hold"}, {"name": "Walk", "clip": "Far"},
    {"name": "Kicked", "clip": "Slide"}, {"name": "Done", "clip": "Far"}, {"name": "Beating", "clip": "Beat"}],
  "transitions": [
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Go", "mode": "If"}], "duration": 0},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Go", "mode": "IfNot"}], "duration": 0},
    {"from": "Any", "to": "Kicked", "conditions": [{"parameter": "Kick", "mode": "If"}], "duration": 0},
    {"from": "Kicked", "to": "Done", "hasExitTime": true, "exitTime": 0.5, "duration": 0}]
})";

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The print level is shared by the whole process, so it is kept here and put back in
        // TearDown, which gtest runs even when an assertion in SetUp fails.
        printLevel_ = Log::PrintLevel();
        Log::SetPrintLevel(LogLevel::Off);  // the warnings under test are checked, not shown
        Log::Clear();
        RegisterAnimationComponents();
        RegisterComponent<EventRecorder>("EventRecorder");
        system = world.AddSystem<AnimationSystem>("");
        // The message after << is evaluated only when the assertion fails, so errors().back() is
        // not asked of an empty list on success.
        for (auto& clip : kClips)
            ASSERT_TRUE(
                system->library().AddClipText(clip[1], std::string("animation/clips/") + clip[0] + ".json"))
                << system->library().errors().back();
        ASSERT_TRUE(system->library().AddControllerText(kController, "animation/controllers/Test.json"))
            << system->library().errors().back();
        body = world.CreateObject("Body");
        arm = &world.CreateObject("Arm", &body->transform())->transform();
        recorder = body->AddComponent<EventRecorder>();
        animator = body->AddComponent<Animator>();
        // The name is looked up later, so a test or a derived fixture can still replace it before
        // the first evaluation.
        animator->controller = "Test";
    }

    void TearDown() override { Log::SetPrintLevel(printLevel_); }

    float X() const { return body->transform().localPosition.x; }

    // The pointers below refer to objects made through this world; after a test destroys one of
    // them, its pointer must not be used again.
    World world;
    AnimationSystem* system = nullptr;
    GameObject* body = nullptr;
    Transform* arm = nullptr;
    EventRecorder* recorder = nullptr;
    Animator* animator = nullptr;
    LogLevel printLevel_ = LogLevel::Warning;
};

}  // namespace vr::test
