#pragma once
// Writes a clip as a 16-bit mono WAV file (for listening to what the synthesiser makes).
#include <string>

#include "platform/audio/audio_clip.h"

namespace vr {

bool WriteWav(const AudioClip& clip, const std::string& path, std::string& error);

}  // namespace vr
