#pragma once
// The real gameplay scene driven the way the window drives it: device events go through an
// InputRouter, and before each frame the pointer is captured while the guard's rig wants it.
#include <functional>
#include <utility>

#include "platform/input/input_router.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_system.h"
#include "tests/game/state/gameplay_scene.h"

namespace vr::game::testing {

class PlaySession {
public:
    explicit PlaySession(std::function<void()> beforeLoad = {})
        : scene(std::move(beforeLoad)),
          input(*InputSystem::StateOf(scene.world)),
          router(input, scene.world.GetSystem<UISystem>()) {}

    // One window frame: the capture rule, then a logic step.
    void Frame() {
        GameObject* rig = scene.world.Find("Player");
        router.SetCaptureWanted(rig && rig->activeInHierarchy());
        input.pointerCaptured = router.ShouldCapture();
        scene.world.Step();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Past the fly-in, with the look captured.
    void SkipFlyIn() {
        Frame();  // the cutscene is created on the first frame
        if (GameplayManager::instance) GameplayManager::instance->StopCutscene();
        Frames(2);
    }
    // A key struck between two frames, then the frame that reads it.
    void Tap(KeyCode key) {
        router.Key(key, true);
        router.Key(key, false);
        Frame();
    }

    GameplayManager& gameplay() { return *GameplayManager::instance; }
    bool Paused() { return GameplayManager::instance && gameplay().IsPaused(); }

    GameplayScene scene;
    InputState& input;
    InputRouter router;
};

}  // namespace vr::game::testing
