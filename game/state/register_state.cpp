/*
 * Ties each game-state component type to the string that content uses for it. The string is a key
 * separate from the class name, so renaming a class must leave it as it is, and a new component
 * needs its own line here before content can create it.
 */
#include "game/state/register_state.h"

#include "game/state/controls_legend.h"
#include "game/state/controls_panel.h"
#include "game/state/cutscene_overlay.h"
#include "game/state/gameplay_manager.h"
#include "game/state/hint_steps.h"
#include "game/state/routine_runner.h"
#include "game/state/startup_loader.h"
#include "game/state/test.h"
#include "platform/scene/component_registry.h"

namespace vr::game {

void RegisterStateComponents() {
    RegisterComponent<GameplayManager>("GameplayManager");
    RegisterComponent<RoutineRunner>("RoutineRunner");
    RegisterComponent<Test>("Test");
    RegisterComponent<StartupLoader>("StartupLoader");
    RegisterComponent<CutsceneOverlay>("CutsceneOverlay");
    RegisterComponent<ControlsLegend>("ControlsLegend");
    RegisterComponent<ControlsPanel>("ControlsPanel");
    RegisterComponent<HintSteps>("HintSteps");
}

}  // namespace vr::game
