#pragma once
// The gameplay scene's controller: the opening cutscene and the hand-over to the player, the tools
// table a few seconds in, the head-up counters, the shared sounds and banners, pause / restart /
// back to the menu, and the interstitial every 100 s.
#include <functional>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/services/ad_service.h"
#include "platform/services/cutscene_player.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_particle_burst.h"

namespace vr::game {

class GameplayManager : public Component {
public:
    // The controller of the open gameplay scene; false in the main menu or once it is destroyed.
    static inline Ref<GameplayManager> instance;

    // Found in the scene at creation; requests go through AdService::instance all the same.
    Ref<AdService> mediation;
    Ref<AudioSource> bgMusic;
    Ref<AudioSource> buttonClick;
    std::string clickSoundClick = "click";
    std::string punch1 = "punch1";
    std::string punch2 = "punch2";
    Ref<AudioSource> customerResponse;
    Ref<GameObject> acceptedUi;
    Ref<GameObject> rejectedUi;
    Ref<GameObject> Equipments;
    Ref<UIParticleBurst> punchParticle;
    Ref<GameObject> equipmentsParent;
    Ref<GameObject> noInternetPanel;
    Ref<GameObject> firstArrow;
    Ref<GameObject> scannerArrow;
    Ref<Text> taskNo;
    // Raised when a customer is rejected; nothing listens yet.
    static inline std::function<void()> OnCustomerCheckedOut;
    Ref<GameObject> pausePanel;
    Ref<GameObject> laodingPanel;
    Ref<UIParticleBurst> coineAttractAnimation;
    Ref<Text> coineText;
    std::string coineReciveSound = "coin";
    // Replaced at creation by the player of the "StartingCutscene" template.
    Ref<CutscenePlayer> playableDirector;
    Ref<GameObject> player;
    // Authored but unused: the cutscene is loaded by name.
    Ref<GameObject> cutscenePrefab;

    void Awake() override;
    void Start() override;
    // The pause keys and the window's focus: Esc / P / Start toggle the pause menu, leaving the
    // window pauses and mutes, coming back unmutes and leaves the menu open.
    void Update() override;
    void OnDestroy() override;
    bool IsPaused() const { return pausePanel && pausePanel->activeSelf(); }

    void BGMusicPlay();
    void InstantiateAndPlayStartCutscene();
    void EnablePlayer();
    void StopCutscene();
    void StopCutsceneWithRewardedAd();
    void NoInternetPanel();
    void StopNoInternetPanel();
    void EnableEquipments();
    // Hides the first hint arrow (the name is historic: it turns the hint off).
    void TurnOnArrow();
    void ButtonClickSound();
    void playPunch1SFX();
    void playPunch2SFX();
    void PlayPunchParticle();
    void TurnOffPlayParticle();
    void TurnOnApprovedUi();
    void TurnOnRejectedUi();
    Routine TurnOffAfterDelay(Ref<GameObject> toTurnOff, float delaytime);
    void startCoinAttractAnimation();
    void PauseGame();
    void ResumeGame();
    void RestartGame();
    void LoadSceneAgain();
    void GoToMainMenu();
    void GoingToMainMenu();
    void PlayAdd();
    void RestartPlayAd();
    void OnPlayableDirectorStopped(CutscenePlayer* pd);

    static constexpr float kAdPeriod = 100.0f;
    static constexpr float kEquipmentsDelay = 10.0f;
    static constexpr float kBannerTime = 1.5f;
    static constexpr float kLoadingTime = 2.0f;

    template <class V>
    static void Fields(V& v, GameplayManager& c) {
        v("bgMusic", c.bgMusic);
        v("buttonClick", c.buttonClick);
        v("clickSoundClick", c.clickSoundClick);
        v("punch1", c.punch1);
        v("punch2", c.punch2);
        v("customerResponse", c.customerResponse);
        v("acceptedUi", c.acceptedUi);
        v("rejectedUi", c.rejectedUi);
        v("Equipments", c.Equipments);
        v("punchParticle", c.punchParticle);
        v("equipmentsParent", c.equipmentsParent);
        v("noInternetPanel", c.noInternetPanel);
        v("firstArrow", c.firstArrow);
        v("scannerArrow", c.scannerArrow);
        v("taskNo", c.taskNo);
        v("pausePanel", c.pausePanel);
        v("laodingPanel", c.laodingPanel);
        v("coineAttractAnimation", c.coineAttractAnimation);
        v("coineText", c.coineText);
        v("coineReciveSound", c.coineReciveSound);
        v("playableDirector", c.playableDirector);
        v("player", c.player);
        v("cutscenePrefab", c.cutscenePrefab);
    }
    template <class M>
    static void Methods(M& m) {
        m("BGMusicPlay", &GameplayManager::BGMusicPlay);
        m("EnablePlayer", &GameplayManager::EnablePlayer);
        m("StopCutscene", &GameplayManager::StopCutscene);
        m("StopCutsceneWithRewardedAd", &GameplayManager::StopCutsceneWithRewardedAd);
        m("NoInternetPanel", &GameplayManager::NoInternetPanel);
        m("StopNoInternetPanel", &GameplayManager::StopNoInternetPanel);
        m("EnableEquipments", &GameplayManager::EnableEquipments);
        m("TurnOnArrow", &GameplayManager::TurnOnArrow);
        m("ButtonClickSound", &GameplayManager::ButtonClickSound);
        m("playPunch1SFX", &GameplayManager::playPunch1SFX);
        m("playPunch2SFX", &GameplayManager::playPunch2SFX);
        m("PlayPunchParticle", &GameplayManager::PlayPunchParticle);
        m("TurnOffPlayParticle", &GameplayManager::TurnOffPlayParticle);
        m("TurnOnApprovedUi", &GameplayManager::TurnOnApprovedUi);
        m("TurnOnRejectedUi", &GameplayManager::TurnOnRejectedUi);
        m("startCoinAttractAnimation", &GameplayManager::startCoinAttractAnimation);
        m("PauseGame", &GameplayManager::PauseGame);
        m("ResumeGame", &GameplayManager::ResumeGame);
        m("RestartGame", &GameplayManager::RestartGame);
        m("LoadSceneAgain", &GameplayManager::LoadSceneAgain);
        m("GoToMainMenu", &GameplayManager::GoToMainMenu);
        m("GoingToMainMenu", &GameplayManager::GoingToMainMenu);
        m("PlayAdd", &GameplayManager::PlayAdd);
        m("RestartPlayAd", &GameplayManager::RestartPlayAd);
    }

private:
    void FollowFocus();
    bool away_ = false;
    bool mutedWhileAway_ = false;  // the master mute is ours to lift
};

}  // namespace vr::game
