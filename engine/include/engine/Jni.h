// Calls into the app's Java side and the natives it calls back, over the JDK's JNI.
//
// Decisions a caller must know:
// - The process holds at most one Java VM: the desktop program and the tests create it
//   (createJavaVM), the Android start-up hands it over (setJavaVM). Without one every call is
//   skipped as if the method were missing.
// - A static method is found by class path ("com/sorvel/app/MainActivity"), name and JNI
//   signature at every call. A missing class or method skips the call with a warning; the call
//   then answers false. The signature must match the arguments given (ints are "I", texts
//   "Ljava/lang/String;"); a mismatch is logged and skipped rather than handed to Java.
// - Texts go in as UTF-8; invalid bytes arrive in Java as U+FFFD. Every local reference a call
//   makes is released before it returns.
// - An exception thrown in Java is logged with its description and cleared; the call answers
//   false.
// - Any thread may call; a thread the VM does not know is attached on first use and detached
//   when it ends.
// - Natives run on the Java thread that called them: hand their work to eng::MainThreadQueue.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#if SORVEL_HAVE_JVM
#include <jni.h>
#else
// Without a JDK the natives still compile; no Java ever calls them.
#include <cstdint>
struct JNIEnv;
struct JavaVM;
class _jobject;
using jobject = _jobject*;
using jclass = jobject;
using jint = int32_t;
#define JNICALL
#endif

namespace eng {

// One argument of a static call: an int or a text.
class JniArg {
public:
    JniArg(int value) : isText_(false), int_(value) {}    // NOLINT: implicit on purpose
    JniArg(const char* text) : text_(text) {}             // NOLINT
    JniArg(std::string text) : text_(std::move(text)) {}  // NOLINT

    bool isText() const { return isText_; }
    int asInt() const { return int_; }
    const std::string& asText() const { return text_; }

private:
    bool isText_ = true;
    int int_ = 0;
    std::string text_;
};

// A native method to register on a Java class: its Java name, JNI signature and C function.
struct JniNative {
    const char* name;
    const char* signature;
    void* function;
};

class Jni {
public:
    // --- The VM -------------------------------------------------------------------------------
    // Starts a VM in this process with `classPath` (directories or jars, ':'-separated) and
    // extra options such as "-Dname=value". False (logged) when no JDK was found at build
    // time, when a VM already runs, or when the VM will not start.
    static bool createJavaVM(const std::string& classPath,
                             const std::vector<std::string>& options = {});
    // The VM of a process that Java started (JNI_OnLoad on Android).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    static bool hasJavaVM() { return getJavaVM() != nullptr; }
    // The current thread's environment, attaching the thread when needed; null without a VM.
    static JNIEnv* getEnv();
    // Java is off on purpose (the user asked for none): a call skipped for want of a VM is then
    // a debug line, not a warning.
    static void setJavaOff(bool off);

    // --- Static calls -------------------------------------------------------------------------
    // Whether the class has the static method (no warning when it has not).
    static bool hasStaticMethod(const std::string& classPath, const std::string& method,
                                const std::string& signature);
    // True when the method was found and returned without an exception.
    static bool callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                     const std::string& signature,
                                     std::initializer_list<JniArg> args = {});
    // The Java result; false when the call was skipped or threw.
    static bool callStaticBooleanMethod(const std::string& classPath, const std::string& method,
                                        const std::string& signature,
                                        std::initializer_list<JniArg> args = {});

    // --- Natives ------------------------------------------------------------------------------
    // Binds C functions to the `native` methods of a class. False (logged) when the class or a
    // method is missing.
    static bool registerNatives(const std::string& classPath,
                                std::initializer_list<JniNative> natives);
};

}  // namespace eng
