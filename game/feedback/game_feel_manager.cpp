#include "game/feedback/game_feel_manager.h"

#include "game/settings/settings_system.h"
#include "platform/core/world.h"

namespace vr::game {

void GameFeelManager::Awake() {
    // One per scene: a second copy removes itself.
    if (instance) {
        world().Destroy(gameObject());
        return;
    }
    instance = Self<GameFeelManager>();
}

void GameFeelManager::ShakeCamera(float duration, float strength) {
    if (cameraShakeTween.IsActive() || !playerCamera) return;
    // Each pass starts at full strength and fades; the next pass starts strong again.
    if (SettingsSystem::ReduceMotion(world())) strength *= kReducedMotion;
    cameraShakeTween =
        tween::ShakeLocalPosition(playerCamera->transform(), duration, strength, 10, 90.0f, true)
            .SetLoops(-1, LoopType::Restart);
}

void GameFeelManager::StopCameraShake() {
    if (cameraShakeTween.IsActive()) cameraShakeTween.Kill(false);
}

void GameFeelManager::GuidePlayerToObject(Transform* target, float moveDuration, float lookDuration) {
    if (!target) return;
    const Vec3 goal = target->position();  // read once: the target may move on
    if (player) {
        tween::Move(player->transform(), goal, moveDuration).SetEase(Ease::InOutSine);
        tween::LookAt(player->transform(), goal, lookDuration, LookAxis::Free, kUp).SetEase(Ease::InOutSine);
    }
    if (playerCamera)
        tween::LookAt(playerCamera->transform(), goal, lookDuration, LookAxis::Free, kUp)
            .SetEase(Ease::InOutSine);
}

void GameFeelManager::SlowMotion(float duration, float timeScale) {
    // Reduced motion keeps the window but only a quarter of the slowing.
    if (SettingsSystem::ReduceMotion(world())) timeScale = 1.0f - (1.0f - timeScale) * kReducedMotion;
    world().time.timeScale = timeScale;
    world().time.fixedDeltaTime = timeScale * kFixedStep;
    // Game time: at half speed a 1-s window lasts 2 s of real time.
    Invoke("ResetTimeScale", duration, [this] { ResetTimeScale(); });
}

void GameFeelManager::ResetTimeScale() {
    world().time.timeScale = 1.0f;
    world().time.fixedDeltaTime = kFixedStep;
}

}  // namespace vr::game
