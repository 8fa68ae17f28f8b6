#include "JavaSide.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "LogCapture.h"
#include "engine/Jni.h"

namespace jnitest {
namespace {

class JavaVmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        testkit::LogCapture log;
        // The tests read the calls from StandIn.calls(); echoed on stderr they are only noise.
        ASSERT_TRUE(eng::Jni::createJavaVM(
            SORVEL_TEST_JAVA_CLASSES ":" SORVEL_TEST_JNI_JAVA,
            {"-Xcheck:jni", "-Dsorvel.answerDelayMs=0", "-Dsorvel.echo=false",
             "-Dsorvel.installed=jp.naver.line,twitter"}));
        EXPECT_TRUE(log.contains("JNI: Java VM started", eng::LogLevel::Info));
    }
};

// Registered during static initialization, so it is in place before main() runs the tests; gtest
// owns and deletes the object.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new JavaVmEnvironment);

}  // namespace

std::vector<std::u16string> javaCalls() {
    std::vector<std::u16string> out;
    JNIEnv* env = eng::Jni::getEnv();
    jclass standIn = env->FindClass("com/sorvel/engine/StandIn");
    jmethodID calls = env->GetStaticMethodID(standIn, "calls", "()[Ljava/lang/String;");
    auto array = static_cast<jobjectArray>(env->CallStaticObjectMethod(standIn, calls));
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << "StandIn.calls() threw";
        return out;
    }
    for (jsize i = 0; i < env->GetArrayLength(array); ++i) {
        auto text = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        const jchar* units = env->GetStringChars(text, nullptr);
        // The length is passed because GetStringChars promises no terminator and the text may hold
        // a NUL of its own.
        out.emplace_back(reinterpret_cast<const char16_t*>(units), env->GetStringLength(text));
        env->ReleaseStringChars(text, units);
        // Freed on each pass, or local references would pile up with the length of the record.
        env->DeleteLocalRef(text);
    }
    env->DeleteLocalRef(array);
    env->DeleteLocalRef(standIn);
    return out;
}

// Matches the whole entry, not a part of it.
bool javaReceived(const std::u16string& call) {
    std::vector<std::u16string> calls = javaCalls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

}  // namespace jnitest
