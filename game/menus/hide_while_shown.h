#pragma once
// Hides another object for as long as this one is switched on. The menu's full-screen canvas would
// otherwise cover the 3D previews of a screen that draws the world behind its own buttons.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace vr::game {

class HideWhileShown : public Component {
public:
    Ref<GameObject> target;

    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    static void Fields(V& v, HideWhileShown& c) {
        v("target", c.target);
    }
};

}  // namespace vr::game
