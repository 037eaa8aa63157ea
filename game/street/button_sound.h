#pragma once
// Gives the button on this object the click sound of the scene's controller: the menu's when a
// menu controller is alive, else the gameplay one's, else none. The listener stays through
// switch-offs (a button that closes its own panel still clicks) and is added once, so a panel
// opened many times still clicks once per press.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vr {
class Button;
}

namespace vr::game {

class ButtonSound : public Component {
public:
    void OnEnable() override;

private:
    Ref<Button> hooked_;
};

}  // namespace vr::game
