#pragma once
// Whether two values hold the same bytes: how caches tell that what they were made from is
// unchanged (0.0 and -0.0 differ; a NaN equals itself). The size is known here, so the compiler
// compares in place rather than calling memcmp.
#include <cstring>

namespace vr {

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace vr
