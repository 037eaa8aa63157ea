/*
 * Decides every frame whether the card is up, from the remembered dismissal, the state of play and
 * whether touch was seen. The text is rebuilt from the action map when its version differs from
 * the one last written.
 */
#include "game/state/controls_legend.h"

#include "game/state/gameplay_manager.h"
#include "game/state/static_player_prefs.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/prefs/player_prefs.h"

namespace vr::game {

// Joins neighbours of the same group: four moves on W, A, S and D become one row reading "W A S
// D". Group members apart in the list get separate rows. The Look row put in first means
// rows.back() has something to read on the first action.
std::vector<std::pair<std::string, std::string>> ControlsLegend::Rows(const ActionMap& map) {
    std::vector<std::pair<std::string, std::string>> rows{{"Look", "Mouse"}};
    for (const ActionMap::Action& a : map.actions()) {
        const std::string& group = a.decl.group;
        if (!group.empty() && rows.back().first == group) {
            rows.back().second += " " + InputState::LabelOf(a.key);
            continue;
        }
        rows.emplace_back(group.empty() ? a.decl.label : group,
                          group.empty() ? map.KeysLabel(a.decl.id) : InputState::LabelOf(a.key));
    }
    return rows;
}

// Line n of one column belongs to line n of the other, so both strings are built in the same pass.
void ControlsLegend::WriteColumns(const ActionMap& map) {
    std::string names, keys;
    for (const auto& [name, key] : Rows(map)) {
        names += (names.empty() ? "" : "\n") + name;
        keys += (keys.empty() ? "" : "\n") + key;
    }
    if (actionsColumn && actionsColumn->text != names) actionsColumn->SetText(names);
    if (keysColumn && keysColumn->text != keys) keysColumn->SetText(keys);
}

bool ControlsLegend::Seen() {
    return PlayerPrefs::GetInt(SeenKey, 0) == 1;
}

// The card starts hidden even for a new player; Update brings it up once play begins.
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
    // The columns only change with the keys.
    if (show && in && in->actions.version() != columnsFor_) {
        WriteColumns(in->actions);
        columnsFor_ = in->actions.version();
    }
}

void ControlsLegend::Dismiss() {
    // Set as well as the stored key, since Update reads this flag and would otherwise show the
    // card again on the next frame.
    dismissed_ = true;
    if (card) card->SetActive(false);
    PlayerPrefs::SetInt(SeenKey, 1);
    StaticPlayerPrefs::SaveData();
}

}  // namespace vr::game
