#pragma once
// A clickable UI object: invokes onClick (authored bindings, then listeners added at run time).
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"

namespace vr {

class Button : public Component {
public:
    Event onClick;
    bool interactable = true;
    Ref<Image> targetGraphic;  // tinted by state; empty: the Image on this object
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Clicks only when it can be clicked: enabled, on an active object, interactable.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    void SetInteractable(bool on) {
        interactable = on;
        ApplyTint();
    }
    // Invokes onClick when interactable; true if it did.
    bool Press();
    void Click() { Press(); }

    bool pressed() const { return pressed_; }
    Image* Target() const;
    Color CurrentTint() const;
    // Writes the state colour to the target image.
    void ApplyTint();

    // Internal: a pointer went down on this button (true) or left it / came up (false).
    void SetPressed(bool on) {
        pressed_ = on;
        ApplyTint();
    }

    void OnEnable() override { ApplyTint(); }
    void OnDisable() override { pressed_ = false; }

    template <class V>
    static void Fields(V& v, Button& c) {
        v("onClick", c.onClick);
        v("interactable", c.interactable);
        v("targetGraphic", c.targetGraphic);
        v("normalColor", c.normalColor);
        v("pressedColor", c.pressedColor);
        v("disabledColor", c.disabledColor);
    }
    template <class M>
    static void Methods(M& m) {
        m("Click", &Button::Click);
    }

private:
    bool pressed_ = false;
};

}  // namespace vr
