// The gameplay controller on the real scene: music, punches, hint arrow, banners, pause and the
// periodic interstitial, the cutscene hand-over and its skip, restart and the way back to the menu.
#include "game/state/gameplay_manager.h"

#include <gtest/gtest.h>

#include "game/quests/ac_quest_manager.h"
#include "game/state/routine_runner.h"
#include "game/state/static_player_prefs.h"
#include "tests/game/state/gameplay_scene.h"

namespace vr::game {
namespace {

using testing::GameplayScene;
using SPP = StaticPlayerPrefs;

TEST(GameplayManagerMusic, TheSoundSwitchGovernsTheMusicAndTheMusicSwitchDoesNot) {
    struct Case {
        // In the four rows below, musicPlays equals sound whatever music is; two rows differ only
        // in the music switch and expect the same result.
        bool sound, music, musicPlays;
    };
    for (Case c : {Case{false, true, false}, Case{true, false, true}, Case{true, true, true},
                   Case{false, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "sound " << c.sound << " music " << c.music);
        // The switches are set through the scene's setup function, so the music meets them as
        // stored settings and not as a change made during play.
        GameplayScene scene([&] {
            SPP::SetSoundEnabled(c.sound);
            SPP::SetMusicEnabled(c.music);
        });
        ASSERT_TRUE(scene.gameplay && scene.gameplay->bgMusic);
        scene.world.Advance(0.5);
        // Both the object's own switch and the source are checked, since an active object may
        // still hold a silent source.
        EXPECT_EQ(scene.gameplay->bgMusic->gameObject()->activeSelf(), c.musicPlays);
        EXPECT_EQ(scene.gameplay->bgMusic->isPlaying(), c.musicPlays);
    }
}

// The scene's two general channels are the quest manager's; a bare stand-in when the scene has none.
AC_QuestManager* QuestChannels(World& world) {
    if (AC_QuestManager::instance && AC_QuestManager::instance->audioSource &&
        AC_QuestManager::instance->extraAudioSource)
        return AC_QuestManager::instance.Get();
    GameObject* host = world.CreateObject("QuestChannels");
    auto* quests = host->AddComponent<AC_QuestManager>();
    quests->audioSource = host->AddComponent<AudioSource>();
    quests->extraAudioSource = host->AddComponent<AudioSource>();
    AC_QuestManager::instance = quests;
    return quests;
}

TEST(GameplayManagerPunch, ALightHitWithSoundOffShowsNothingWhileAKnockOutStillBursts) {
    GameplayScene scene([] { SPP::SetSoundEnabled(false); });
    QuestChannels(scene.world);
    GameplayManager& gm = *scene.gameplay;
    ASSERT_TRUE(gm.punchParticle);
    scene.world.Advance(0.1);

    // The light hit has to come first: the burst of the knock-out switches the same particle
    // object on, and the check that it is off would then fail.
    gm.playPunch1SFX();
    scene.world.Step();
    EXPECT_FALSE(gm.punchParticle->gameObject()->activeSelf());
    EXPECT_EQ(scene.sounds()->Count("punch1"), 0);

    // The burst of the knock-out does not depend on the sound switch, but its sound does, so the
    // particle plays and the count stays at 0.
    gm.playPunch2SFX();
    EXPECT_TRUE(gm.punchParticle->gameObject()->activeSelf());
    EXPECT_TRUE(gm.punchParticle->isPlaying());
    EXPECT_EQ(scene.sounds()->Count("punch2"), 0);
}

TEST(GameplayManagerPunch, WithSoundOnEachPunchUsesItsChannelAndTheBurstGoesAfterASecond) {
    GameplayScene scene;
    AC_QuestManager* quests = QuestChannels(scene.world);
    GameplayManager& gm = *scene.gameplay;
    scene.world.Advance(0.1);
    AudioSource* channels[] = {quests->audioSource.Get(), quests->extraAudioSource.Get()};
    const std::string main = channels[0]->gameObject()->name, extra = channels[1]->gameObject()->name;

    gm.playPunch1SFX();
    EXPECT_TRUE(gm.punchParticle->gameObject()->activeSelf());
    EXPECT_EQ(scene.sounds()->Count("punch1", main), 1);
    EXPECT_TRUE(channels[0]->isPlaying());
    EXPECT_FALSE(channels[1]->isPlaying());
    // 0.98 s and then 0.04 s more put the two checks at 0.98 and 1.02 s, just before and just
    // after the second the burst lasts.
    scene.world.Advance(0.98);
    EXPECT_TRUE(gm.punchParticle->gameObject()->activeSelf());
    scene.world.Advance(0.04);
    EXPECT_FALSE(gm.punchParticle->gameObject()->activeSelf());

    // The second channel was silent up to here, as checked after the first punch, so its playing
    // now comes from this call.
    gm.playPunch2SFX();
    EXPECT_TRUE(channels[1]->isPlaying());
    EXPECT_EQ(scene.sounds()->Count("punch2", extra), 1);
}

TEST(GameplayManagerClick, TheClickSoundsOnlyWithTheSoundSwitchOn) {
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound);
        GameplayScene scene([&] { SPP::SetSoundEnabled(sound); });
        scene.world.Step();
        scene.gameplay->ButtonClickSound();
        // The sound has to come from the ButtonClick object; a click played on another source
        // would not be counted.
        EXPECT_EQ(scene.sounds()->Count("click", "ButtonClick"), sound ? 1 : 0);
    }
}

TEST(GameplayManagerArrow, ANewPlayerSeesTheFirstArrowUntilTheBalanceReachesTwo) {
    GameplayScene scene([] { SPP::SetPlayerCurrency(1); });
    GameplayManager& gm = *scene.gameplay;
    scene.world.Step();
    ASSERT_TRUE(gm.firstArrow && gm.coineText && gm.taskNo);
    EXPECT_TRUE(gm.firstArrow->activeSelf());
    EXPECT_EQ(gm.coineText->text, "1");
    EXPECT_EQ(gm.taskNo->text, "0");

    // Writing the balance again without reaching two must leave the arrow alone: the amount
    // decides, not the fact that it was written.
    SPP::SetPlayerCurrency(1);
    EXPECT_TRUE(gm.firstArrow->activeSelf());
    SPP::SetPlayerCurrency(2);
    // No frame runs between the new balance and these checks, so the arrow and the coin text have
    // to follow within the setter's own call.
    EXPECT_FALSE(gm.firstArrow->activeSelf());
    EXPECT_EQ(gm.coineText->text, "2");
}

TEST(GameplayManagerArrow, APlayerWithACompletedPackageStartsWithoutTheArrow) {
    // Only the task number is set, not the balance, so the arrow goes because of the finished
    // package and not because of two coins.
    GameplayScene scene([] { SPP::SetCurrentTask(3); });
    GameplayManager& gm = *scene.gameplay;
    EXPECT_TRUE(gm.firstArrow->activeSelf());  // hidden on the first frame, not at creation
    scene.world.Step();
    EXPECT_FALSE(gm.firstArrow->activeSelf());
    EXPECT_EQ(gm.taskNo->text, "3");
}

TEST(GameplayManagerAds, AnInterstitialEveryHundredSeconds) {
    GameplayScene scene;
    ASSERT_TRUE(scene.ads);
    // The checks stand 0.1 s on either side of each slot, at 99.9 and 100.1 s and then at 199.9
    // and 200.1 s, so a drifting or early second request is caught as well.
    scene.world.Advance(99.9);
    EXPECT_EQ(scene.Interstitials(), 0);
    EXPECT_FALSE(Log::Contains("PlayAd Started"));
    scene.world.Advance(0.2);
    EXPECT_EQ(scene.Interstitials(), 1);
    EXPECT_TRUE(Log::Contains("PlayAd Started"));
    scene.world.Advance(99.8);
    EXPECT_EQ(scene.Interstitials(), 1);
    scene.world.Advance(0.2);
    EXPECT_EQ(scene.Interstitials(), 2);
}

TEST(GameplayManagerAds, PausingPostponesTheNextInterstitialAndResumingDoesNot) {
    GameplayScene scene;
    GameplayManager& gm = *scene.gameplay;
    ASSERT_TRUE(gm.pausePanel);
    scene.world.Advance(50);
    // Pausing at 50 s starts the hundred seconds anew, which moves the next request from 100 to
    // 150 s.
    gm.PauseGame();
    EXPECT_TRUE(gm.pausePanel->activeSelf());
    EXPECT_EQ(scene.Interstitials(), 0);  // a pause asks for none of its own
    EXPECT_TRUE(Log::Contains("Restart PlayAd Started"));
    // The ten seconds in the menu count towards the new period. Had resuming started it again, the
    // request would come at 160 s and the last check, at 150.1 s, would find none.
    scene.world.Advance(10);
    gm.ResumeGame();
    EXPECT_FALSE(gm.pausePanel->activeSelf());

    scene.world.Advance(89.9);  // t = 149.9: the old 100-s slot has passed silently
    EXPECT_EQ(scene.Interstitials(), 0);
    scene.world.Advance(0.2);
    EXPECT_EQ(scene.Interstitials(), 1);
}

TEST(GameplayManagerAds, WithoutTheAdServiceThePauseAndTheCycleGoOnSilently) {
    GameplayScene scene;
    GameplayManager& gm = *scene.gameplay;
    scene.world.Destroy(scene.world.Find("Mediation"));
    // The step lets the destruction run its course, so that the service's instance is gone before
    // the pause looks for it.
    scene.world.Step();
    ASSERT_FALSE(AdService::instance);
    gm.PauseGame();
    EXPECT_TRUE(gm.pausePanel->activeSelf());
    EXPECT_FALSE(Log::Contains("Restart PlayAd Started"));  // no ad asked, nothing to restart
    scene.world.Advance(100.1);
    EXPECT_TRUE(Log::Contains("PlayAd Started"));
    // The first round has already run at 100 s, so a call still pending here is the next one: the
    // cycle has not stopped for lack of a service.
    EXPECT_TRUE(gm.IsInvoking("PlayAdd"));
}

TEST(GameplayManagerBanners, ASecondCallDoesNotExtendTheBanner) {
    GameplayScene scene;
    GameplayManager& gm = *scene.gameplay;
    scene.world.Advance(1);
    // Each banner is paired with the method that shows it, so both go through the same timing.
    for (auto [show, banner] : {std::pair{&GameplayManager::TurnOnApprovedUi, gm.acceptedUi},
                                std::pair{&GameplayManager::TurnOnRejectedUi, gm.rejectedUi}}) {
        ASSERT_TRUE(banner);
        (gm.*show)();
        EXPECT_TRUE(banner->activeSelf());
        scene.world.Advance(1.0);
        (gm.*show)();
        // The checks fall 1.48 and 1.52 s after the first call. If the second call, made at 1.0 s,
        // restarted the timer, the banner would stay until 2.5 s and fail the later one.
        scene.world.Advance(0.48);
        EXPECT_TRUE(banner->activeSelf());
        scene.world.Advance(0.04);
        EXPECT_FALSE(banner->activeSelf());  // 1.5 s after the first call
        // Runs past 2.5 s, when a timer from the second call would end, so nothing of this
        // banner's turn reaches into the next one.
        scene.world.Advance(2);
    }
}

// A stand-in rig for the player, switched off at creation like the real one.
GameObject* AttachRig(GameplayScene& scene) {
    GameObject* rig = scene.world.CreateObject("TestRig");
    // Starting switched off is what gives the tests their signal: the rig turning active means the
    // controller has handed over to the player.
    rig->SetActive(false);
    scene.gameplay->player = rig;
    return rig;
}

TEST(GameplayManagerCutscene, TheCutscenePlaysAtCreationAndItsEndHandsOverToThePlayer) {
    GameplayScene scene;
    GameplayManager& gm = *scene.gameplay;
    ASSERT_TRUE(gm.playableDirector);
    EXPECT_TRUE(gm.playableDirector->isPlaying());
    EXPECT_FALSE(Log::Contains("The Cutscene Prefab variable is not found "));
    GameObject* rig = AttachRig(scene);
    // A Ref turns false once its object is destroyed, so it can be asked after the cutscene has
    // gone, when a plain pointer would dangle.
    Ref<GameObject> cutscene = gm.playableDirector->gameObject();
    // The length is read from the director, so the timing below follows the scene's own cutscene;
    // the two bounds only catch a length that is plainly wrong.
    const float length = gm.playableDirector->Duration();
    ASSERT_GT(length, 6.0f);
    ASSERT_LT(length, 10.0f);

    // No time has passed since creation, so the checks fall 0.1 s before and 0.1 s after the end.
    scene.world.Advance(length - 0.1);
    EXPECT_FALSE(rig->activeSelf());
    EXPECT_TRUE(cutscene);
    scene.world.Advance(0.2);
    EXPECT_TRUE(rig->activeSelf());
    EXPECT_FALSE(cutscene);
}

TEST(GameplayManagerCutscene, TheToolsTableAppearsTenSecondsInWhateverTheCutscene) {
    GameplayScene scene;
    GameplayManager& gm = *scene.gameplay;
    GameObject* table = gm.Equipments.Get();
    if (!table) {
        table = scene.world.CreateObject("TestTable");
        gm.Equipments = table;
    }
    table->SetActive(false);
    scene.world.Step();
    // Ended in the first frame, far ahead of its own length, so a table that waited for the
    // cutscene's end would show up well before the ten seconds.
    gm.StopCutscene();  // the end of the cutscene does not bring the table forward
    scene.world.Advance(9.9);
    EXPECT_FALSE(table->activeSelf());
    scene.world.Advance(0.2);
    EXPECT_TRUE(table->activeSelf());
}

TEST(GameplayManagerCutscene, SkippingWithoutNetworkShowsTheNoticeForThreeSecondsAndPlaysOn) {
    GameplayScene scene({}, /*networkUp=*/false);
    GameplayManager& gm = *scene.gameplay;
    auto* runner = scene.world.FindObjectOfType<RoutineRunner>();
    ASSERT_TRUE(runner && runner->skipBtn && gm.noInternetPanel);
    scene.world.Step();

    EXPECT_TRUE(runner->skipBtn->Press());
    EXPECT_TRUE(gm.noInternetPanel->activeSelf());
    EXPECT_TRUE(scene.ads->shown.empty());
    // The notice is checked at 2.95 and 3.05 s after the press, on either side of its three
    // seconds.
    scene.world.Advance(2.95);
    EXPECT_TRUE(gm.noInternetPanel->activeSelf());
    scene.world.Advance(0.1);
    EXPECT_FALSE(gm.noInternetPanel->activeSelf());
    // About three seconds have gone by and the cutscene runs for more than six, so it would not
    // have ended by itself yet; what is proved is that the refused skip left it running.
    EXPECT_TRUE(gm.playableDirector->isPlaying());
}

TEST(GameplayManagerCutscene, SkippingWithNetworkStopsTheCutsceneOnlyWhenTheRewardArrives) {
    GameplayScene scene;
    GameplayManager& gm = *scene.gameplay;
    GameObject* rig = AttachRig(scene);
    auto* runner = scene.world.FindObjectOfType<RoutineRunner>();
    scene.world.Step();
    Ref<GameObject> cutscene = gm.playableDirector->gameObject();

    ASSERT_TRUE(runner->skipBtn->Press());
    ASSERT_EQ(scene.ads->shown.size(), 1u);
    EXPECT_EQ(scene.ads->shown[0], AdKind::RewardedVideo);
    // The video has been asked for but no reward has come. A second of waiting shows that asking
    // alone does not end the cutscene.
    scene.world.Advance(1);
    EXPECT_TRUE(cutscene);
    EXPECT_FALSE(rig->activeSelf());

    // The test plays the backend's part here and pays out the reward, which is the moment the skip
    // takes effect.
    ASSERT_TRUE(scene.ads->GrantReward());
    EXPECT_TRUE(rig->activeSelf());
    // The rig is already on inside the reward call, while the cutscene object is looked at a frame
    // later, once its destruction has taken effect.
    scene.world.Step();
    EXPECT_FALSE(cutscene);
    EXPECT_FALSE(gm.noInternetPanel->activeSelf());
}

TEST(GameplayManagerCutscene, SkippingWithNetworkButNoAdServiceDoesNothing) {
    GameplayScene scene;
    GameplayManager& gm = *scene.gameplay;
    scene.world.Destroy(scene.world.Find("Mediation"));
    scene.world.Step();
    // The network is up, so the notice has no cause to show, and with no service there is no video
    // and so no reward: the call must leave both the cutscene and the panel as they were.
    gm.StopCutsceneWithRewardedAd();
    scene.world.Advance(1);
    EXPECT_TRUE(gm.playableDirector->isPlaying());
    EXPECT_FALSE(gm.noInternetPanel->activeSelf());
}

TEST(GameplayManagerFlow, RestartAndMenuShowTheLoadingPanelForTwoSecondsThenLoad) {
    struct Case {
        // The controller method behind the menu button, called through a member pointer so that
        // both ways out share one body.
        void (GameplayManager::*press)();
        const char* scene;
    };
    for (Case c : {Case{&GameplayManager::RestartGame, "Gameplay"},
                   Case{&GameplayManager::GoToMainMenu, "MainMenu"}}) {
        SCOPED_TRACE(c.scene);
        GameplayScene scene;
        // Watches the controller of the scene that is about to go; it turns false when the load
        // destroys it.
        Ref<GameplayManager> first = scene.gameplay->Self<GameplayManager>();
        scene.world.Advance(1);
        (scene.gameplay->*c.press)();
        EXPECT_TRUE(scene.gameplay->laodingPanel->activeSelf());
        // The checks fall at 1.95 and 2.05 s after the press, on either side of the two seconds of
        // loading.
        scene.world.Advance(1.95);
        EXPECT_TRUE(first);
        scene.world.Advance(0.1);
        EXPECT_FALSE(first);
        // After a restart the name is the same as before, so it could not show a reload by itself;
        // the controller that has gone, checked just above, does that.
        EXPECT_EQ(SceneManager::Of(scene.world)->ActiveSceneName(), c.scene);
    }
}

}  // namespace
}  // namespace vr::game
