// One window for the whole benchmark program, opened at its first use. Under load a display can
// fail to answer, and SDL then settles for its offscreen driver: opened once, every repetition of
// every window case draws into the same window, or all of them skip alike.
#pragma once

#include <memory>

#include "engine/View.h"

namespace bench {

inline eng::View* window() {
    static const std::unique_ptr<eng::View> shared =
        eng::View::createWindow("sorvel bench", eng::Size(600, 1024), eng::Size(600, 1024));
    return shared.get();
}

}  // namespace bench
