#pragma once
// A stretch of road that sounds when a car drives into it. Each entry plays a drawn clip over
// whatever is still sounding, so two cars close together are both heard.
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vr::game {

class TrafficSoundOnTrigger : public Component {
public:
    Ref<AudioSource> trafficSoundSource;
    std::vector<std::string> trafficSounds;  // clip names

    static constexpr const char* kTrafficTag = "Traffic";

    void OnTriggerEnter(Collider* other) override;

    template <class V>
    static void Fields(V& v, TrafficSoundOnTrigger& c) {
        v("trafficSoundSource", c.trafficSoundSource);
        v("trafficSounds", c.trafficSounds);
    }

private:
    Routine PlayTrafficSound();
};

}  // namespace vr::game
