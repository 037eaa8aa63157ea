/*
 * Presses the Button on its own object when a bound key goes down, and can show that key on a
 * badge. Start builds the badge; each Update resolves the names to codes through a cache,
 * refreshes the badge, then tests the keys. An action known to the ActionMap takes precedence, and
 * key and altKey serve only otherwise.
 */
#include "platform/input/key_binding.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace vr {

const InputState* KeyBinding::State() const {
    return InputSystem::StateOf(world());
}

bool KeyBinding::FollowsAction() const {
    const InputState* in = State();
    return !action.empty() && in && in->actions.Find(action);
}

// State() needs no null test here: FollowsAction has just made it.
std::string KeyBinding::KeyLabel() const {
    if (FollowsAction()) return InputState::LabelOf(State()->actions.KeyOf(action));
    return InputState::LabelOf(InputState::KeyFromName(key));
}

void KeyBinding::Start() {
    std::string label = KeyLabel();
    // If no badge is made here none appears later, since Update only alters an existing one.
    if (!showHint || label.empty() || !GetComponent<RectTransform>()) return;
    GameObject* hint = world().CreateObject("KeyHint", transform());
    auto* rt = hint->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {1, 0};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {-14, 14};
    rt->sizeDelta = {label.size() > 2 ? 84.0f : 52.0f, 52};
    auto* back = hint->AddComponent<Image>();
    back->color = {0.08f, 0.06f, 0.12f, 0.85f};
    back->cornerRadius = 12;
    back->raycastTarget = false;  // a tap on the badge still presses the button
    auto* text = hint->AddComponent<Text>();
    text->text = label;
    text->fontSize = kBadgeFontSize;
    text->bold = true;
    text->color = {1, 0.92f, 0.6f, 1};
    badge_ = Ref<Text>(text);
}

// Redoes the name lookups only when the map's version or one of the three names changes. The
// result refers to resolved_, so a later call may overwrite it.
const KeyBinding::Resolved& KeyBinding::Resolve(const InputState& in) {
    Resolved& r = resolved_;
    if (resolvedOnce_ && r.mapVersion == in.actions.version() && r.action == action && r.key == key &&
        r.altKey == altKey)
        return r;
    // Marks the cache as filled; without it, untouched defaults could match the first comparison
    // and be returned unresolved.
    resolvedOnce_ = true;
    r.mapVersion = in.actions.version();
    r.action = action;
    r.key = key;
    r.altKey = altKey;
    r.follows = !action.empty() && in.actions.Find(action);
    r.keyCode = InputState::KeyFromName(key);
    r.altCode = InputState::KeyFromName(altKey);
    r.label = InputState::LabelOf(r.follows ? in.actions.KeyOf(action) : r.keyCode);
    return r;
}

void KeyBinding::Update() {
    const InputState* in = State();
    if (!in) return;
    const Resolved& keys = Resolve(*in);
    if (badge_) {
        // Fingers tap the buttons: a key name means nothing on a touch screen.
        if (badge_->gameObject()->activeSelf() == in->touchSeen)
            badge_->gameObject()->SetActive(!in->touchSeen);
        // The player may have moved the key since the badge was made.
        if (keys.label != badge_->text) {
            badge_->SetText(keys.label);
            if (auto* rt = badge_->GetComponent<RectTransform>())
                rt->sizeDelta.x = keys.label.size() > 2 ? 84.0f : 52.0f;
        }
    }
    // ActionPressed checks keysTaken itself; the raw keys need the test here, or a key being
    // rebound would also press the button.
    bool pressed = keys.follows ? in->ActionPressed(action)
                                : !in->keysTaken && (in->Pressed(keys.keyCode) || in->Pressed(keys.altCode));
    if (!pressed) return;
    if (auto* button = GetComponent<Button>()) button->Press();
}

}  // namespace vr
