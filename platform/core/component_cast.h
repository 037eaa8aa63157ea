#pragma once
// dynamic_cast from Component* for the hot look-ups (GetComponent and friends).
//
// dynamic_cast walks the class hierarchy comparing type names on every call, and a frame asks the
// same few questions of the same few types thousands of times. Whether a component of concrete type
// D is also a T depends only on D and T, so each T remembers the answer per concrete type.
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <utility>

#include "platform/core/component.h"

namespace vr::detail {

template <class T>
class ComponentCast {
public:
    static T* Of(Component* c) {
        if (!c) return nullptr;
        // Through a reference: GCC 12 folds reinterpret_cast<uintptr_t>(&typeid(*c)) in a const
        // initialiser to the static type.
        const std::type_info& concrete = typeid(*c);
        const uintptr_t type = reinterpret_cast<uintptr_t>(&concrete);
        size_t i = Hash(type);
        for (size_t probe = 0; probe < kSlots; ++probe, i = (i + 1) & (kSlots - 1)) {
            uintptr_t& slot = table_[i];
            if (slot == 0) {
                // First sight of this concrete type: ask once, remember the answer in the low bit.
                T* t = dynamic_cast<T*>(c);
                slot = type | (t ? kIsA : 0);
                return t;
            }
            if ((slot & ~kIsA) == type) return (slot & kIsA) ? Down(c) : nullptr;
        }
        return dynamic_cast<T*>(c);  // more concrete types than slots: no shortcut
    }

private:
    static constexpr size_t kSlots = 128;
    static constexpr uintptr_t kIsA = 1;  // type_info objects are at least pointer aligned
    static_assert(alignof(std::type_info) > 1);

    static size_t Hash(uintptr_t type) {
        return static_cast<size_t>(((static_cast<uint64_t>(type) >> 4) * 0x9E3779B97F4A7C15ull) >> 57);
    }
    // Every stored component has one Component base, so a known T needs no search unless T reaches
    // Component through a virtual base.
    static T* Down(Component* c) {
        if constexpr (requires { static_cast<T*>(std::declval<Component*>()); })
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }

    static inline thread_local uintptr_t table_[kSlots] = {};
};

}  // namespace vr::detail
