#include "JavaHost.h"

#include <filesystem>

#include "Quibmanager.h"
#include "engine/Jni.h"
#include "engine/Log.h"

namespace desktop {

bool startJavaHost() {
    const char* classes = SORVEL_JAVA_CLASSES;
    std::error_code ec;
    if (!std::filesystem::is_directory(classes, ec)) {
        ENG_LOG_WARN("java: no compiled stand-in at %s; running without Java", classes);
        return false;
    }
    if (!eng::Jni::createJavaVM(classes))
        return false;
    // What JNI_OnLoad does on Android: the natives are bound before any Java code runs.
    Quibmanager::registerNatives();
    return true;
}

}  // namespace desktop
