/*
 * Keeps the process-wide pointer to the current application delegate, set and cleared by its
 * constructor and destructor, and the GL attributes stored for whoever creates the context.
 */
#include "engine/Application.h"

#include "engine/Log.h"

namespace eng {
namespace {

Application* instance = nullptr;
GLContextAttrs glAttrs;

}  // namespace

Application::Application() {
    if (instance)
        ENG_LOG_ERROR("Application: a second delegate was created; it replaces the first");
    instance = this;
}

Application::~Application() {
    // A delegate that was already replaced must not clear its successor.
    if (instance == this)
        instance = nullptr;
}

Application* Application::getInstance() {
    return instance;
}

void Application::setGLContextAttrs(const GLContextAttrs& attrs) {
    glAttrs = attrs;
}

GLContextAttrs Application::getGLContextAttrs() {
    return glAttrs;
}

}  // namespace eng
