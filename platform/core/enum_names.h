#pragma once
// Names of an enum's values, for content files and the developer overlay.
// Specialise EnumNames<E> with `static constexpr std::array<std::string_view, N> names`,
// listing the values 0..N-1 in order.
#include <array>
#include <string_view>

namespace vr {

template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires {
    EnumNames<E>::names;
};

}  // namespace vr
