#include "platform/input/key_binding.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace vr {

void KeyBinding::Start() {
    KeyCode code = InputState::KeyFromName(key);
    if (!showHint || code == kNoKey || !GetComponent<RectTransform>()) return;
    std::string label = InputState::LabelOf(code);
    GameObject* badge = world().CreateObject("KeyHint", transform());
    auto* rt = badge->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {1, 0};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {-14, 14};
    rt->sizeDelta = {label.size() > 2 ? 84.0f : 52.0f, 52};
    auto* back = badge->AddComponent<Image>();
    back->color = {0.08f, 0.06f, 0.12f, 0.85f};
    back->cornerRadius = 12;
    back->raycastTarget = false;  // a tap on the badge still presses the button
    auto* text = badge->AddComponent<Text>();
    text->text = label;
    text->fontSize = 30;
    text->bold = true;
    text->color = {1, 0.92f, 0.6f, 1};
}

void KeyBinding::Update() {
    InputState* in = InputSystem::StateOf(world());
    if (!in) return;
    if (!in->Pressed(InputState::KeyFromName(key)) && !in->Pressed(InputState::KeyFromName(altKey))) return;
    if (auto* button = GetComponent<Button>()) button->Press();
}

}  // namespace vr
