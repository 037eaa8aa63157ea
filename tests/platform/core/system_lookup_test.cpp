// GetSystem remembers its answers: a miss must not outlive the next AddSystem, a base type finds the
// first system that is one, and asking again gives the same system. Also the end-of-frame sweep
// that drops dead objects, which now counts them instead of looking at every object.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace vr {
namespace {

struct Sound : System {};
struct Music : Sound {};
struct Voices : Sound {};
struct Weather : System {};

TEST(SystemLookup, AMissIsForgottenOnceTheSystemArrives) {
    World w;
    EXPECT_EQ(w.GetSystem<Weather>(), nullptr);
    EXPECT_EQ(w.GetSystem<Weather>(), nullptr);  // the remembered miss
    w.AddSystem<Music>();
    EXPECT_EQ(w.GetSystem<Weather>(), nullptr) << "another system arriving is still a miss";
    auto* weather = w.AddSystem<Weather>();
    EXPECT_EQ(w.GetSystem<Weather>(), weather);
    EXPECT_EQ(w.GetSystem<Weather>(), weather);
}

TEST(SystemLookup, ABaseTypeFindsTheFirstSystemThatIsOneAndKeepsIt) {
    World w;
    w.AddSystem<Weather>();
    auto* voices = w.AddSystem<Voices>();
    auto* music = w.AddSystem<Music>();
    struct Ask {
        const char* what;
        System* (*get)(World&);
        System* expected;
    };
    const Ask asks[] = {
        {"Sound", [](World& x) -> System* { return x.GetSystem<Sound>(); }, voices},
        {"Music", [](World& x) -> System* { return x.GetSystem<Music>(); }, music},
        {"Voices", [](World& x) -> System* { return x.GetSystem<Voices>(); }, voices},
    };
    for (int round = 0; round < 2; ++round)
        for (const Ask& a : asks) EXPECT_EQ(a.get(w), a.expected) << a.what << ", round " << round;
    w.AddSystem<Voices>();  // a later one of the same type does not take the first one's place
    EXPECT_EQ(w.GetSystem<Voices>(), voices);
    EXPECT_EQ(w.GetSystem<Sound>(), voices);
}

TEST(SystemLookup, EachWorldAnswersWithItsOwnSystems) {
    World a;
    auto* inA = a.AddSystem<Music>();
    EXPECT_EQ(a.GetSystem<Music>(), inA);
    World b;
    EXPECT_EQ(b.GetSystem<Music>(), nullptr);
    auto* inB = b.AddSystem<Music>();
    EXPECT_EQ(b.GetSystem<Music>(), inB);
    EXPECT_EQ(a.GetSystem<Music>(), inA);
}

TEST(DeadObjectSweep, DestroyedObjectsLeaveTheListAtTheEndOfTheirFrameOnly) {
    World w;
    GameObject* keep = w.CreateObject("Keep");
    GameObject* parent = w.CreateObject("Parent");
    w.CreateObject("Child", &parent->transform());
    w.Step();
    ASSERT_EQ(w.Objects().size(), 3u);

    w.Destroy(parent);
    EXPECT_EQ(w.Objects().size(), 3u) << "destruction waits for the end of the frame";
    w.Step();
    ASSERT_EQ(w.Objects().size(), 1u) << "the parent and its child both go";
    EXPECT_EQ(w.Objects().front().get(), keep);

    // Quiet frames keep what is alive; a later death is still swept.
    w.Step();
    EXPECT_EQ(w.Objects().size(), 1u);
    w.DestroyImmediate(keep);
    EXPECT_TRUE(w.Objects().empty());
    GameObject* late = w.CreateObject("Late");
    w.Step();
    ASSERT_EQ(w.Objects().size(), 1u);
    EXPECT_EQ(w.Objects().front().get(), late);
}

}  // namespace
}  // namespace vr
