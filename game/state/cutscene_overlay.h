#pragma once
// Keeps an overlay (the skip button) on screen only while the opening cutscene plays: hidden when
// the controller's cutscene player stops, or at once when there is no cutscene to skip.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace vr::game {

class CutsceneOverlay : public Component {
public:
    Ref<GameObject> overlay;

    void Start() override;

    template <class V>
    static void Fields(V& v, CutsceneOverlay& c) {
        v("overlay", c.overlay);
    }
};

}  // namespace vr::game
