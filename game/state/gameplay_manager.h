#pragma once
// The gameplay scene's controller. For now only the head-up counters and the first hint arrow that
// the progress store refreshes; the scene flow (cutscene, tools table, pause, ads) is added later.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace vr::game {

class GameplayManager : public Component {
public:
    // The controller of the open gameplay scene; false in the main menu or once it is destroyed.
    static inline Ref<GameplayManager> instance;

    // Authored in the scene.
    Ref<GameObject> firstArrow;
    Ref<Text> taskNo;
    Ref<Text> coineText;

    void Awake() override;

    // Hides the first hint arrow (the name is historic: it turns the hint off).
    void TurnOnArrow();

    template <class V>
    static void Fields(V& v, GameplayManager& c) {
        v("firstArrow", c.firstArrow);
        v("taskNo", c.taskNo);
        v("coineText", c.coineText);
    }
    template <class M>
    static void Methods(M& m) {
        m("TurnOnArrow", &GameplayManager::TurnOnArrow);
    }
};

}  // namespace vr::game
