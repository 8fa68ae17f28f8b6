#include "JavaHost.h"

#include <cstring>
#include <filesystem>

#include "engine/Jni.h"
#include "engine/Log.h"

namespace desktop {

bool startJavaHost(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-java") == 0) {
            ENG_LOG_INFO("java: off (--no-java)");
            return false;
        }
    }
    const char* classes = SORVEL_JAVA_CLASSES;
    std::error_code ec;
    if (!std::filesystem::is_directory(classes, ec)) {
        ENG_LOG_WARN("java: no compiled stand-in at %s; running without Java", classes);
        return false;
    }
    return eng::Jni::createJavaVM(classes);
}

}  // namespace desktop
