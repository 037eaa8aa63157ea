#pragma once
// A sound that repeats for as long as an object stays active: the scanner's beeping from the moment
// the guard picks it up until it is thrown or its scan ends.
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vr::game {

class SoundRepeater : public Component {
public:
    Ref<AudioSource> audioSource;
    Ref<GameObject> targetObject;
    // Kept after the routine ends by itself, so a pick after that stays silent until a turn-off.
    RoutineHandle soundRoutine;

    void OnDisable() override { TurnSoundOff(); }

    void TurnSoundOn();
    void TurnSoundOff();

    template <class V>
    static void Fields(V& v, SoundRepeater& c) {
        v("audioSource", c.audioSource);
        v("targetObject", c.targetObject);
    }
    template <class M>
    static void Methods(M& m) {
        m("TurnSoundOn", &SoundRepeater::TurnSoundOn);
        m("TurnSoundOff", &SoundRepeater::TurnSoundOff);
    }

private:
    Routine PlaySoundUntilObjectIsActive();
};

}  // namespace vr::game
