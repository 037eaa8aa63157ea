/*
 * On enable, picks a controller by precedence, adds one click listener and remembers the button in
 * hooked_, which blocks a second listener later.
 */
#include "game/street/button_sound.h"

#include "game/menus/main_menu_controller.h"
#include "game/state/gameplay_manager.h"
#include "platform/ui/button.h"

namespace vr::game {

void ButtonSound::OnEnable() {
    auto* button = GetComponent<Button>();
    if (!button || hooked_ == button) return;
    // Bound to the controller alive now; a listener outliving it stays silent.
    if (Ref<MainMenuController> menu = MainMenuController::instance) {
        button->onClick.AddListener([menu] {
            if (menu) menu->ButtonClickSound();
        });
    } else if (Ref<GameplayManager> gameplay = GameplayManager::instance) {
        button->onClick.AddListener([gameplay] {
            if (gameplay) gameplay->ButtonClickSound();
        });
    } else {
        return;
    }
    // Reached only once a listener was added; with no controller alive hooked_ stays unset and the
    // next enable tries again.
    hooked_ = Ref<Button>(button);
}

}  // namespace vr::game
