#pragma once
// Binds the opening cutscene's skip button to the gameplay controller. Also a shared place to run
// routines that must outlive the component that wants them (created on first demand).
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/button.h"

namespace vr::game {

class RoutineRunner : public Component {
public:
    static inline Ref<RoutineRunner> instance;

    Ref<Button> skipBtn;

    // Whichever controller holds the slot when this is enabled gets the clicks.
    void OnEnable() override;

    // The shared runner; made on an object of its own that survives scene loads when there is none.
    static RoutineRunner* Instance();
    RoutineHandle RunRoutine(Routine routine);
    void StopRunningRoutine(RoutineHandle& routine);

    template <class V>
    static void Fields(V& v, RoutineRunner& c) {
        v("skipBtn", c.skipBtn);
    }
};

}  // namespace vr::game
