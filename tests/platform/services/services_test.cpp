/*
 * Tests ad pacing, house ads, network reachability, link opening and cutscene playback without
 * real ads, a browser or waiting, since time moves only when a test advances its world or ticks
 * the ads. An interstitial is first queued on the service and decided during the next world step,
 * while a rewarded video goes to the backend at once. The hold hook, default backend factory,
 * network override and URL launcher are static settings, so tests that change them put them back
 * before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "platform/core/world.h"
#include "platform/services/ad_service.h"
#include "platform/services/cutscene_player.h"
#include "platform/services/house_ads.h"
#include "platform/services/network.h"
#include "platform/services/url_opener.h"

using namespace vr;

// A service with a recording backend on its own object; `busy` is what the game's hold hook says.
struct AdFixture {
    // The hook captures this fixture and is stored statically, outside the fixture's lifetime. The
    // destructor therefore has to clear it, or a later test would call into a dead object.
    AdFixture() {
        AdService::SetHoldInterstitials([this] { return busy; });
        Spawn();
    }
    ~AdFixture() { AdService::SetHoldInterstitials(nullptr); }
    // A fresh service, as a newly loaded scene brings one.
    void Spawn() {
        // The step lets the destruction take effect before the next service is created, so two
        // never overlap. On the first call there is no object yet and only the step happens.
        if (object) w.Destroy(object);
        w.Step();
        object = w.CreateObject("Mediation");
        ads = object->AddComponent<AdService>();
        auto backend = std::make_unique<RecordingAdBackend>();
        // The service takes ownership of the backend, so the raw pointer is fetched before the
        // move. It belongs to the current service only, and Spawn replaces it together with ads
        // and object.
        rec = backend.get();
        ads->SetBackend(std::move(backend));
    }
    // Turns an absolute moment into the distance still to go: with the clock at 10, a target of 60
    // advances 50. Moments must be given in rising order, since a target already passed would
    // yield a negative step.
    void AdvanceTo(double realSeconds) { w.Advance(realSeconds - w.time.unscaledTime); }
    // Asks for an interstitial and lets the frame that decides it pass.
    AdDecision Ask() {
        // The request stays Pending until the step, so the decision can be read only afterwards.
        // The step also moves the clock on by a frame.
        ads->ShowInterstitial();
        EXPECT_EQ(ads->requests().back().decision, AdDecision::Pending) << "decided on the next frame";
        w.Step();
        return ads->requests().back().decision;
    }
    int ShownOnBackend() const {
        // Rewarded videos land in the same list and are filtered out. The list starts empty after
        // Spawn, unlike the totals kept for the run.
        return static_cast<int>(std::count(rec->shown.begin(), rec->shown.end(), AdKind::Interstitial));
    }

    World w;
    bool busy = false;
    GameObject* object = nullptr;
    AdService* ads = nullptr;
    RecordingAdBackend* rec = nullptr;
};

TEST(AdServiceTest, PresentWhileItsObjectLivesAndRewardsOnlyLiveCallers) {
    AdFixture f;
    EXPECT_TRUE(AdService::instance);

    int rewards = 0;
    f.ads->ShowRewardedVideo([&] { ++rewards; });
    EXPECT_EQ(f.ads->Count(AdKind::RewardedVideo), 1);
    // No step has run and the clock is still within the quiet start, yet the video is already on
    // the backend.
    ASSERT_EQ(f.rec->shown, std::vector<AdKind>{AdKind::RewardedVideo})
        << "asked for by the player: never paced";
    EXPECT_TRUE(f.rec->GrantReward());
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(f.rec->GrantReward()) << "one reward per video";

    f.w.Destroy(f.object);
    f.w.Step();
    EXPECT_FALSE(AdService::instance);
}

// One run on the real clock: the moments the game asks at, and what the policy makes of them.
TEST(AdPolicyTest, InterstitialsWaitForTheQuietStartTheGapAndAFreeGame) {
    // Each row is one ask, and rows depend on the ones before them, because a Shown row restarts
    // the gap for those that follow.
    struct Moment {
        const char* what;
        double at;  // real seconds of the run
        bool paused;
        bool busy;
        AdDecision expected;
    };
    // Times are built from the policy's constants. The first ad shows at quiet + 1 and the second
    // at quiet + 1 + gap + 7, as the two Held asks between them do not restart the gap. From
    // there, an ask at 2 * gap + 6 comes gap - 1 seconds later and is too soon, while one at 2 *
    // gap + 7.5 comes gap + 0.5 seconds later and passes. The half second leaves room for the
    // frame in which the previous ad was decided.
    const double quiet = AdPolicy::kQuietStartSeconds, gap = AdPolicy::kMinGapSeconds;
    const Moment moments[] = {
        {"at start", 1, false, false, AdDecision::QuietStart},
        {"the end of the quiet start", quiet - 0.5, false, false, AdDecision::QuietStart},
        {"after a verdict, the quiet start over", quiet + 1, false, false, AdDecision::Shown},
        {"a minute after it", quiet + 61, false, false, AdDecision::TooSoon},
        {"paused, the gap over", quiet + 1 + gap + 5, true, false, AdDecision::Held},
        {"during a rocket flight", quiet + 1 + gap + 6, false, true, AdDecision::Held},
        {"the flight over", quiet + 1 + gap + 7, false, false, AdDecision::Shown},
        {"a second short of the gap", quiet + 1 + 2 * gap + 6, false, false, AdDecision::TooSoon},
        {"two minutes after the last one", quiet + 1 + 2 * gap + 7.5, false, false, AdDecision::Shown},
    };
    AdFixture f;
    int shown = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        // Paused from the previous moment on: game time stands still, the run's real clock does not.
        f.w.time.timeScale = m.paused ? 0.0f : 1.0f;
        f.busy = m.busy;
        f.AdvanceTo(m.at);
        // Comparing the names makes a failure print readable decisions.
        EXPECT_EQ(ToString(f.Ask()), ToString(m.expected));
        if (m.expected == AdDecision::Shown) ++shown;
        EXPECT_EQ(f.ShownOnBackend(), shown);
        EXPECT_EQ(f.ads->Shown(AdKind::Interstitial), shown);
    }
    // Refused and held asks count here as well, whereas Shown counts only those that reached the
    // screen.
    EXPECT_EQ(f.ads->Count(AdKind::Interstitial), static_cast<int>(std::size(moments)))
        << "every ask is kept";
}

// Each scene brings its own service: the gap, the cap and the totals belong to the run.
TEST(AdPolicyTest, TheRunsPacingOutlivesEachScenesServiceUpToTheRunsCap) {
    AdFixture f;
    f.AdvanceTo(AdPolicy::kQuietStartSeconds + 1);
    f.ads->ShowInterstitial();
    f.ads->ShowInterstitial();  // two asks in one frame
    f.w.Step();
    // Both asks are decided in order within a single step. The first is shown and starts the gap,
    // so the second is refused although no time has passed between them.
    ASSERT_EQ(f.ads->requests().size(), 2u);
    EXPECT_EQ(f.ads->requests()[0].decision, AdDecision::Shown);
    EXPECT_EQ(f.ads->requests()[1].decision, AdDecision::TooSoon) << "never two at once";

    f.Spawn();
    f.w.Advance(30);
    EXPECT_EQ(f.Ask(), AdDecision::TooSoon) << "a new scene does not reset the gap";
    // Starts at 1 because one interstitial was already shown before the loop, which brings the run
    // exactly to its cap. Each round uses a new service, so the count must be kept beyond any
    // single one.
    for (int i = 1; i < AdPolicy::kMaxInterstitialsPerRun; ++i) {
        f.Spawn();
        f.w.Advance(AdPolicy::kMinGapSeconds);
        EXPECT_EQ(f.Ask(), AdDecision::Shown) << i;
    }
    f.Spawn();
    // Three gaps of waiting rule out TooSoon, leaving the cap as the reason for the refusal.
    f.w.Advance(AdPolicy::kMinGapSeconds * 3);
    EXPECT_EQ(f.Ask(), AdDecision::RunCap);
    EXPECT_EQ(f.ads->policy().interstitialsShown(), AdPolicy::kMaxInterstitialsPerRun);
    const AdTally& run = f.ads->runTally();
    // The three extra requests are the refused ones: the second ask of the first frame, the one 30
    // seconds later, and the one over the cap.
    EXPECT_EQ(run.Requested(AdKind::Interstitial), AdPolicy::kMaxInterstitialsPerRun + 3);
    EXPECT_EQ(run.Shown(AdKind::Interstitial), AdPolicy::kMaxInterstitialsPerRun);
    EXPECT_EQ(f.ads->Count(AdKind::Interstitial), 1) << "this scene's own service asked once";
}

TEST(HouseAdsTest, InterstitialClosesOnItsOwnOrByThePlayerAndRewardsOnlyAWatchedVideo) {
    HouseAdsSettings s;
    s.interstitialSeconds = 3;
    s.rewardedSeconds = 5;
    HouseAds ads(s);
    ads.ShowInterstitial();
    EXPECT_EQ(ads.overlay(), HouseAds::Overlay::Interstitial);
    EXPECT_TRUE(ads.ShowingAd());
    EXPECT_FALSE(ads.CanClose());
    ads.Close();
    EXPECT_EQ(ads.overlay(), HouseAds::Overlay::Interstitial) << "not before the close countdown";
    // After 2 of the 3 seconds the ad may be closed by hand but would not yet have closed by
    // itself.
    ads.Tick(2);
    EXPECT_TRUE(ads.CanClose());
    ads.Close();
    EXPECT_EQ(ads.overlay(), HouseAds::Overlay::None);
    EXPECT_FALSE(ads.ShowingAd());

    ads.ShowInterstitial();
    ads.Tick(3.1);
    EXPECT_EQ(ads.overlay(), HouseAds::Overlay::None) << "an interstitial closes on its own";
    EXPECT_EQ(ads.interstitialsShown(), 2);

    int paid = 0;
    ads.ShowRewardedVideo([&] { ++paid; });
    // Ignored while the video is up, not queued: the count of interstitials is still 2 at the end.
    ads.ShowInterstitial();
    EXPECT_EQ(ads.overlay(), HouseAds::Overlay::RewardedVideo) << "an interstitial never buries a video";
    ads.Tick(4.9);
    EXPECT_EQ(paid, 0);
    // Brings the video to 5.1 of its 5 seconds; at 4.9 nothing had been paid.
    ads.Tick(0.2);
    EXPECT_EQ(paid, 1);

    ads.ShowRewardedVideo([&] { ++paid; });
    ads.Close();  // closed early: no reward
    // Runs well past the video's length to show that the callback was dropped on closing and does
    // not fire late.
    ads.Tick(10);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(ads.interstitialsShown(), 2);
}

// House ads behind the service: the policy paces them like any backend, and an ad still up holds
// the next one; the window's shared tally counts across the scenes' backends.
TEST(HouseAdsTest, BehindTheServiceAnAdStillUpHoldsTheNext) {
    World w;
    // The factory holds its own reference to the tally and hands it to each backend it makes, so
    // the count does not end with one scene's service.
    auto tally = std::make_shared<HouseAdsPacing>();
    AdService::SetDefaultBackendFactory(
        [tally] { return std::make_unique<HouseAds>(HouseAdsSettings{}, tally); });
    auto* service = w.CreateObject("Mediation")->AddComponent<AdService>();
    // The service already has its backend by now, so the factory can be removed without affecting
    // it, and later tests do not inherit it.
    AdService::SetDefaultBackendFactory(nullptr);
    auto* house = dynamic_cast<HouseAds*>(service->backend());
    ASSERT_TRUE(house);

    service->ShowInterstitial();
    w.Step();
    EXPECT_EQ(house->overlay(), HouseAds::Overlay::None) << "the quiet start";
    w.Advance(AdPolicy::kQuietStartSeconds);
    service->ShowRewardedVideo([] {});
    // The video goes up immediately, while this ask waits for the step. By the time it is decided
    // the video is on screen, hence OnScreen rather than a pacing refusal.
    service->ShowInterstitial();
    w.Step();
    EXPECT_EQ(service->requests().back().decision, AdDecision::OnScreen);
    EXPECT_EQ(house->overlay(), HouseAds::Overlay::RewardedVideo);
    w.Advance(10);  // the video has run out
    service->ShowInterstitial();
    w.Step();
    EXPECT_EQ(service->requests().back().decision, AdDecision::Shown);
    EXPECT_EQ(house->overlay(), HouseAds::Overlay::Interstitial);
    // One video and one interstitial were shown; only the interstitial enters the tally.
    EXPECT_EQ(tally->shown, 1);
}

TEST(NetworkTest, OverrideWins) {
    Network::SetOverride(false);
    EXPECT_FALSE(Network::IsReachable());
    Network::SetOverride(true);
    EXPECT_TRUE(Network::IsReachable());
    // An empty override hands the answer back to the system's default route, whatever that is on
    // the machine running the test.
    Network::SetOverride(std::nullopt);
    EXPECT_EQ(Network::IsReachable(), Network::SystemHasDefaultRoute());
}

TEST(UrlOpenerTest, OnlyPlainHttpsLinksReachTheLauncherAsOneArgument) {
    std::vector<std::vector<std::string>> started;
    // The launcher stands in for starting a process: it records the arguments and reports success.
    // It refers to a local vector, so it must be removed before the test returns.
    UrlOpener::SetLauncher([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    });
    struct Case {
        const char* url;
        bool opened;
    };
    // Refusals cover other schemes, a missing host, and a space or double quote inside the link. A
    // dollar sign and parentheses are let through, since the link travels as one argument and is
    // not parsed by a shell.
    const Case cases[] = {
        {"https://example.org/game?id=1&x=2", true},
        {"http://example.org", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/\";rm -rf ~", false},
        {"https://example.org/$(id)", true},  // harmless: no shell ever sees it
        {"-https://example.org", false},
        {"javascript:alert(1)", false},
    };
    for (const Case& c : cases) {
        started.clear();
        EXPECT_EQ(UrlOpener::Open(c.url), c.opened) << c.url;
        if (c.opened) {
            ASSERT_EQ(started.size(), 1u);
            // The whole argument list is compared, so an extra option or a link split in two would
            // fail.
            EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(started.empty()) << c.url;
        }
    }
    UrlOpener::SetLauncher(nullptr);
}

TEST(CutscenePlayerTest, MovesTargetAndReportsStopOnceWhetherRunOutOrStopped) {
    World w;
    GameObject* cam = w.CreateObject("Camera");
    auto* cs = w.CreateObject("Cutscene")->AddComponent<CutscenePlayer>();
    cs->target = Ref<GameObject>(cam);
    // Each key holds a time, a position and a rotation. Over 2 seconds x goes from 0 to 10, so it
    // should be about 5 after 1 second.
    cs->keys = {{0, {0, 0, 0}, {0, 0, 0}}, {2, {10, 0, 0}, {0, 90, 0}}};
    GameObject* sign = w.CreateObject("Sign");
    sign->SetActive(false);
    CutsceneActivation on;
    on.time = 0.5f;
    on.target = Ref<GameObject>(sign);
    cs->activations.push_back(on);
    int stops = 0;
    cs->stopped.push_back([&](CutscenePlayer* p) {
        EXPECT_EQ(p, cs);
        ++stops;
    });
    cs->Play();
    // The advances add up to 0.45, 0.55, 1.0, 1.95 and 2.05 seconds. They fall just either side of
    // the activation at 0.5 and of the end at 2, so small frame steps cannot blur the result.
    w.Advance(0.45);
    EXPECT_FALSE(sign->activeSelf());
    w.Advance(0.1);
    EXPECT_TRUE(sign->activeSelf());
    w.Advance(0.45);
    EXPECT_NEAR(cam->transform().position().x, 5.0f, 0.3f);
    EXPECT_TRUE(cs->isPlaying());
    w.Advance(0.95);
    EXPECT_EQ(stops, 0);
    w.Advance(0.1);
    EXPECT_EQ(stops, 1);
    // The tolerance is far tighter than at the halfway check because the target must rest on the
    // last key, not wherever the final frame happened to land.
    EXPECT_NEAR(cam->transform().position().x, 10.0f, 1e-4f);
    cs->Stop();
    EXPECT_EQ(stops, 1) << "stopping a stopped player reports nothing";

    // A player that has run out can be played again. Stopping it at 0.5 of 2 seconds then reports
    // one more stop.
    cs->Play();
    w.Advance(0.5);
    cs->Stop();
    EXPECT_EQ(stops, 2);
    EXPECT_FALSE(cs->isPlaying());
}
