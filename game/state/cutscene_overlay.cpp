/*
 * Relies on GameplayManager starting the cutscene in Awake, so that by Start the director is
 * already playing if there is one.
 */
#include "game/state/cutscene_overlay.h"

#include "game/state/gameplay_manager.h"

namespace vr::game {

void CutsceneOverlay::Start() {
    CutscenePlayer* director =
        GameplayManager::instance ? GameplayManager::instance->playableDirector.Get() : nullptr;
    if (!director || !director->isPlaying()) {
        if (overlay) overlay->SetActive(false);
        return;
    }
    // The listener holds the overlay's Ref rather than this component, and checks it when the
    // cutscene stops.
    Ref<GameObject> target = overlay;
    director->stopped.push_back([target](CutscenePlayer*) {
        if (target) target->SetActive(false);
    });
}

}  // namespace vr::game
