/*
 * Checks that the JNI helpers can be called in a process without a Java VM: they answer false or
 * null and leave a line in the log. The first test expects warnings. The second sets the
 * process-wide switch that says Java is off, and expects the same calls to log at debug level
 * instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "engine/Jni.h"
#include "engine/Log.h"

namespace {

// An engine test process never starts a VM: every call is skipped as if Java lacked the method.
TEST(JniWithoutVm, EveryCallIsSkippedWithAWarningAndAnswersFalse) {
    testkit::LogCapture log;
    EXPECT_FALSE(eng::Jni::hasJavaVM());
    EXPECT_EQ(eng::Jni::getEnv(), nullptr);
    EXPECT_FALSE(eng::Jni::callStaticVoidMethod("com/sorvel/app/MainActivity", "QuibCallJava",
                                                "(Ljava/lang/String;)V", {"start"}));
    EXPECT_FALSE(eng::Jni::callStaticBooleanMethod("com/sorvel/engine/EngineActivity",
                                                   "isAdfurikun", "()Z"));
    EXPECT_FALSE(
        eng::Jni::hasStaticMethod("com/sorvel/engine/EngineActivity", "isAdfurikun", "()Z"));
    EXPECT_FALSE(eng::Jni::registerNatives("com/sorvel/app/MainActivity", {}));
    std::vector<std::string> warnings;
    for (const eng::LogLine& line : log.lines())
        if (line.level == eng::LogLevel::Warn)
            warnings.push_back(line.text);
    // Not each call above leaves a warning. The ones for the two skipped method calls come first,
    // in call order, and name the method.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("QuibCallJava"), std::string::npos);
    EXPECT_NE(warnings[1].find("isAdfurikun"), std::string::npos);
}

// Java turned off on purpose: the skipped calls are no longer news.
TEST(JniWithoutVm, WithJavaOffASkippedCallIsADebugLine) {
    testkit::LogCapture log;
    eng::Jni::setJavaOff(true);
    EXPECT_FALSE(eng::Jni::callStaticVoidMethod("com/sorvel/app/MainActivity", "QuibCallJava",
                                                "(Ljava/lang/String;)V", {"start"}));
    EXPECT_FALSE(eng::Jni::callStaticBooleanMethod("com/sorvel/engine/EngineActivity",
                                                   "isAdfurikun", "()Z"));
    // The switch is static and outlives this test, so it is put back at once; otherwise the
    // warnings counted by the other test would be missing when it runs later. Only EXPECT checks
    // come before this line, and they don't leave the function.
    eng::Jni::setJavaOff(false);
    EXPECT_EQ(log.count(eng::LogLevel::Warn), 0u);
    EXPECT_EQ(log.count("JNI: no Java VM; skipped", eng::LogLevel::Debug), 2u);
}

}  // namespace
