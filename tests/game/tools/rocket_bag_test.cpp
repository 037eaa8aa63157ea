// The rocket bag on the real scene: strap-on, wave, launch, a flight through three points, the
// landing out of sight, the rewards a moment later and the flown customer gone for good after that.
#include "game/tools/rocket_bag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "game/feedback/game_feel_manager.h"
#include "game/state/static_player_prefs.h"
#include "tests/game/tools/tool_timeline.h"

namespace vr::game {
namespace {

using testing::Aiming;
using testing::ClearNotice;
using testing::Notice;
using testing::Quests;
using testing::Reports;
using testing::Timeline;
using testing::ToolsScene;
using SPP = StaticPlayerPrefs;

// A missing manager reads as not shaking, so the first test asserts the instance up front; a false
// there then means the shake is over.
bool Shaking() {
    return GameFeelManager::instance && GameFeelManager::instance->IsShaking();
}

// The use, and the flight to come, numbered from the use: 1 s strap-on, 3.5 s wave, 3 s flight.
TEST(RocketBag, StrapsOnLaunchesAt4_5LandsAt7_5PaysAt7_6AndDestroysTheCustomerAt12_5) {
    ToolsScene scene;
    GameObject* tool = scene.Tool("JetBag");
    ASSERT_TRUE(tool);
    // The exhaust is a child of the bag with its own active flag, so it can be hidden while the
    // bag stays visible on its slot.
    Transform* exhaust = tool->transform().Find("Exhaust");
    ASSERT_TRUE(exhaust);
    GameObject* particles = exhaust->gameObject();
    ASSERT_TRUE(GameFeelManager::instance);

    // The use, then the approval the flight counts as, then nothing.
    QuestPackage package;
    // The order matters, because a report only moves the index when it fits the quest now waiting:
    // the use takes it to 1 and the approval to 2.
    AC_QuestData use, approve, never;
    use.objectiveType = QuestObjectiveType::UseItem;
    use.requiredItem = Features::JetBag;
    approve.objectiveType = QuestObjectiveType::ApproveCustomer;
    never.objectiveType = QuestObjectiveType::PickItem;
    never.requiredItem = Features::none;
    package.quests = {use, approve, never};
    Quests().questPackages = {package};

    scene.PickAndFace("JetBag");
    Ref<Customer> flown = scene.First();
    // The sex is fixed by hand so that the landing line must be one of the two male ones checked
    // below.
    flown->isMale = true;
    flown->isFemale = false;
    GameObject* flownObject = flown->gameObject();
    // The raw pointer serves while the customer exists; the Ref reads as null once the object is
    // destroyed, which is what the last timing check relies on.
    Ref<GameObject> flownRef(flownObject);
    const int coins = SPP::PlayerCurrency();
    const int approved = SPP::CustomersApproved();
    const int rejected = SPP::CustomersRejected();
    ClearNotice();

    Timeline clock(scene.world);
    // Marked right before the use, so each At() below counts from it. Each step is bracketed by
    // 0.05 s on either side: the strap-on at 1 s is checked at 0.95 and 1.05, the launch at 4.5 s
    // at 4.45 and 4.55.
    clock.Mark();
    scene.detection->UseItem();
    clock.At(0.95);
    EXPECT_FALSE(particles->activeSelf());
    EXPECT_EQ(Reports(), 0);
    clock.At(1.05);
    EXPECT_TRUE(particles->activeSelf()) << "the exhaust shows once the bag is on";
    EXPECT_EQ(Reports(), 1) << "the use is reported on the strap-on";
    // The bag itself hangs on the customer's mount from here, rather than a copy of it being shown
    // there.
    EXPECT_EQ(tool->transform().parent(), &flown->rocketBag->transform());
    EXPECT_EQ(scene.CustomerState(), Customer::kWaveHand);

    clock.At(4.45);
    EXPECT_EQ(Notice(), "");
    EXPECT_FALSE(Shaking());
    // Kept as a value just before the launch, since the customer's own position changes during the
    // flight and the height is measured against this one.
    const Vec3 ground = flown->transform()->position();
    clock.At(4.55);
    EXPECT_EQ(Notice(), "Rocket Bag Attached");
    EXPECT_TRUE(Shaking());
    EXPECT_TRUE(scene.detection->isUsingItem);

    clock.At(7.45);
    EXPECT_TRUE(flownObject->activeSelf());
    EXPECT_GT(flown->transform()->position().y, ground.y + 10) << "well up in the sky";
    EXPECT_TRUE(Shaking()) << "the shake lasts the whole flight";
    EXPECT_TRUE(particles->activeSelf());
    clock.At(7.55);
    EXPECT_FALSE(flownObject->activeSelf()) << "vanished at the last point";
    EXPECT_FALSE(Shaking());
    EXPECT_FALSE(particles->activeSelf());
    // The bag is back and the guard free at the landing itself, without waiting for the rewards or
    // for the customer to be destroyed.
    EXPECT_TRUE(scene.AtSlot("JetBag"));
    EXPECT_TRUE(tool->activeSelf());
    EXPECT_TRUE(Aiming(*scene.detection));
    const std::string line = Notice();
    EXPECT_TRUE(line == "He will party in the Mars Now!" || line == "He's does not like to Fly!") << line;
    EXPECT_EQ(SPP::PlayerCurrency(), coins) << "not paid before the rewards step";
    EXPECT_EQ(Reports(), 1);

    // 7.55 and 7.65 bracket the rewards at 7.6 s, a separate step 0.1 s after the landing.
    clock.At(7.65);
    EXPECT_EQ(SPP::PlayerCurrency(), coins + 5);
    EXPECT_EQ(Reports(), 2) << "the flight counts as an approval";
    // The flown customer still exists at this moment, so Get() is not null; an empty front place
    // passes as well, and the wait at the end covers the successor.
    EXPECT_NE(scene.First(), flown.Get()) << "the flown customer has left the queue";

    clock.At(12.45);
    EXPECT_TRUE(flownRef);
    clock.At(12.55);
    EXPECT_FALSE(flownRef) << "destroyed five seconds after the landing";

    EXPECT_EQ(SPP::PlayerCurrency(), coins + 5) << "one flight pays once";
    // The flight satisfies the approval quest and pays, yet leaves the saved counts of approved
    // and rejected customers as they were.
    EXPECT_EQ(SPP::CustomersApproved(), approved);
    EXPECT_EQ(SPP::CustomersRejected(), rejected);
    EXPECT_EQ(Reports(), 2);
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 20))
        << "the next customer comes forward";
    EXPECT_NE(scene.First(), nullptr);
}

// A woman gets her own line; one of neither sex gets none, and still pays.
TEST(RocketBag, TheLandingLineFollowsTheCustomersSex) {
    struct Case {
        const char* label;
        bool male, female;
        std::set<std::string> lines;  // empty: no line
    } const cases[] = {
        {"woman", false, true, {"She will party in the Mars Now!", "She'sdoes not like to Fly!"}},
        {"neither", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ToolsScene scene;
        scene.PickAndFace("JetBag");
        scene.First()->isMale = c.male;
        scene.First()->isFemale = c.female;
        const int coins = SPP::PlayerCurrency();
        Timeline clock(scene.world);
        clock.Mark();
        scene.detection->UseItem();
        // 7.0 s lies between the launch notice at 4.5 s and the landing at 7.5 s, so whatever the
        // box holds afterwards came from the landing.
        clock.At(7.0);
        ClearNotice();  // drops "Rocket Bag Attached"
        clock.At(7.65);
        if (c.lines.empty()) {
            EXPECT_EQ(Notice(), "");
        } else {
            EXPECT_TRUE(c.lines.count(Notice())) << Notice();
        }
        EXPECT_EQ(SPP::PlayerCurrency(), coins + 5);
    }
}

// The second point is drawn per flight: every flight passes through one of the three, and across
// seeds more than one of them is drawn.
TEST(RocketBag, EachFlightPassesThroughOneOfTheAuthoredSecondPoints) {
    std::set<int> drawn;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        // Each seed gets a fresh scene and a single flight, so each draw starts from its own seed.
        ToolsScene scene(seed);
        std::vector<GameObject*> seconds;
        for (const char* name : {"Second_0", "Second_1", "Second_2"}) {
            GameObject* p = scene.world.Find(std::string("Equipments/RocketFlight/") + name);
            ASSERT_TRUE(p) << name;
            seconds.push_back(p);
        }
        scene.PickAndFace("JetBag");
        Ref<Customer> flown = scene.First();
        Timeline clock(scene.world);
        clock.Mark();
        scene.detection->UseItem();
        clock.At(4.5);
        std::vector<float> nearest(seconds.size(), std::numeric_limits<float>::max());
        // Stepping frame by frame samples the whole path, where one At() would show only its end.
        // The loop stops at 7.4 s, before the landing at 7.5 s, and the Ref check ends it early if
        // the customer is gone.
        while (clock.Since() < 7.4 && flown) {
            scene.world.Step();
            for (size_t i = 0; i < seconds.size(); ++i)
                nearest[i] = std::min(nearest[i], glm::length(flown->transform()->position() -
                                                              seconds[i]->transform().position()));
        }
        // Counting the matches tells a flight that missed all three points (0) from one that
        // touched several (2 or 3); through stays -1 when none came within 0.05.
        int through = -1, count = 0;
        for (size_t i = 0; i < nearest.size(); ++i)
            if (nearest[i] < 0.05f) {
                through = static_cast<int>(i);
                ++count;
            }
        EXPECT_EQ(count, 1) << nearest[0] << " " << nearest[1] << " " << nearest[2];
        if (through >= 0) drawn.insert(through);
    }
    EXPECT_GT(drawn.size(), 1u);
}

// A verdict given while the bag is strapped on already paid and counted the customer: the flight
// that follows adds neither coins nor another approval step.
TEST(RocketBag, ACustomerDecidedDuringTheWaveIsNotPaidTwice) {
    for (bool approve : {true, false}) {
        SCOPED_TRACE(approve ? "approved" : "rejected");
        ToolsScene scene;
        // Three approval quests leave room for a surplus report: with only one, a second approval
        // would meet the closing quest and not show in the index.
        testing::CountReports(QuestObjectiveType::ApproveCustomer, Features::none, 3);
        scene.PickAndFace("JetBag");
        Ref<Customer> flown = scene.First();
        const int coins = SPP::PlayerCurrency();
        Timeline clock(scene.world);
        clock.Mark();
        scene.detection->UseItem();
        // 2.0 s falls inside the wave, after the strap-on at 1 s and before the launch at 4.5 s.
        clock.At(2.0);
        if (approve)
            flown->ApprovedWalk();
        else
            flown->RejectedWalk();
        // Read without stepping the world, so these hold what the verdict call did by itself; the
        // flight is compared against them.
        const int paid = SPP::PlayerCurrency() - coins;
        const int steps = Reports();
        EXPECT_EQ(paid, approve ? Customer::kApprovalCoins : 0);
        // Past the rewards step at 7.6 s, when a second payment would have shown.
        clock.At(8.0);
        EXPECT_EQ(SPP::PlayerCurrency() - coins, paid) << "the flight pays nothing more";
        EXPECT_EQ(Reports(), steps) << "and counts no second approval";
        ASSERT_TRUE(
            scene.AdvanceUntil([&] { return scene.AtSlot("JetBag") && Aiming(*scene.detection); }, 10));
    }
}

}  // namespace
}  // namespace vr::game
