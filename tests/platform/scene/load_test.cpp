// Loading scenes and templates: binding order, references, templates, instancing.
#include <gmock/gmock.h>

#include <glm/gtc/epsilon.hpp>

#include "tests/platform/scene/fixture.h"

namespace vr::scenetest {
namespace {

using ::testing::ElementsAre;

// Compares each component with a small tolerance, since poses worked out through parents and
// rotations pick up rounding.
bool Near(Vec3 a, Vec3 b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

TEST_F(SceneTest, ReferencesAreBoundBeforeAnyAwakeAndAwakeRunsInCreationOrder) {
    // The user comes first in the file, so its Awake runs before the lamp's, yet it already sees the
    // lamp's authored brightness.
    LoadResult r = Load(R"({"name": "S", "objects": [
        {"name": "User", "components": [{"type": "Everything", "target": "Street/Post", "lamp": "Street/Post"}]},
        {"name": "Street", "children": [{"name": "Post", "components": [{"type": "Lamp", "brightness": 0.3}]}]},
        {"name": "Off", "active": false, "components": [{"type": "Lamp"}]}
    ]})");
    ASSERT_TRUE(r.ok()) << r.message();
    auto* user = Get<Everything>("User");
    ASSERT_TRUE(user);
    // These two values were noted by the component while its Awake ran. Checking the references
    // only after the load would not show when they were bound.
    EXPECT_TRUE(user->targetSetAtAwake);
    EXPECT_FLOAT_EQ(user->lampBrightnessAtAwake, 0.3f);
    // The list must match exactly, so the lamp on the inactive "Off" must not have woken. Its
    // object still exists, which is why three roots are counted below.
    EXPECT_THAT(Journal(), ElementsAre("Awake Everything User", "Awake Lamp Post"));
    EXPECT_EQ(r.roots.size(), 3u);
}

TEST_F(SceneTest, ObjectFieldsSetNameTagLayerActiveAndLocalPose) {
    // Keys left out keep their defaults, and poses are local to the parent: the Kid's x of 1 and
    // the Root's y of 1 add up to (1, 1, 0) in the world.
    LoadResult r = Load(R"({"name": "S", "objects": [
        {"name": "Root", "position": [0, 1, 0], "children": [
            {"name": "Kid", "tag": "Customer", "layer": 8, "position": [1, 0, 0], "rotation": [0, 90, 0],
             "scale": [2, 2, 2]},
            {"name": "Hidden", "active": false}]},
        {"name": "Keeper", "dontDestroyOnLoad": true}
    ]})");
    ASSERT_TRUE(r.ok()) << r.message();
    GameObject* kid = world.Find("Root/Kid");
    ASSERT_TRUE(kid);
    EXPECT_EQ(kid->tag, "Customer");
    EXPECT_EQ(kid->layer, 8);
    EXPECT_TRUE(Near(kid->transform().position(), {1, 1, 0}));
    // The Root is not turned, so the Kid's yaw of 90 degrees alone takes forward from +Z onto +X.
    EXPECT_TRUE(Near(kid->transform().forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(kid->transform().localScale, {2, 2, 2}));
    // The inactive child is reached from its parent's transform, so this check does not rely on a
    // world path leading to an inactive object.
    Transform* hidden = world.Find("Root")->transform().Find("Hidden");
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
    EXPECT_TRUE(world.Find("Keeper")->dontDestroyOnLoad);
}

TEST_F(SceneTest, ComponentReferencesFindDerivedTypesAndHonourAnExplicitType) {
    // Three ways to name a lamp: A points to an object with only a Spotlight, which has to count
    // as a Lamp; B asks for the Spotlight by type; C gives just the path. The two brightness
    // values on Stage, 0.1 and 0.9, tell which of its components was picked.
    LoadResult r = Load(R"({"name": "S", "objects": [
        {"name": "Stage", "components": [{"type": "Lamp", "brightness": 0.1}, {"type": "Spotlight", "brightness": 0.9}]},
        {"name": "Solo", "components": [{"type": "Spotlight"}]},
        {"name": "A", "components": [{"type": "Everything", "lamp": "Solo"}]},
        {"name": "B", "components": [{"type": "Everything", "lamp": {"path": "Stage", "component": "Spotlight"}}]},
        {"name": "C", "components": [{"type": "Everything", "lamp": "Stage"}]}
    ]})");
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(Get<Everything>("A")->lamp.Get(), Get<Spotlight>("Solo"));
    EXPECT_FLOAT_EQ(Get<Everything>("B")->lamp->brightness, 0.9f);
    // Without a type name the first component of the field's type wins.
    EXPECT_FLOAT_EQ(Get<Everything>("C")->lamp->brightness, 0.1f);
}

TEST_F(SceneTest, AuthoredEventsCallTheNamedOperation) {
    LoadResult r = Load(R"({"name": "S", "objects": [
        {"name": "Post", "components": [{"type": "Lamp"}]},
        {"name": "Switch", "components": [{"type": "Everything",
            "onUse": [{"target": "Post", "method": "TurnOn"}, {"target": "Post", "method": "Say", "arg": "hi"}]}]}
    ]})");
    ASSERT_TRUE(r.ok()) << r.message();
    Event& e = Get<Everything>("Switch")->onUse;
    // Asserted first because the lines below index into the list.
    ASSERT_EQ(e.persistent.size(), 2u);
    EXPECT_EQ(e.persistent[1].argument, "hi");
    // Loading only stores the calls; they are made here, on the named object's component. A count
    // of 1 therefore means that the load itself did not switch the lamp on.
    e.Invoke();
    EXPECT_EQ(Get<Lamp>("Post")->switchedOn, 1);
}

TEST_F(SceneTest, DisabledComponentsDoNotGetOnEnable) {
    // The "enabled" key stands beside the component's own fields and is accepted for any type the
    // loader reads, here a Lamp.
    LoadResult r = Load(R"({"name": "S", "objects": [
        {"name": "Post", "components": [{"type": "Lamp", "enabled": false}]}]})");
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_FALSE(Get<Lamp>("Post")->enabled());
}

// Adds two working templates: Guest, whose references all stay inside it, and Couple, which places
// Guest twice.
class TemplateTest : public SceneTest {
protected:
    void SetUp() override {
        // Runs first because it creates the scene manager that owns the library. Guest carries a
        // Lamp on its root and another on Hat, so the reference "." has a wrong lamp it could bind
        // to.
        SceneTest::SetUp();
        // Paths inside a template are relative to its root; "." is the root itself.
        scenes->library().AddTemplate("Guest", R"({"name": "Guest", "root": {"name": "Guest",
            "components": [{"type": "Lamp"}, {"type": "Everything", "target": "Head/Hat", "lamp": ".",
                            "onUse": [{"target": ".", "method": "TurnOn"}]}],
            "children": [{"name": "Head", "position": [0, 2, 0], "children": [{"name": "Hat",
                "components": [{"type": "Lamp"}]}]}]}})");
        // Each Guest gets a name of its own here, as siblings with the same name are refused.
        scenes->library().AddTemplate("Couple", R"({"name": "Couple", "root": {"name": "Couple", "children": [
            {"template": "Guest", "name": "Left"}, {"template": "Guest", "name": "Right"}]}})");
    }
};

TEST_F(TemplateTest, InstancesBindPathsRelativeToTheirOwnRoot) {
    // Bob and Ann come from one template, so the path "Head/Hat" exists twice in this scene and
    // each instance must find its own. Watcher stands outside both and has to spell the path from
    // the scene's top, starting with the instance's name.
    LoadResult r = Load(R"({"name": "S", "objects": [
        {"template": "Guest", "name": "Bob", "position": [5, 0, 0]},
        {"template": "Guest", "name": "Ann", "active": false},
        {"name": "Watcher", "components": [{"type": "Everything", "target": "Bob/Head/Hat"}]}
    ]})");
    ASSERT_TRUE(r.ok()) << r.message();
    GameObject* bob = world.Find("Bob");
    ASSERT_TRUE(bob);
    auto* bobs = bob->GetComponent<Everything>();
    GameObject* bobHat = bob->transform().Find("Head/Hat")->gameObject();
    EXPECT_EQ(bobs->target.Get(), bobHat);
    EXPECT_EQ(bobs->lamp.Get(), bob->GetComponent<Lamp>());
    // Bob stands at x 5, Head sits 2 above him and Hat adds no offset: (5, 2, 0).
    EXPECT_TRUE(Near(bobHat->transform().position(), {5, 2, 0}));
    // The event's "." must mean this instance's root, so the call reaches Bob's own lamp.
    bobs->onUse.Invoke();
    EXPECT_EQ(bob->GetComponent<Lamp>()->switchedOn, 1);

    // Ann is inactive, so she is picked out of the list of roots by name instead of by path.
    GameObject* ann = nullptr;
    for (GameObject* g : world.Roots())
        if (g->name == "Ann") ann = g;
    ASSERT_TRUE(ann);
    EXPECT_FALSE(ann->activeSelf());
    // References are bound for inactive instances as well, so they are ready if the object is
    // switched on later.
    EXPECT_EQ(ann->GetComponent<Everything>()->target.Get(), ann->transform().Find("Head/Hat")->gameObject());
    EXPECT_EQ(Get<Everything>("Watcher")->target.Get(), bobHat);
}

TEST_F(TemplateTest, NestedTemplatesKeepTheirOwnScope) {
    // Given no name, the instance keeps the one from the template, so the paths below start with
    // "Couple".
    LoadResult r = Load(R"({"name": "S", "objects": [{"template": "Couple"}]})");
    ASSERT_TRUE(r.ok()) << r.message();
    GameObject* left = world.Find("Couple/Left");
    ASSERT_TRUE(left);
    // Guest's "Head/Hat" is taken from the nearest template root, here Left. Taken from Couple it
    // would lead nowhere, since Couple's children are Left and Right.
    EXPECT_EQ(left->GetComponent<Everything>()->target.Get(),
              left->transform().Find("Head/Hat")->gameObject());
}

// A template placed in a fragment must not become the scope of the fragment's later objects.
TEST_F(TemplateTest, AFragmentsObjectsAfterATemplateResolveScenePaths) {
    // Door comes after Bob in the same fragment. If Bob were still the scope, "Bob/Head" would be
    // searched for beneath Bob and not be found.
    scenes->library().AddScene("parts/guests.json", R"({"objects": [{"template": "Guest", "name": "Bob"},
        {"name": "Door", "components": [{"type": "Everything", "target": "Bob/Head"}]}]})");
    LoadResult r = Load(R"({"name": "S", "objects": [{"include": "parts/guests.json"}]})");
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(Get<Everything>("Door")->target.Get(), world.Find("Bob/Head"));
}

TEST_F(TemplateTest, InstantiateWakesAtOnceAtTheGivenPose) {
    GameObject* parent = world.CreateObject("Queue");
    // The parent stands away from the origin to tell world from local poses. The guest is asked
    // for at z 10 and must end there; a pose taken as local to Queue would end at z 20.
    parent->transform().localPosition = {0, 0, 10};
    GameObject* guest = scenes->Instantiate("Guest", {1, 0, 10}, Euler(0, 180, 0), parent);
    ASSERT_TRUE(guest);
    EXPECT_EQ(guest->transform().parent(), &parent->transform());
    EXPECT_TRUE(Near(guest->transform().position(), {1, 0, 10}));
    EXPECT_TRUE(Near(guest->transform().forward(), {0, 0, -1}));
    // No frame is stepped, so the hooks ran inside Instantiate. The order is the root's components
    // as listed, then those of its children; Head has none and leaves no entry.
    EXPECT_THAT(Journal(), ElementsAre("Awake Lamp Guest", "Awake Everything Guest", "Awake Lamp Hat"));
    EXPECT_TRUE(guest->GetComponent<Everything>()->targetSetAtAwake);

    // A second instance is independent of the first.
    GameObject* other = scenes->Instantiate("Guest", {}, Quat{1, 0, 0, 0});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetComponent<Everything>()->target.Get(),
              other->transform().Find("Head/Hat")->gameObject());
}

TEST_F(TemplateTest, InstantiateOfAMissingTemplateReturnsNullAndLogs) {
    // Instantiate reports failure by returning null, with the reason going to the log;
    // TryInstantiate hands the caller a LoadResult instead.
    EXPECT_EQ(scenes->Instantiate("Nobody", {}, Quat{1, 0, 0, 0}), nullptr);
    EXPECT_TRUE(LoggedError("unknown template \"Nobody\""));
    EXPECT_TRUE(world.Roots().empty());
}

TEST_F(TemplateTest, AFailedInstanceUnderAParentLeavesTheParentAsItWas) {
    // The JSON itself is well formed, so the failure comes from reading the field, where true is
    // no number.
    scenes->library().AddTemplate("Broken", R"({"name": "Broken", "root": {"name": "Broken",
        "components": [{"type": "Lamp", "brightness": true}]}})");
    GameObject* parent = world.CreateObject("Queue");
    LoadResult r = scenes->TryInstantiate("Broken", {}, Quat{1, 0, 0, 0}, parent);
    EXPECT_FALSE(r.ok());
    // Stepping first makes the checks cover work that would wait for the next frame, such as a
    // late removal or a late Awake.
    world.Step();
    EXPECT_EQ(parent->transform().childCount(), 0);
    EXPECT_TRUE(Journal().empty());
}

}  // namespace
}  // namespace vr::scenetest

namespace vr {

TEST(SceneFragments, IncludedObjectsJoinTheSceneAndReferAcrossFiles) {
    World world;
    // No content folder is named; the fragments used here are handed to the library as text.
    SceneManager* sm = world.AddSystem<SceneManager>(&world);
    sm->library().AddScene("parts/hud.json",
                           R"({"objects": [{"name": "HUD", "children": [{"name": "Coins"}]}]})");
    sm->library().AddScene("parts/bad.json", R"({"objects": [{"name": "X", "oops": 1}]})");
    // The third argument is the name that errors give for this text; the last case below expects
    // to see it in its message.
    sm->library().AddScene("parts/nest.json",
                           R"({"objects": [{"name": "Y"}, {"include": "parts/hud.json"}]})",
                           "scenes/parts/nest.json");
    // The include entry is replaced by the fragment's objects, so HUD becomes a root between First
    // and Last and no extra object stands for the file.
    LoadResult ok = sm->LoadSceneFromString(
        R"({"name": "S", "objects": [{"name": "First"}, {"include": "parts/hud.json"}, {"name": "Last"}]})",
        "S.json");
    ASSERT_TRUE(ok.ok()) << ok.message();
    ASSERT_EQ(ok.roots.size(), 3u);
    EXPECT_EQ(ok.roots[1]->name, "HUD") << "fragments keep their place in the list";
    EXPECT_NE(world.Find("HUD/Coins"), nullptr);

    // One scene that must fail, with a piece of text its error message has to contain.
    struct Case {
        const char* scene;
        const char* message;
    };
    // A path with ".." gets the same answer as a missing name, since only known fragments count.
    // Names must be unique across files, so the scene's own HUD clashes with the included one. The
    // file that nest.json includes does exist, which shows that the nesting itself is refused.
    const Case cases[] = {
        {R"({"name": "S", "objects": [{"include": "parts/missing.json"}]})", "unknown scene fragment"},
        {R"({"name": "S", "objects": [{"include": "../templates/x.json"}]})", "unknown scene fragment"},
        {R"({"name": "S", "objects": [{"include": 3}]})", "include"},
        {R"({"name": "S", "objects": [{"include": "parts/bad.json"}]})", "parts/bad.json"},
        {R"({"name": "S", "objects": [{"include": "parts/hud.json"}, {"name": "HUD"}]})",
         "duplicate sibling name"},
        {R"({"name": "S", "objects": [{"include": "parts/nest.json"}]})",
         "scenes/parts/nest.json: field \"include\": a fragment cannot include another file "
         "(parts/hud.json)"},
    };
    // All cases share one manager and world, so each load also has to work after the failed ones
    // before it.
    for (const Case& c : cases) {
        LoadResult r = sm->LoadSceneFromString(c.scene, "S.json");
        EXPECT_FALSE(r.ok()) << c.scene;
        EXPECT_NE(r.message().find(c.message), std::string::npos) << c.scene << " -> " << r.message();
    }
}

}  // namespace vr
