#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/services/ad_service.h"
#include "platform/services/cutscene_player.h"
#include "platform/services/house_ads.h"
#include "platform/services/network.h"
#include "platform/services/url_opener.h"

using namespace vr;

TEST(AdServiceTest, PresentWhileItsObjectLivesAndRewardsOnlyLiveCallers) {
    World w;
    GameObject* go = w.CreateObject("Mediation");
    auto* ads = go->AddComponent<AdService>();
    auto backend = std::make_unique<RecordingAdBackend>();
    RecordingAdBackend* rec = backend.get();
    ads->SetBackend(std::move(backend));
    EXPECT_TRUE(AdService::instance);

    int rewards = 0;
    ads->ShowInterstitial();
    ads->ShowRewardedVideo([&] { ++rewards; });
    EXPECT_EQ(ads->Count(AdKind::Interstitial), 1);
    EXPECT_EQ(rec->shown.size(), 2u);
    EXPECT_TRUE(rec->GrantReward());
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(rec->GrantReward()) << "one reward per video";

    w.Destroy(go);
    w.Step();
    EXPECT_FALSE(AdService::instance);
}

TEST(HouseAdsTest, InterstitialPacingAndRewardedVideo) {
    HouseAdsSettings s;
    s.minInterstitialGap = 30;
    s.interstitialSeconds = 3;
    s.rewardedSeconds = 5;
    HouseAds ads(s);
    ads.ShowInterstitial();
    EXPECT_EQ(ads.overlay(), HouseAds::Overlay::Interstitial);
    EXPECT_FALSE(ads.CanClose());
    ads.Tick(2);
    EXPECT_TRUE(ads.CanClose());
    ads.Close();
    EXPECT_EQ(ads.overlay(), HouseAds::Overlay::None);

    ads.Tick(10);
    ads.ShowInterstitial();  // 12 s after the first: too soon
    EXPECT_EQ(ads.overlay(), HouseAds::Overlay::None);
    EXPECT_EQ(ads.skippedByPacing(), 1);
    ads.Tick(20);
    ads.ShowInterstitial();
    EXPECT_EQ(ads.interstitialsShown(), 2);
    ads.Tick(3.1);
    EXPECT_EQ(ads.overlay(), HouseAds::Overlay::None) << "an interstitial closes on its own";

    int paid = 0;
    ads.ShowRewardedVideo([&] { ++paid; });
    ads.Tick(4.9);
    EXPECT_EQ(paid, 0);
    ads.Tick(0.2);
    EXPECT_EQ(paid, 1);

    ads.ShowRewardedVideo([&] { ++paid; });
    ads.Close();  // closed early: no reward
    ads.Tick(10);
    EXPECT_EQ(paid, 1);
}

// Each scene makes its own ad service: with one pacing shared, the next scene's interstitial
// still waits out the gap of the last one, and the session cap counts across scenes.
TEST(HouseAdsTest, ASharedPacingHoldsAcrossBackends) {
    HouseAdsSettings s;
    s.minInterstitialGap = 30;
    s.maxInterstitialsPerSession = 2;
    auto pacing = std::make_shared<HouseAdsPacing>();
    {
        HouseAds menu(s, pacing);
        menu.ShowInterstitial();
        EXPECT_EQ(menu.interstitialsShown(), 1);
        menu.Tick(20);
    }
    HouseAds gameplay(s, pacing);
    gameplay.ShowInterstitial();  // 20 s after the menu's
    EXPECT_EQ(gameplay.overlay(), HouseAds::Overlay::None);
    gameplay.Tick(10.5);
    gameplay.ShowInterstitial();
    EXPECT_EQ(gameplay.overlay(), HouseAds::Overlay::Interstitial);
    gameplay.Close();
    gameplay.Tick(40);
    HouseAds again(s, pacing);
    again.ShowInterstitial();
    EXPECT_EQ(again.overlay(), HouseAds::Overlay::None) << "the session's cap of two is spent";
    EXPECT_EQ(again.interstitialsShown(), 2);
}

TEST(NetworkTest, OverrideWins) {
    Network::SetOverride(false);
    EXPECT_FALSE(Network::IsReachable());
    Network::SetOverride(true);
    EXPECT_TRUE(Network::IsReachable());
    Network::SetOverride(std::nullopt);
    EXPECT_EQ(Network::IsReachable(), Network::SystemHasDefaultRoute());
}

TEST(UrlOpenerTest, OnlyPlainHttpsLinksReachTheLauncherAsOneArgument) {
    std::vector<std::vector<std::string>> started;
    UrlOpener::SetLauncher([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    });
    struct Case {
        const char* url;
        bool opened;
    };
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
    EXPECT_NEAR(cam->transform().position().x, 10.0f, 1e-4f);
    cs->Stop();
    EXPECT_EQ(stops, 1) << "stopping a stopped player reports nothing";

    cs->Play();
    w.Advance(0.5);
    cs->Stop();
    EXPECT_EQ(stops, 2);
    EXPECT_FALSE(cs->isPlaying());
}
