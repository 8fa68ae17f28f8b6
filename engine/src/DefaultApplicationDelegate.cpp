// Alone in its object file on purpose: a static archive member that defined anything else
// could be pulled in first and hide the game's own definition.
#include "engine/Application.h"

namespace eng {

__attribute__((weak)) Application* createApplicationDelegate() {
    return nullptr;
}

}  // namespace eng
