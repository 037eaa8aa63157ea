/*
 * Runs the scene from the cutscene to its exit. Awake takes the instance slot, creates the
 * cutscene, disables the player and starts playback; Start adds the listener that hands over to
 * the player when playback stops. Timed work goes through named Invoke calls, and the interstitial
 * timer renews itself. The pause state is nothing but the pause panel's active flag, which Update,
 * the focus handling and the cursor all go by.
 */
#include "game/state/gameplay_manager.h"

#include "game/player/player_detection.h"
#include "game/state/quest_channels.h"
#include "game/state/static_player_prefs.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/network.h"

namespace vr::game {

void GameplayManager::Awake() {
    // A newly loaded gameplay scene always takes over the slot.
    instance = Self<GameplayManager>();
    if (AdService* ads = world().FindObjectOfType<AdService>()) mediation = Ref<AdService>(ads);
    // Tells the ad service to hold interstitials while the pause panel is visible or an item is in
    // use. The Ref lets the callback outlive this controller: once it is gone the answer is false.
    AdService::SetHoldInterstitials([gm = Self<GameplayManager>()] {
        return gm && ((gm->pausePanel && gm->pausePanel->activeInHierarchy()) ||
                      (PlayerDetection::instance && PlayerDetection::instance->isUsingItem));
    });
    BGMusicPlay();
    // Must run before the director is used below, since it may replace playableDirector. It does
    // not start playback, despite its name.
    InstantiateAndPlayStartCutscene();
    // No looking around or acting while the camera flies in.
    if (player) player->SetActive(false);
    if (playableDirector) {
        playableDirector->gameObject()->SetActive(true);
        playableDirector->Play();
    }
}

void GameplayManager::Start() {
    if (taskNo) taskNo->SetText(std::to_string(StaticPlayerPrefs::CurrentTask()));
    if (coineText) coineText->SetText(std::to_string(StaticPlayerPrefs::PlayerCurrency()));
    if (playableDirector) {
        Ref<GameplayManager> self = Self<GameplayManager>();
        playableDirector->stopped.push_back([self](CutscenePlayer* pd) {
            if (self) self->OnPlayableDirectorStopped(pd);
        });
    }
    // On task 0 the first arrow stays up as a hint; from task 1 on it is hidden.
    if (StaticPlayerPrefs::CurrentTask() > 0) TurnOnArrow();
    Invoke("PlayAdd", kAdPeriod, [this] { PlayAdd(); });
    Invoke("EnableEquipments", kEquipmentsDelay, [this] { EnableEquipments(); });
}

void GameplayManager::BGMusicPlay() {
    // In this scene the sound switch governs the music; the music switch is the menu's.
    if (bgMusic) bgMusic->gameObject()->SetActive(StaticPlayerPrefs::SoundEnabled());
}

// When the template cannot be made or has no CutscenePlayer, playableDirector keeps whatever the
// scene assigned to it.
void GameplayManager::InstantiateAndPlayStartCutscene() {
    SceneManager* scenes = SceneManager::Of(world());
    GameObject* cutscene =
        scenes ? scenes->Instantiate("StartingCutscene", Vec3{0, 0, 0}, Quat{1, 0, 0, 0}) : nullptr;
    CutscenePlayer* found = cutscene ? cutscene->GetComponent<CutscenePlayer>() : nullptr;
    if (found) {
        playableDirector = Ref<CutscenePlayer>(found);
    } else {
        Log::Info("The Cutscene Prefab variable is not found ");
    }
}

// Removes the cutscene's whole object, not just its player component.
void GameplayManager::EnablePlayer() {
    if (player) player->SetActive(true);
    if (playableDirector) world().Destroy(playableDirector->gameObject());
}

// Does not enable the player itself; that follows from the stopped listener added in Start.
void GameplayManager::StopCutscene() {
    if (playableDirector) playableDirector->Stop();
}

void GameplayManager::StopCutsceneWithRewardedAd() {
    if (!Network::IsReachable()) {
        NoInternetPanel();
        return;
    }
    if (!AdService::instance) return;
    Ref<GameplayManager> self = Self<GameplayManager>();
    // The cutscene is stopped from the callback given to the ad, not here, and the Ref covers a
    // controller destroyed in the meantime.
    AdService::instance->ShowRewardedVideo([self] {
        if (self) self->StopCutscene();
    });
}

void GameplayManager::NoInternetPanel() {
    if (noInternetPanel) noInternetPanel->SetActive(true);
    Invoke("StopNoInternetPanel", 3.0f, [this] { StopNoInternetPanel(); });
}

void GameplayManager::StopNoInternetPanel() {
    if (noInternetPanel) noInternetPanel->SetActive(false);
}

void GameplayManager::EnableEquipments() {
    if (Equipments) Equipments->SetActive(true);
}

void GameplayManager::TurnOnArrow() {
    if (firstArrow) firstArrow->SetActive(false);
}

void GameplayManager::ButtonClickSound() {
    if (!StaticPlayerPrefs::SoundEnabled()) return;
    if (buttonClick) buttonClick->PlayOneShot(clickSoundClick);
}

void GameplayManager::playPunch1SFX() {
    // A light hit with the sound off shows nothing either.
    if (!StaticPlayerPrefs::SoundEnabled()) return;
    if (AudioSource* channel = QuestChannels::Main()) channel->PlayOneShot(punch1);
    PlayPunchParticle();
}

void GameplayManager::playPunch2SFX() {
    if (StaticPlayerPrefs::SoundEnabled())
        if (AudioSource* channel = QuestChannels::Extra()) channel->PlayOneShot(punch2);
    // A knock-out always shows its burst.
    PlayPunchParticle();
}

// The object is switched on before Play and hidden again by a timer one second later.
void GameplayManager::PlayPunchParticle() {
    if (!punchParticle) return;
    punchParticle->gameObject()->SetActive(true);
    punchParticle->Play();
    Invoke("TurnOffPlayParticle", 1.0f, [this] { TurnOffPlayParticle(); });
}

void GameplayManager::TurnOffPlayParticle() {
    if (punchParticle) punchParticle->gameObject()->SetActive(false);
}

void GameplayManager::TurnOnApprovedUi() {
    if (!acceptedUi) return;
    acceptedUi->SetActive(true);
    StartRoutine(TurnOffAfterDelay(acceptedUi, kBannerTime));
}

void GameplayManager::TurnOnRejectedUi() {
    if (!rejectedUi) return;
    rejectedUi->SetActive(true);
    StartRoutine(TurnOffAfterDelay(rejectedUi, kBannerTime));
}

// Each banner call hides after its own delay: a second call does not extend the first.
Routine GameplayManager::TurnOffAfterDelay(Ref<GameObject> toTurnOff, float delaytime) {
    // With kBannerTime at 1.5, a banner raised again after 1.0 s still goes off at 1.5 s, and the
    // second routine ends at 2.5 s.
    co_await WaitForSeconds(delaytime);
    if (toTurnOff) toTurnOff->SetActive(false);
}

void GameplayManager::startCoinAttractAnimation() {
    if (coineAttractAnimation) coineAttractAnimation->Play();
}

void GameplayManager::Update() {
    InputState* in = InputSystem::StateOf(world());
    if (!in) return;
    // Goes first, so the pause key and the cursor below see a pause caused by losing the window.
    FollowFocus();
    // The pause keys are ignored while the loading panel is up, as a scene change is then under
    // way.
    bool loading = laodingPanel && laodingPanel->activeSelf();
    if (in->PausePressed() && !loading) {
        if (IsPaused())
            ResumeGame();
        else
            PauseGame();
    }
    // Derived from the panel every frame, so the cursor also follows a panel that was opened or
    // closed by other means.
    in->cursorWanted = IsPaused();
}

void GameplayManager::FollowFocus() {
    InputState* in = InputSystem::StateOf(world());
    bool away = in && in->away();
    // Acts only when the focus changes. Otherwise a player away from the window would have the
    // mute state read again each frame, and our own mute would be taken for someone else's.
    if (away == away_) return;
    away_ = away;
    AudioSystem& audio = AudioSystem::Of(world());
    if (away) {
        // An open pause menu is left alone; pausing again would close its settings and restart the
        // ad timer.
        if (!IsPaused()) PauseGame();
        // A sound switched off elsewhere stays off when the window comes back.
        mutedWhileAway_ = !audio.muted();
        audio.SetMuted(true);
    } else if (mutedWhileAway_) {
        mutedWhileAway_ = false;
        audio.SetMuted(false);
    }
}

// The cursor wish and the mute are held by the world's input and audio, not by this component, so
// they are undone here. The mute is lifted only if FollowFocus set it.
void GameplayManager::OnDestroy() {
    if (InputState* in = InputSystem::StateOf(world())) in->cursorWanted = false;
    if (mutedWhileAway_) AudioSystem::Of(world()).SetMuted(false);
}

void GameplayManager::PauseGame() {
    // No interstitial over a pause: the menu only moves the next periodic one back.
    if (AdService::instance) RestartPlayAd();
    // The scene keeps running behind the panel. A pause always opens on its own buttons, even if
    // the settings were left open when the game was last resumed.
    if (pausePanel) {
        if (Transform* settings = pausePanel->transform().Find("Settings"))
            settings->gameObject()->SetActive(false);
        pausePanel->SetActive(true);
    }
    if (InputState* in = InputSystem::StateOf(world())) in->cursorWanted = true;
}

// Leaves the ad timer running from the moment of the pause.
void GameplayManager::ResumeGame() {
    if (pausePanel) pausePanel->SetActive(false);
    if (InputState* in = InputSystem::StateOf(world())) in->cursorWanted = false;
}

// Shows the loading panel for kLoadingTime, 2 s, before the load; the active scene's index is read
// when the load happens.
void GameplayManager::RestartGame() {
    if (laodingPanel) laodingPanel->SetActive(true);
    Invoke("LoadSceneAgain", kLoadingTime, [this] { LoadSceneAgain(); });
}

void GameplayManager::LoadSceneAgain() {
    if (SceneManager* scenes = SceneManager::Of(world())) scenes->LoadScene(scenes->ActiveSceneIndex());
}

void GameplayManager::GoToMainMenu() {
    if (laodingPanel) laodingPanel->SetActive(true);
    Invoke("GoingToMainMenu", kLoadingTime, [this] { GoingToMainMenu(); });
}

void GameplayManager::GoingToMainMenu() {
    // Scene index 1 has to be the main menu.
    if (SceneManager* scenes = SceneManager::Of(world())) scenes->LoadScene(1);
}

void GameplayManager::PlayAdd() {
    Log::Info("PlayAd Started");
    // Booked before the ad is requested and whether or not a service exists, so the cycle goes on
    // without one.
    Invoke("PlayAdd", kAdPeriod, [this] { PlayAdd(); });
    if (AdService::instance) AdService::instance->ShowInterstitial();
}

// Cancels the pending request before booking a new one, so one chain remains. A pause 90 s into
// the period puts the next ad 100 s away instead of 10.
void GameplayManager::RestartPlayAd() {
    Log::Info("Restart PlayAd Started");
    CancelInvoke("PlayAdd");
    Invoke("PlayAdd", kAdPeriod, [this] { PlayAdd(); });
}

// A stop reported by a player that is no longer the current director is ignored.
void GameplayManager::OnPlayableDirectorStopped(CutscenePlayer* pd) {
    if (playableDirector && pd == playableDirector.Get()) EnablePlayer();
}

}  // namespace vr::game
