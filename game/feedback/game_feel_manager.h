#pragma once
// Camera and time effects of the gameplay scene: a pulsing camera shake that runs until stopped, a
// guided move of the player toward an object, and a slow-motion window that slows game time and
// physics together.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"

namespace vr::game {

class GameFeelManager : public Component {
public:
    static inline Ref<GameFeelManager> instance;

    void Awake() override;

    // Starts the looping shake unless one runs already (the running one keeps its settings).
    void ShakeCamera(float duration, float strength);
    void StopCameraShake();
    void GuidePlayerToObject(Transform* target, float moveDuration, float lookDuration);
    void SlowMotion(float duration, float timeScale);

    bool IsShaking() const { return cameraShakeTween.IsActive(); }

    static constexpr float kFixedStep = 0.02f;
    // With the player's reduce-motion setting: the share of shake strength and of slowing kept.
    static constexpr float kReducedMotion = 0.25f;

    template <class V>
    static void Fields(V& v, GameFeelManager& c) {
        v("playerCamera", c.playerCamera);
        v("player", c.player);
        v("targetToLookAt", c.targetToLookAt);
    }

private:
    void ResetTimeScale();

    Ref<GameObject> playerCamera;
    Ref<GameObject> player;
    Ref<GameObject> targetToLookAt;  // authored; nothing reads it
    Tween cameraShakeTween;
};

}  // namespace vr::game
