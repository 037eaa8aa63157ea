/*
 * Makes AudioSource known to the component registry under the name "AudioSource".
 */
#include "platform/audio/register_audio.h"

#include "platform/audio/audio_source.h"
#include "platform/scene/component_registry.h"

namespace vr {

void RegisterAudioComponents() {
    RegisterComponent<AudioSource>("AudioSource");
}

}  // namespace vr
