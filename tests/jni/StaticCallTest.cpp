#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "JavaSide.h"
#include "LogCapture.h"
#include "engine/Jni.h"
#include "engine/Log.h"

namespace {

using eng::Jni;
using eng::JniArg;
using jnitest::javaCalls;
using jnitest::javaReceived;
using jnitest::kEngineActivity;
using jnitest::kMainActivity;

TEST(JavaCalls, WordsArriveInJavaAsTheTextSent) {
    struct Case {
        std::string word;
        std::u16string arrives;
    };
    // Malformed UTF-8 must arrive as U+FFFD instead of failing the call. A cut-off sequence gives
    // one replacement (E4 B8 in case 5), but where the second byte cannot follow the first, each
    // byte gives its own: ED A0 80 becomes three, F4 90 80 80 four. Case 3 passes its length, 16,
    // since a plain literal would end at the NUL after 11 characters. Case 4 splits its literal
    // because "\xFFb" would read b as another hex digit.
    const Case cases[] = {
        {"case 1: start", u"case 1: start"},
        {"case 2: \xE5\x93\xA5\xE5\x93\xA5\xF0\x9F\x8E\xB5", u"case 2: 哥哥\U0001F3B5"},
        {std::string("case 3: nul\0byte", 16), std::u16string(u"case 3: nul\0byte", 16)},
        {"case 4: a\xFF"
         "b",
         u"case 4: a\uFFFDb"},
        {"case 5: \xE4\xB8", u"case 5: \uFFFD"},
        {"case 6: \xED\xA0\x80", u"case 6: \uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"case 7: \xF4\x90\x80\x80", u"case 7: \uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Jni::callStaticVoidMethod(kMainActivity, "QuibCallJava",
                                              "(Ljava/lang/String;)V", {c.word}));
        // The case number inside each word keeps a match from coming from another case.
        EXPECT_TRUE(javaReceived(u"MainActivity.QuibCallJava " + c.arrives)) << c.word;
    }
}

TEST(JavaCalls, EveryCallShapeOfTheDefaultActivityArrives) {
    struct Case {
        const char* method;
        const char* signature;
        std::initializer_list<JniArg> args;
        std::u16string arrives;
    };
    // The arrays behind args live as long as cases because they are created in its own braces.
    // Copying a Case elsewhere would not extend their life.
    const Case cases[] = {
        {"setLocalNotification",
         "(Ljava/lang/String;II)V",
         {"\xE5\x93\xA5", 3600, -7},
         u"EngineActivity.setLocalNotification 哥 3600 -7"},
        {"cancelLocalNotification", "(I)V", {42}, u"EngineActivity.cancelLocalNotification 42"},
        {"openReview",
         "(Ljava/lang/String;)V",
         {"market://x"},
         u"EngineActivity.openReview market://x"},
        {"openUrl",
         "(Ljava/lang/String;)V",
         {"https://example.org/?a=1"},
         u"EngineActivity.openUrl https://example.org/?a=1"},
        {"adMobShowInter", "()V", {}, u"EngineActivity.adMobShowInter"},
        {"sendView", "(Ljava/lang/String;)V", {"GameScene"}, u"EngineActivity.sendView GameScene"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Jni::callStaticVoidMethod(kEngineActivity, c.method, c.signature, c.args))
            << c.method;
        // The record joins arguments with spaces, integers in decimal, so ("哥", 3600, -7) ends in
        // "哥 3600 -7"; a call without arguments is the bare method name.
        EXPECT_TRUE(javaReceived(c.arrives)) << c.method;
    }
}

TEST(JavaCalls, BooleanResultsComeFromJava) {
    struct Case {
        const char* method;
        const char* signature;
        std::initializer_list<JniArg> args;
        bool answer;
    };
    // The isInstalled answers depend on the sorvel.installed list given to the VM in JavaSide.cpp,
    // so the two must change together. A failed call also answers false, so it is the true rows
    // that prove the result came from Java.
    const Case cases[] = {
        {"isAdfurikun", "()Z", {}, true},
        {"isInstalled", "(Ljava/lang/String;)Z", {"twitter"}, true},
        {"isInstalled", "(Ljava/lang/String;)Z", {"jp.naver.line"}, true},
        {"isInstalled", "(Ljava/lang/String;)Z", {"com.example.absent"}, false},
        {"isInstalled", "(Ljava/lang/String;)Z", {""}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Jni::callStaticBooleanMethod(kEngineActivity, c.method, c.signature, c.args),
                  c.answer)
            << c.method;
    }
}

TEST(JavaCalls, MissingClassOrMethodIsSkippedAndAnswersFalse) {
    struct Case {
        const char* classPath;
        const char* method;
        const char* signature;
        std::initializer_list<JniArg> args;
        bool boolean;
    };
    // Arguments fit the signature in each row, so it is the lookup that fails, not the argument
    // check tested further down. JVM lookup includes the return type, which is why adMobShowInter
    // is not found as "()Z" though it exists as "()V".
    const Case cases[] = {
        {"com/sorvel/app/NoSuchActivity", "QuibCallJava", "(Ljava/lang/String;)V", {"x"}, false},
        {kMainActivity, "NoSuchMethod", "(Ljava/lang/String;)V", {"x"}, false},
        {kMainActivity, "QuibCallJava", "(I)V", {1}, false},  // exists, other signature
        {"com/sorvel/app/NoSuchActivity", "isInstalled", "(Ljava/lang/String;)Z", {"x"}, true},
        {kEngineActivity, "adMobShowInter", "()Z", {}, true},  // exists, returns nothing
        {"", "isAdfurikun", "()Z", {}, true},
    };
    for (const Case& c : cases) {
        testkit::LogCapture log;
        // Taken anew for each case, so an unwanted call is pinned to the row that made it.
        size_t before = javaCalls().size();
        bool result = c.boolean
                          ? Jni::callStaticBooleanMethod(c.classPath, c.method, c.signature, c.args)
                          : Jni::callStaticVoidMethod(c.classPath, c.method, c.signature, c.args);
        EXPECT_FALSE(result) << c.classPath << "." << c.method;
        EXPECT_TRUE(log.contains(c.method, eng::LogLevel::Warn)) << c.classPath << "." << c.method;
        // A failed JNI lookup leaves a Java exception pending, and most JNI functions may not be
        // called until it is cleared, including those javaCalls() uses next.
        EXPECT_FALSE(Jni::getEnv()->ExceptionCheck());
        EXPECT_EQ(javaCalls().size(), before);
        EXPECT_FALSE(Jni::hasStaticMethod(c.classPath, c.method, c.signature));
    }
    // The same class and method with the right signature still work, so a miss does not spoil
    // later lookups.
    EXPECT_TRUE(Jni::hasStaticMethod(kMainActivity, "QuibCallJava", "(Ljava/lang/String;)V"));
    EXPECT_TRUE(Jni::callStaticVoidMethod(kMainActivity, "QuibCallJava", "(Ljava/lang/String;)V",
                                          {"after the misses"}));
}

// Three kinds of misfit: an int where a String is declared, one argument for three parameters, and
// a void signature for a boolean call. These are logged as errors, whereas a missing class or
// method is a warning.
TEST(JavaCalls, SignatureThatDoesNotFitTheArgumentsIsNeverCalled) {
    testkit::LogCapture log;
    size_t before = javaCalls().size();
    EXPECT_FALSE(
        Jni::callStaticVoidMethod(kMainActivity, "QuibCallJava", "(Ljava/lang/String;)V", {42}));
    EXPECT_FALSE(Jni::callStaticVoidMethod(kEngineActivity, "setLocalNotification",
                                           "(Ljava/lang/String;II)V", {"only text"}));
    EXPECT_FALSE(Jni::callStaticBooleanMethod(kEngineActivity, "isAdfurikun", "()V"));
    EXPECT_TRUE(log.contains("does not match", eng::LogLevel::Error));
    EXPECT_EQ(javaCalls().size(), before);
}

TEST(JavaCalls, ExceptionIsLoggedClearedAndAnswersFalse) {
    testkit::LogCapture log;
    EXPECT_FALSE(Jni::callStaticVoidMethod("java/lang/System", "loadLibrary",
                                           "(Ljava/lang/String;)V", {"sorvel-no-such-library"}));
    EXPECT_TRUE(log.contains("UnsatisfiedLinkError", eng::LogLevel::Error));
    EXPECT_FALSE(Jni::getEnv()->ExceptionCheck());
    // Made on the same thread, where an exception left pending would get in the way.
    EXPECT_TRUE(Jni::callStaticVoidMethod(kMainActivity, "QuibCallJava", "(Ljava/lang/String;)V",
                                          {"after an exception"}));
}

// A new std::thread has no JNIEnv until it is attached to the VM. The first is joined before the
// second starts, so attaching must also work after an earlier attached thread has ended. The joins
// also make it safe to read called[] here.
TEST(JavaCalls, ThreadsTheVmDoesNotKnowAreAttached) {
    bool called[2] = {false, false};
    std::thread first([&] {
        called[0] = Jni::callStaticVoidMethod(kMainActivity, "QuibCallJava",
                                              "(Ljava/lang/String;)V", {"from thread 1"});
    });
    first.join();
    std::thread second([&] {
        called[1] = Jni::callStaticVoidMethod(kMainActivity, "QuibCallJava",
                                              "(Ljava/lang/String;)V", {"from thread 2"});
    });
    second.join();
    EXPECT_TRUE(called[0]);
    EXPECT_TRUE(called[1]);
    EXPECT_TRUE(javaReceived(u"MainActivity.QuibCallJava from thread 1"));
    EXPECT_TRUE(javaReceived(u"MainActivity.QuibCallJava from thread 2"));
}

// Only supplies an address of the right shape; the registrations below are expected to fail, so
// Java has no way to reach it.
void JNICALL unusedNative(JNIEnv*, jclass) {}

TEST(JavaCalls, RegisteringNativesOfAMissingClassOrMethodFails) {
    testkit::LogCapture log;
    EXPECT_FALSE(
        Jni::registerNatives("com/sorvel/app/NoSuchActivity",
                             {{"snsCallBack", "()V", reinterpret_cast<void*>(&unusedNative)}}));
    // Here the class exists and only the method is missing, so the warning has to name the method
    // instead of the class.
    EXPECT_FALSE(Jni::registerNatives(
        kEngineActivity, {{"noSuchNative", "()V", reinterpret_cast<void*>(&unusedNative)}}));
    EXPECT_TRUE(log.contains("NoSuchActivity", eng::LogLevel::Warn));
    EXPECT_TRUE(log.contains("noSuchNative", eng::LogLevel::Warn));
    EXPECT_FALSE(Jni::getEnv()->ExceptionCheck());
}

}  // namespace
