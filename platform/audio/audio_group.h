#pragma once
// The mixer groups a voice is heard through; the player sets a level for each.
#include <array>
#include <string_view>

#include "platform/core/enum_names.h"

namespace vr {

enum class AudioGroup { Effects, Music, Voice };
constexpr int kAudioGroupCount = 3;

template <>
struct EnumNames<AudioGroup> {
    static constexpr std::array<std::string_view, 3> names{"Effects", "Music", "Voice"};
};

}  // namespace vr
