// The Java stand-in as the JNI tests see it: one VM for the whole executable, started with the
// compiled stand-in and the tests' own Java helpers (tests/jni/java/) on its class path and
// answers sent without delay.
#pragma once

#include <string>
#include <vector>

namespace jnitest {

inline constexpr const char* kMainActivity = "com/sorvel/app/MainActivity";
inline constexpr const char* kEngineActivity = "com/sorvel/engine/EngineActivity";

// Every call the stand-in has recorded, oldest first, as UTF-16 ("Class.method arguments").
std::vector<std::u16string> javaCalls();
bool javaReceived(const std::u16string& call);

}  // namespace jnitest
