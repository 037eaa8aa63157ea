#include "game/state/controls_legend.h"

#include "game/state/gameplay_manager.h"
#include "game/state/static_player_prefs.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/prefs/player_prefs.h"

namespace vr::game {

bool ControlsLegend::Seen() { return PlayerPrefs::GetInt(SeenKey, 0) == 1; }

void ControlsLegend::Start() {
    dismissed_ = Seen();
    if (card) card->SetActive(false);
}

void ControlsLegend::Update() {
    if (!card) return;
    const InputState* in = InputSystem::StateOf(world());
    GameplayManager* gm = GameplayManager::instance.Get();
    // In play: after the fly-in, and not behind the pause menu.
    bool playing = gm && gm->player && gm->player->activeInHierarchy() && !gm->IsPaused();
    bool show = !dismissed_ && playing && !(in && in->touchSeen);
    if (card->activeSelf() != show) card->SetActive(show);
}

void ControlsLegend::Dismiss() {
    dismissed_ = true;
    if (card) card->SetActive(false);
    PlayerPrefs::SetInt(SeenKey, 1);
    StaticPlayerPrefs::SaveData();
}

}  // namespace vr::game
