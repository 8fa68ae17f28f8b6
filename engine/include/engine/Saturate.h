// Saturating conversion to int: arithmetic on numbers read from files runs in 64 bits and comes
// back into the 32-bit range, so a corrupt value gives a saturated result rather than an overflow.
#pragma once

#include <climits>

namespace eng {

constexpr int saturateInt(long long v) {
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

// a + b in 64 bits, saturated back into the int range.
constexpr int saturatingAdd(int a, long long b) {
    return saturateInt(a + b);
}

}  // namespace eng
