#pragma once
// Layer names and 32-bit layer masks. GameObject::layer is 0..31; a mask has bit `layer` set.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vr {

class LayerMask {
public:
    static constexpr uint32_t Bit(int layer) { return (layer >= 0 && layer < 32) ? (1u << layer) : 0u; }
    // -1 for a name no layer carries.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    // The game names its own layers at start-up (built-in ones can be renamed too).
    static void SetLayerName(int layer, std::string name);
};

}  // namespace vr
