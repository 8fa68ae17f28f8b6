// The readers log every bad input; a fuzzer feeds millions of them, so nothing goes to stderr.
#pragma once

#include "engine/Log.h"

namespace fuzz {

inline void quiet() {
    // One above the highest level: no line reaches stderr.
    eng::setStderrLevel(static_cast<eng::LogLevel>(static_cast<int>(eng::LogLevel::Error) + 1));
}

}  // namespace fuzz
