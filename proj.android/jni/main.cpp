// The start-up hook: the engine's Android start-up calls it once, with the JNI environment,
// before the first frame. It creates the game's application delegate, which lives as long as
// the process.
#include <jni.h>

#include "Quibmanager.h"
#include "engine/Application.h"
#include "engine/Jni.h"

#ifdef __ANDROID__
#include <android/log.h>
#define LOG_TAG "main"
#define LOGD(...) __android_log_print(ANDROID_LOG_DEBUG, LOG_TAG, __VA_ARGS__)
#else
#include "engine/Log.h"
#define LOGD(...) ENG_LOG_DEBUG("main: " __VA_ARGS__)
#endif

// Java loads the library: its VM serves every later JNI call of the engine, and the natives are
// bound before any Java code can call them (a code that comes before the launch handler is then
// ignored by the bridge instead of failing in Java).
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    eng::Jni::setJavaVM(vm);
    Quibmanager::registerNatives();
    return JNI_VERSION_1_6;
}

extern "C" void sorvel_android_app_init(JNIEnv*) {
    LOGD("sorvel_android_app_init");
    static eng::Application* const delegate = eng::createApplicationDelegate();
    (void)delegate;
}
