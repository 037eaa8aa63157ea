// What the player sees of the game's many interstitial requests, on the real gameplay scene: none in
// the first two minutes, none over the pause menu or a tool's reaction, two minutes between two.
#include "platform/services/ad_policy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <vector>

#include "game/customers/autoplay_verdicts.h"
#include "game/state/gameplay_manager.h"
#include "platform/services/ad_service.h"
#include "tests/game/customers/customer_scene.h"
#include "tests/game/tools/tools_scene.h"

namespace vr::game {
namespace {

using testing::CustomerScene;
using testing::ToolsScene;

constexpr double kQuiet = AdPolicy::kQuietStartSeconds;
constexpr double kGap = AdPolicy::kMinGapSeconds;

int OnBackend(const RecordingAdBackend& backend) {
    return static_cast<int>(std::count(backend.shown.begin(), backend.shown.end(), AdKind::Interstitial));
}

std::vector<AdRequest> Interstitials() {
    std::vector<AdRequest> out;
    if (AdService::instance)
        for (const AdRequest& r : AdService::instance->requests())
            if (r.kind == AdKind::Interstitial) out.push_back(r);
    return out;
}

// The decision on the newest interstitial request, once the frame after it has passed.
struct Asks {
    explicit Asks(ToolsScene& s) : scene(s) {}
    double Now() const { return scene.world.time.unscaledTime; }
    void AdvanceTo(double realSeconds) {
        if (realSeconds > Now()) scene.world.Advance(realSeconds - Now());
    }
    // Runs frames until the game has asked again, then lets the deciding frame pass.
    AdDecision NextAsk(double limit) {
        const size_t before = Interstitials().size();
        EXPECT_TRUE(scene.AdvanceUntil([&] { return Interstitials().size() > before; }, limit))
            << "the game did not ask";
        return Decided();
    }
    AdDecision Decided() {
        scene.world.Step();
        auto all = Interstitials();
        return all.empty() ? AdDecision::Pending : all.back().decision;
    }
    ToolsScene& scene;
};

#define EXPECT_DECISION(actual, expected) EXPECT_STREQ(ToString(actual), ToString(expected))

TEST(AdPolicyOnGameplay, QuietStartToolReactionPauseAndTheGapHoldTheGamesRequestsBack) {
    ToolsScene scene;
    ASSERT_TRUE(AdService::instance && GameplayManager::instance);
    Asks asks(scene);
    GameplayManager& gm = *GameplayManager::instance;

    // At start: the controller's periodic ask, 100 s in.
    EXPECT_DECISION(asks.NextAsk(GameplayManager::kAdPeriod + 1), AdDecision::QuietStart);
    EXPECT_NEAR(asks.Now(), GameplayManager::kAdPeriod, 1.0);

    // A rocket flight across the end of the quiet start: picking the bag asks (still quiet), the
    // flight holds an ask past it, the landing's own ask is the run's first interstitial.
    scene.PickAndFace("JetBag");
    EXPECT_DECISION(Interstitials().back().decision, AdDecision::QuietStart) << "picking the bag";
    asks.AdvanceTo(kQuiet - 4);
    ASSERT_LT(asks.Now(), kQuiet - 2) << "the flight must straddle the end of the quiet start";
    scene.detection->UseItem();
    const double used = asks.Now();
    asks.AdvanceTo(std::max(used + 5.5, kQuiet + 0.5));
    ASSERT_TRUE(scene.detection->isUsingItem) << "in flight";
    AdService::instance->ShowInterstitial();
    EXPECT_DECISION(asks.Decided(), AdDecision::Held) << "during the flight";
    EXPECT_DECISION(asks.NextAsk(5), AdDecision::Shown) << "after the landing";
    const double first = asks.Now();
    EXPECT_GT(first, used + 7.5);

    // The pause menu, the gap over: whatever asks meanwhile is held; the next verdict is shown.
    asks.AdvanceTo(first + kGap + 1);
    gm.PauseGame();
    ASSERT_TRUE(gm.pausePanel && gm.pausePanel->activeSelf());
    scene.world.Step();
    AdService::instance->ShowInterstitial();
    EXPECT_DECISION(asks.Decided(), AdDecision::Held) << "paused";
    EXPECT_EQ(AdService::instance->Shown(AdKind::Interstitial), 1);
    gm.ResumeGame();
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 30));
    scene.First()->ApprovedWalk();
    EXPECT_DECISION(asks.NextAsk(15), AdDecision::Shown) << "the approved customer at the club door";
    const double second = asks.Now();

    // Two minutes after the last one, and not a moment before.
    asks.AdvanceTo(second + kGap - 1);
    AdService::instance->ShowInterstitial();
    EXPECT_DECISION(asks.Decided(), AdDecision::TooSoon);
    asks.AdvanceTo(second + kGap + 0.2);
    AdService::instance->ShowInterstitial();
    EXPECT_DECISION(asks.Decided(), AdDecision::Shown);

    EXPECT_EQ(OnBackend(*scene.ads), 3) << "what reached the backend";
    EXPECT_EQ(AdService::instance->Shown(AdKind::Interstitial), 3);
    EXPECT_GT(AdService::instance->Count(AdKind::Interstitial), 7) << "every request is kept";
}

// The verdicts autoplay asks for an interstitial after nearly every customer; over twenty minutes
// the player still sees at most ten, none early and never two within the gap.
TEST(AdPolicyOnGameplay, TwentyMinutesOfVerdictsShowAtMostTenInterstitials) {
    CustomerScene scene(1);
    auto* autoplay = scene.world.AddSystem<AutoplayVerdicts>();
    scene.world.Advance(20 * 60);
    ASSERT_TRUE(AdService::instance);

    std::vector<double> shownAt;
    for (const AdRequest& r : Interstitials())
        if (r.decision == AdDecision::Shown) shownAt.push_back(r.realTime);
    const int requested = AdService::instance->Count(AdKind::Interstitial);
    std::cout << "twenty minutes of verdicts: " << autoplay->approved() + autoplay->rejected()
              << " verdicts, " << requested << " interstitials requested, " << shownAt.size() << " shown\n";
    RecordProperty("interstitials_requested", requested);
    RecordProperty("interstitials_shown", static_cast<int>(shownAt.size()));

    EXPECT_GT(requested, 30) << "the game keeps asking";
    EXPECT_LE(shownAt.size(), 10u);
    EXPECT_GE(shownAt.size(), 5u) << "the policy still lets some through";
    ASSERT_FALSE(shownAt.empty());
    EXPECT_GE(shownAt.front(), kQuiet);
    for (size_t i = 1; i < shownAt.size(); ++i) EXPECT_GE(shownAt[i] - shownAt[i - 1], kGap) << i;
    EXPECT_EQ(OnBackend(*scene.ads), static_cast<int>(shownAt.size()));
}

}  // namespace
}  // namespace vr::game
