/*
 * Builds a row per action once, then works as a small state machine around listening_: empty means
 * idle, otherwise it holds the id of the action waiting for a key. BeginRebind enters that state,
 * Update passes the next pressed key to TakeKey, and an accepted key, Esc, a reset or hiding the
 * panel leaves it. Refresh redraws the key texts from the action map and listening_, so it follows
 * each change of either.
 */
#include "game/state/controls_panel.h"

#include <SDL2/SDL_scancode.h>

#include "game/state/game_actions.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace vr::game {
namespace {

constexpr float kColumnWidth = 760;
constexpr float kColumnGap = 60;

// Anchors and pivot share one point, so pos is measured from that point of the parent to the same
// point of the box. With anchor {1, 0} the box sits against the parent's right edge.
GameObject* Box(World& world, const char* name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* o = world.CreateObject(name, &parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
}

Text* Label(GameObject* o, const std::string& text, TextAlign align, Color color, bool bold) {
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = ControlsPanel::kRowFontSize;
    t->align = align;
    t->color = color;
    t->bold = bold;
    t->shadow = true;
    t->wrap = false;
    return t;
}

}  // namespace

InputState* ControlsPanel::Input() const {
    return InputSystem::StateOf(world());
}

void ControlsPanel::Start() {
    BuildRows();
    Refresh();
}

// Appends to rows_ without clearing it, so it is meant to run once, from Start.
void ControlsPanel::BuildRows() {
    InputState* in = Input();
    if (!rows || !in) return;
    const auto& actions = in->actions.actions();
    // Rounds up, so an odd count puts the extra row on the left: 7 actions give 4 and 3. Action 5
    // then lands at x = 760 + 60 = 820 and y = 84 * (5 % 4) = 84 with the default row height.
    const size_t perColumn = (actions.size() + 1) / 2;
    for (size_t i = 0; i < actions.size(); ++i) {
        const std::string& id = actions[i].decl.id;
        float x = i < perColumn ? 0 : kColumnWidth + kColumnGap;
        float y = rowHeight * static_cast<float>(i % perColumn);
        GameObject* row =
            Box(world(), id.c_str(), rows->transform(), {0, 0}, {x, y}, {kColumnWidth, rowHeight});

        GameObject* name = Box(world(), "Action", row->transform(), {0, 0}, {0, 0}, {330, rowHeight});
        Label(name, actions[i].decl.label, TextAlign::Left, {0.91f, 0.9f, 1, 1}, false);
        GameObject* keys = Box(world(), "Keys", row->transform(), {0, 0}, {330, 0}, {210, rowHeight});
        Text* keyText = Label(keys, "", TextAlign::Center, {1, 0.91f, 0.63f, 1}, true);

        // Of the 760 across, the name takes 330 and the keys 210, ending at 540. The button fills
        // the last 200 from 560, which leaves a gap of 20; it is 16 lower than the row, 8 on
        // either side.
        GameObject* button = Box(world(), "Rebind", row->transform(), {1, 0}, {0, 8}, {200, rowHeight - 16});
        auto* back = button->AddComponent<Image>();
        back->color = {0.24f, 0.48f, 1, 1};
        back->cornerRadius = 20;
        auto* press = button->AddComponent<Button>();
        // Captures a copy of the id, so the listener does not depend on the action list's own
        // string.
        press->onClick.AddListener([this, id] { BeginRebind(id); });
        GameObject* caption =
            Box(world(), "Label", button->transform(), {0, 0}, {0, 0}, {200, rowHeight - 16});
        Label(caption, "REBIND", TextAlign::Center, Color::White(), true);

        rows_.push_back({id, Ref<Text>(keyText)});
    }
}

// Gives the text as displayed, so an action waiting for its key answers "...". An unknown id gives
// an empty string.
std::string ControlsPanel::KeysShown(const std::string& actionId) const {
    for (const Row& r : rows_)
        if (r.id == actionId && r.keys) return r.keys->text;
    return {};
}

void ControlsPanel::Refresh() {
    InputState* in = Input();
    if (!in) return;
    for (Row& r : rows_)
        if (r.keys) r.keys->SetText(r.id == listening_ ? "..." : in->actions.KeysLabel(r.id));
}

void ControlsPanel::Say(const std::string& line) {
    if (message) message->SetText(line);
}

// An unknown action changes nothing. Called while another action is waiting, it moves the wait to
// the new one, and Refresh gives the earlier row its keys back.
void ControlsPanel::BeginRebind(const std::string& actionId) {
    InputState* in = Input();
    const ActionMap::Action* a = in ? in->actions.Find(actionId) : nullptr;
    if (!a) return;
    listening_ = actionId;
    Say("Press a key for " + a->decl.label + " (Esc cancels)");
    Refresh();
}

// Expects input to exist and listening_ to be set; Update checks both before calling.
void ControlsPanel::TakeKey(KeyCode key) {
    InputState* in = Input();
    // Tested before Rebind, so Esc cancels here and is never offered as a binding.
    if (key == SDL_SCANCODE_ESCAPE) {
        Say("");
        StopListening();
        return;
    }
    const std::string label = InputState::LabelOf(key);
    ActionMap::RebindResult r = in->actions.Rebind(listening_, key);
    if (r.ok) {
        // The message needs listening_, so it is put together before StopListening clears it.
        const ActionMap::Action* a = in->actions.Find(listening_);
        Say(a->decl.label + ": " + label);
        StopListening();
        SaveControls(world());
        return;
    }
    // Refused: still listening, so the player can try another key.
    Say(r.heldBy.empty() ? label + " cannot be used" : label + " is already used for " + r.heldBy);
}

void ControlsPanel::StopListening() {
    listening_.clear();
    Refresh();
}

void ControlsPanel::ResetDefaults() {
    InputState* in = Input();
    if (!in) return;
    in->actions.ResetToDefaults();
    if (!listening_.empty()) StopListening();
    SaveControls(world());
    // Comes after the listening has ended, so it replaces a "Press a key" prompt. The Refresh
    // below is needed when nothing was listening, as StopListening was then skipped.
    Say("Keys back to their defaults");
    Refresh();
}

void ControlsPanel::OnEnable() {
    // A key meant for the panel must not also pause the game or press a button under it.
    if (InputState* in = Input()) in->keysTaken = true;
}

void ControlsPanel::Update() {
    InputState* in = Input();
    if (!in) return;
    in->keysTaken = true;
    // The early return keeps Esc a cancel while listening; the panel closes on Esc only when idle.
    if (!listening_.empty()) {
        if (KeyCode k = in->FirstPressed(); k != kNoKey) TakeKey(k);
        return;
    }
    if (in->Pressed(SDL_SCANCODE_ESCAPE)) {
        // Spent here, so the pause menu below stays open.
        in->Consume(SDL_SCANCODE_ESCAPE);
        Close();
    }
}

void ControlsPanel::Close() {
    gameObject()->SetActive(false);
}

// Gives the keys back however the panel was hidden. The wait is dropped before Refresh, so no row
// still reads "..." at the next opening.
void ControlsPanel::OnDisable() {
    if (InputState* in = Input()) in->keysTaken = false;
    listening_.clear();
    Refresh();
}

}  // namespace vr::game
