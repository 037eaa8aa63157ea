/*
 * Checks the order in which a world calls component hooks, and when objects, references and
 * systems come and go. Most tests attach a Recorder, drive the world through activation,
 * reparenting, destruction and Step, then compare the journal's joined text with the exact
 * sequence expected. Awake and enable arrive as soon as an object is active, start waits for a
 * Step, and destruction is queued until the end of one. The journal has to outlive the world,
 * because tearing the world down still runs hooks that write to it.
 */
#include <gtest/gtest.h>

#include "platform/core/system.h"
#include "platform/core/world.h"
#include "recorder.h"

using namespace vr;
using vrtest::Journal;
using vrtest::Recorder;

TEST(Lifecycle, HooksRunInOrderFromCreationToDestruction) {
    Journal j;
    World w;
    GameObject* go = w.CreateObject("a");
    auto* r = go->AddComponent<Recorder>(&j);
    r->logUpdates = true;
    // Both hooks ran inside AddComponent, before any Step, because the object was already active.
    EXPECT_EQ(j.Joined(), "awake enable");
    w.Step();
    w.Step();
    // The first Step gives start and then an update in the same frame, so two steps make one start
    // and two updates.
    EXPECT_EQ(j.Joined(), "awake enable start update update");
    w.Destroy(go);
    EXPECT_TRUE(go->IsAlive()) << "destruction waits for the end of the frame";
    // The doomed object still gets its update in this frame; disable and destroy follow it.
    w.Step();
    EXPECT_EQ(j.Joined(), "awake enable start update update update disable destroy");
}

TEST(Lifecycle, InactiveObjectWakesOnlyWhenActivated) {
    Journal j;
    World w;
    GameObject* go = w.CreateObject("a");
    // Switched off before the component is added, as AddComponent on an active object would wake
    // it at once.
    go->SetActive(false);
    go->AddComponent<Recorder>(&j);
    w.Step();
    EXPECT_EQ(j.Joined(), "");
    go->SetActive(true);
    EXPECT_EQ(j.Joined(), "awake enable");
    w.Step();
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(j.Joined(), "awake enable start disable enable") << "awake and start run once";
}

TEST(Lifecycle, ParentActivationDrivesChildHooks) {
    Journal j;
    World w;
    GameObject* parent = w.CreateObject("p");
    GameObject* child = w.CreateObject("c", &parent->transform());
    child->AddComponent<Recorder>(&j, "c");
    // Drops the awake and enable from creation, so that only the effects of switching the parent
    // are compared.
    j.lines.clear();

    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    // The child's own flag stays on; it is the combined state with its parent that fell and
    // triggered the hook.
    EXPECT_EQ(j.Joined(), "c:disable");

    // Switching the child off while the parent is off changes nothing visible.
    child->SetActive(false);
    // The child's own flag is now off, so bringing the parent back must not enable it.
    parent->SetActive(true);
    EXPECT_EQ(j.Joined(), "c:disable");
    child->SetActive(true);
    EXPECT_EQ(j.Joined(), "c:disable c:enable");
}

TEST(Lifecycle, ReparentingUnderInactiveParentDisables) {
    Journal j;
    World w;
    GameObject* off = w.CreateObject("off");
    off->SetActive(false);
    GameObject* go = w.CreateObject("go");
    go->AddComponent<Recorder>(&j);
    j.lines.clear();
    // Only the parent changes here, yet the effective state is worked out again and the hook fires
    // within the call.
    go->transform().SetParent(&off->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_EQ(j.Joined(), "disable");
    go->transform().SetParent(nullptr);
    EXPECT_EQ(j.Joined(), "disable enable");
}

TEST(Lifecycle, DisabledComponentIsAwakenedButNotEnabledOrStarted) {
    Journal j;
    World w;
    GameObject* go = w.CreateObject("a");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>(&j);
    // The component is not awake yet, so disabling it leaves no trace in the journal.
    r->SetEnabled(false);
    go->SetActive(true);
    w.Step();
    EXPECT_EQ(j.Joined(), "awake");
    r->SetEnabled(true);
    w.Step();
    // Awake is not repeated: enabling later supplies just the two hooks that were held back.
    EXPECT_EQ(j.Joined(), "awake enable start");
}

TEST(Lifecycle, LoadBatchWakesAfterEverythingIsBuilt) {
    Journal j;
    World w;
    // Outside a batch each AddComponent would wake its component immediately, before the objects
    // created after it exist.
    w.BeginLoadBatch();
    GameObject* a = w.CreateObject("a");
    a->AddComponent<Recorder>(&j, "a");
    GameObject* b = w.CreateObject("b", &a->transform());
    b->AddComponent<Recorder>(&j, "b");
    GameObject* hidden = w.CreateObject("hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>(&j, "h");
    EXPECT_EQ(j.Joined(), "");
    w.EndLoadBatch();
    // Each component gets awake and enable together before the next one's turn, parent first. The
    // hidden object stays silent even when the batch ends, since it is inactive.
    EXPECT_EQ(j.Joined(), "a:awake a:enable b:awake b:enable");
    w.Step();
    EXPECT_EQ(j.Joined(), "a:awake a:enable b:awake b:enable a:start b:start");
}

TEST(Lifecycle, DestroyingParentDestroysChildrenAndRefsGoFalse) {
    Journal j;
    World w;
    GameObject* p = w.CreateObject("p");
    GameObject* c = w.CreateObject("c", &p->transform());
    auto* rc = c->AddComponent<Recorder>(&j, "c");
    Ref<GameObject> refP(p), refC(c);
    Ref<Recorder> refComp(rc);
    // A copied reference has to follow the object's death just as the one it was copied from does.
    Ref<GameObject> copy = refC;
    w.Step();
    w.Destroy(p);
    // Destroy only queues the parent, so the child too remains alive until the Step below.
    EXPECT_TRUE(refC);
    w.Step();
    EXPECT_FALSE(refP);
    EXPECT_FALSE(refC);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(refComp);
    EXPECT_EQ(refComp.Get(), nullptr);
    EXPECT_EQ(j.Joined(), "c:awake c:enable c:start c:disable c:destroy");
    EXPECT_TRUE(w.Objects().empty());
}

TEST(Lifecycle, DestroyingAComponentLeavesItsObject) {
    Journal j;
    World w;
    GameObject* go = w.CreateObject("a");
    auto* r = go->AddComponent<Recorder>(&j);
    Ref<Recorder> ref(r);
    w.Destroy(r);
    w.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(go));
    EXPECT_EQ(j.Joined(), "awake enable start disable destroy") << "it lives to the end of that frame";
}

// A component that destroys its own object from Awake, as a second singleton would.
class SelfDestroyer : public Component {
public:
    // Awake runs inside AddComponent, so freeing the object here would leave that call returning a
    // dead pointer. The queued destruction keeps it valid until the next Step.
    void Awake() override { world().Destroy(gameObject()); }
    void Start() override { started = true; }
    bool started = false;
};

TEST(Lifecycle, DestroyFromAwakeIsDeferredAndSafe) {
    World w;
    GameObject* go = w.CreateObject("dup");
    auto* s = go->AddComponent<SelfDestroyer>();
    Ref<SelfDestroyer> ref(s);
    EXPECT_TRUE(ref);
    w.Step();
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, WorldTeardownRunsHooksAndKillsRefs) {
    // Journal and reference are declared outside the world's scope: the journal receives the
    // teardown hooks, and the reference is tested after the world is gone.
    Journal j;
    Ref<Recorder> ref;
    {
        World w;
        ref = Ref<Recorder>(w.CreateObject("a")->AddComponent<Recorder>(&j));
        EXPECT_TRUE(ref);
    }
    EXPECT_FALSE(ref);
    // There is no start, because the world never stepped.
    EXPECT_EQ(j.Joined(), "awake enable disable destroy");
}

// Moves its object's first child out to the root when switched off, as a rescue of a carried
// item does when its carrier goes.
class ChildRescuer : public Component {
public:
    void OnDisable() override {
        // The count is tested first because an object without children has no child 0 to fetch.
        if (transform()->childCount() > 0) transform()->GetChild(0)->SetParent(nullptr, true);
    }
};

TEST(Lifecycle, AChildMovedOutByADyingParentsHookSurvivesTheParent) {
    Journal j;
    World w;
    GameObject* carrier = w.CreateObject("carrier");
    carrier->AddComponent<ChildRescuer>();
    GameObject* item = w.CreateObject("item", &carrier->transform());
    item->AddComponent<Recorder>(&j, "item");
    Ref<GameObject> kept(item);
    w.Step();
    w.Destroy(carrier);
    w.Step();
    EXPECT_TRUE(kept);
    EXPECT_EQ(item->transform().parent(), nullptr);
    // Moving from an active parent to the root keeps the item active throughout, so neither
    // disable nor a second enable appears. The parent's destruction must not take a child that has
    // left it during the hooks.
    EXPECT_EQ(j.Joined(), "item:awake item:enable item:start") << "it never stopped";
}

// At teardown or a scene change the rescued child has become a root of its own: it goes too, with
// its hooks, instead of being freed behind the backs of those who registered it.
TEST(Lifecycle, TeardownAndClearSceneAlsoTakeRootsThatHooksMadeOnTheWay) {
    // The first pass relies on the world's destructor at the end of the block, the second calls
    // ClearScene on a world that lives on.
    for (bool teardown : {true, false}) {
        SCOPED_TRACE(teardown ? "teardown" : "clear scene");
        Journal j;
        Ref<Recorder> ref;
        {
            World w;
            GameObject* carrier = w.CreateObject("carrier");
            carrier->AddComponent<ChildRescuer>();
            ref = Ref<Recorder>(
                w.CreateObject("item", &carrier->transform())->AddComponent<Recorder>(&j, "item"));
            w.Step();
            if (!teardown) {
                w.ClearScene();
                // Checked while the world still exists, so the destructor cannot be what ended the
                // item.
                EXPECT_FALSE(ref);
                EXPECT_TRUE(w.Roots().empty());
            }
        }
        EXPECT_FALSE(ref);
        EXPECT_NE(j.Joined().find("item:destroy"), std::string::npos) << j.Joined();
    }
}

// A system that makes another on first use, from inside the frame's loop over the systems (the
// ad service's run-wide record was made that way).
struct CountingSystem : System {
    int updates = 0;
    void Update(World&, float) override { ++updates; }
};
struct SpawningSystem : System {
    // The look-up guards the loop: the 64 systems are added in the first frame only, and later
    // frames find one and add nothing.
    void Update(World& w, float) override {
        // Enough new ones to move the list's storage.
        if (!w.GetSystem<CountingSystem>())
            for (int i = 0; i < 64; ++i) w.AddSystem<CountingSystem>();
    }
};

TEST(Lifecycle, ASystemAddedDuringTheFrameJoinsItWithoutUpsettingTheLoop) {
    World w;
    w.AddSystem<SpawningSystem>();
    w.Step();
    auto* counting = w.GetSystem<CountingSystem>();
    ASSERT_TRUE(counting);
    // The loop over the systems must therefore notice entries appended while it runs, and survive
    // the list moving in memory.
    EXPECT_EQ(counting->updates, 1) << "reached in the frame it was added";
    w.Step();
    EXPECT_EQ(counting->updates, 2);
}

TEST(Lookup, FindsByNamePathTagAndType) {
    Journal j;  // outlives the world, whose teardown still writes to it
    World w;
    GameObject* street = w.CreateObject("Street");
    GameObject* wait = w.CreateObject("WaitingArea", &street->transform());
    wait->tag = "Waypoint";
    wait->AddComponent<Recorder>(&j);
    EXPECT_EQ(w.Find("Street/WaitingArea"), wait);
    // A bare name finds an object below the root as well; the full path is not required.
    EXPECT_EQ(w.Find("WaitingArea"), wait);
    EXPECT_EQ(w.FindWithTag("Waypoint"), wait);
    EXPECT_EQ(w.FindObjectOfType<Recorder>(), wait->GetComponent<Recorder>());
    EXPECT_EQ(street->GetComponentInChildren<Recorder>(), wait->GetComponent<Recorder>());
    // The upward search begins with the object itself, not with its parent.
    EXPECT_EQ(wait->GetComponentInParent<Recorder>(), wait->GetComponent<Recorder>());
    EXPECT_EQ(wait->Path(), "Street/WaitingArea");
    street->SetActive(false);
    EXPECT_EQ(w.Find("Street/WaitingArea"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(w.FindObjectOfType<Recorder>(), nullptr);
    // Passing true includes inactive objects in the search.
    EXPECT_NE(w.FindObjectOfType<Recorder>(true), nullptr);
}
