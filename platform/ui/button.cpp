/*
 * Turns a press into an onClick call and picks the image and colour that show the current state.
 */
#include "platform/ui/button.h"

#include "platform/core/game_object.h"

namespace vr {

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

Image* Button::Target() const {
    if (targetGraphic) return targetGraphic.Get();
    return GetComponent<Image>();
}

Color Button::CurrentTint() const {
    // Tested first, so a held button that stops being interactable looks disabled, not pressed.
    if (!interactable) return disabledColor;
    if (pressed_) return pressedColor;
    return normalColor;
}

void Button::ApplyTint() {
    if (Image* img = Target()) img->tint = CurrentTint();
}

}  // namespace vr
