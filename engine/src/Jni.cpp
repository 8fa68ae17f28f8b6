/*
 * Calls static Java methods from C++ and registers native ones, through the Java VM that
 * createJavaVM() started or setJavaVM() was given. The other functions reach it through getEnv(),
 * which attaches the calling thread when needed and arranges for its detach at thread end. A call
 * checks its signature against its arguments, looks up class and method, converts texts to UTF-16,
 * and turns a Java exception into a log line and a false result. In a build without a JVM the same
 * functions are stubs that log at most and report failure.
 */
#include "engine/Jni.h"

#include "engine/Log.h"

namespace eng {
namespace {

bool& javaOff() {
    static bool off = false;
    return off;
}

// A call skipped for want of a VM: a warning, unless Java is off on purpose.
void logSkippedCall(const std::string& classPath, const std::string& method) {
    logMessage(javaOff() ? LogLevel::Debug : LogLevel::Warn, "JNI: no Java VM; skipped %s.%s",
               classPath.c_str(), method.c_str());
}

}  // namespace

// Changes only how loudly a skipped call is logged; with a VM present, calls still go through.
void Jni::setJavaOff(bool off) {
    javaOff() = off;
}

}  // namespace eng

#if SORVEL_HAVE_JVM

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/Utf8.h"

#if defined(__SANITIZE_ADDRESS__)
// The VM keeps its own allocations to the end of the process; LeakSanitizer is to judge ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\n";
}
// Nor does it list those suppressions at every exit, which a passing run would print.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

namespace eng {
namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;

// Null until a VM is started or handed over. Atomic because getEnv() may run on one thread while
// another stores the pointer.
std::atomic<JavaVM*> g_vm{nullptr};

// UTF-8 to UTF-16. An invalid sequence becomes one U+FFFD per maximal invalid part, so the
// text stays readable and no byte can break the Java string (NewStringUTF wants modified UTF-8
// and chokes on four-byte sequences and stray bytes).
std::u16string utf8ToUtf16(const std::string& in) {
    std::u16string out;
    // Enough for any input: no sequence gives more UTF-16 units than it has bytes, since even a
    // four-byte one becomes two.
    out.reserve(in.size());
    const size_t n = in.size();
    size_t i = 0;
    while (i < n) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        size_t length = 0;
        uint32_t cp = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            cp = c & 0x0F;
            if (c == 0xE0)
                low = 0xA0;  // no overlong forms
            if (c == 0xED)
                high = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            cp = c & 0x07;
            if (c == 0xF0)
                low = 0x90;
            if (c == 0xF4)
                high = 0x8F;  // nothing above U+10FFFF
        } else {
            // A stray continuation byte, C0, C1 or F5 to FF can't begin a sequence, so it counts
            // as an invalid part of its own.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // j counts the bytes accepted, the lead byte included. In E2 82 41 the 41 ends the loop at
        // j = 2: one U+FFFD stands for E2 82, and 41 is read next as "A".
        size_t j = 1;
        for (; j < length && i + j < n; ++j) {
            const auto b = static_cast<unsigned char>(in[i + j]);
            if (b < (j == 1 ? low : 0x80) || b > (j == 1 ? high : 0xBF))
                break;
            // Each continuation byte adds 6 bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (b & 0x3F);
        }
        i += j;
        if (j < length) {
            out.push_back(0xFFFD);
        } else if (cp >= 0x10000) {
            // Split into a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper part 0x3D
            // gives D83D and whose lower ten bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// Works from the UTF-16 units, because JNI's own UTF-8 functions give the modified form, which
// writes characters above U+FFFF as two three-byte surrogates. A null string gives "".
std::string toUtf8(JNIEnv* env, jstring text) {
    std::string out;
    if (!text)
        return out;
    const jsize n = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units)
        return out;
    for (jsize i = 0; i < n; ++i) {
        uint32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // The reverse of the split in utf8ToUtf16(): D83D DE00 gives 0x10000 + 0xF400 + 0x200
            // = 0x1F600. The extra step of i skips the second half of the pair.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // Half a pair on its own has no valid UTF-8 form, so it becomes U+FFFD.
            cp = 0xFFFD;
        }
        utf8::append(out, cp);
    }
    env->ReleaseStringChars(text, units);
    return out;
}

// Clears a pending exception, answering its description ("" when none was pending).
std::string takeException(JNIEnv* env) {
    if (!env->ExceptionCheck())
        return "";
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before anything is asked of the exception object, since JNI allows very few calls
    // while one is pending.
    env->ExceptionClear();
    std::string description = "an exception";
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    if (toString) {
        auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        // toString() is Java code and may throw as well; that second exception is dropped and the
        // general description kept.
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (text) {
            description = toUtf8(env, text);
        }
        if (text)
            env->DeleteLocalRef(text);
    } else {
        // A failed method lookup leaves an exception of its own pending.
        env->ExceptionClear();
    }
    env->DeleteLocalRef(type);
    env->DeleteLocalRef(thrown);
    return description;
}

// Detaches, when it ends, a thread that getEnv() attached.
pthread_key_t attachedKey() {
    static pthread_key_t key;
    static std::once_flag once;
    std::call_once(once, [] {
        // pthreads runs this at a thread's end only if the thread's value for the key isn't null.
        // getEnv() sets it just for threads it attached, so threads that Java started are left
        // alone.
        pthread_key_create(&key, [](void*) {
            if (JavaVM* vm = g_vm.load())
                vm->DetachCurrentThread();
        });
    });
    return key;
}

// JniArg holds either a text or an int, so two type codes are enough: a text and an int with
// result 'V' give "(Ljava/lang/String;I)V".
std::string expectedSignature(std::initializer_list<JniArg> args, char result) {
    std::string signature = "(";
    for (const JniArg& arg : args)
        signature += arg.isText() ? "Ljava/lang/String;" : "I";
    signature += ')';
    signature += result;
    return signature;
}

// A static method found for one call; releases what it holds when it goes.
class StaticCall {
public:
    // Stops at the first step that fails and leaves id_ null, so found() must be asked before the
    // call is used. With warn off, a failed lookup of the class or method is silent.
    StaticCall(const std::string& classPath, const std::string& method,
               const std::string& signature, bool warn)
        : classPath_(classPath), method_(method) {
        env_ = Jni::getEnv();
        if (!env_) {
            if (warn)
                logSkippedCall(classPath, method);
            return;
        }
        class_ = env_->FindClass(classPath.c_str());
        if (!class_) {
            std::string why = takeException(env_);
            if (warn) {
                ENG_LOG_WARN("JNI: class %s not found (%s); skipped %s", classPath.c_str(),
                             why.c_str(), method.c_str());
            }
            return;
        }
        id_ = env_->GetStaticMethodID(class_, method.c_str(), signature.c_str());
        if (!id_) {
            // The description isn't needed, but the pending exception must be cleared before the
            // next JNI call.
            takeException(env_);
            if (warn) {
                ENG_LOG_WARN("JNI: static method %s.%s%s not found; skipped", classPath.c_str(),
                             method.c_str(), signature.c_str());
            }
        }
    }
    ~StaticCall() {
        // Local references are otherwise freed only on return to Java or on detach, which may be
        // far off for a native thread, so repeated calls would pile them up. Without an
        // environment there is nothing in locals_ or class_ to release.
        for (jobject ref : locals_)
            env_->DeleteLocalRef(ref);
        if (class_)
            env_->DeleteLocalRef(class_);
    }
    // A copy would delete the same local references a second time.
    StaticCall(const StaticCall&) = delete;
    StaticCall& operator=(const StaticCall&) = delete;

    bool found() const { return id_ != nullptr; }

    // The arguments as JNI values; false when a text could not be made.
    bool convert(std::initializer_list<JniArg> args, std::vector<jvalue>& values) {
        // Needs a found() call, as env_ is used unchecked. Values are appended in argument order,
        // which is the order Java reads them in.
        for (const JniArg& arg : args) {
            jvalue value{};
            if (arg.isText()) {
                std::u16string units = utf8ToUtf16(arg.asText());
                // The length is passed along, so a zero character inside the text doesn't cut it
                // short.
                jstring text = env_->NewString(reinterpret_cast<const jchar*>(units.data()),
                                               static_cast<jsize>(units.size()));
                if (!text) {
                    report("making a string");
                    return false;
                }
                // values holds a bare reference and frees nothing; keeping the string here lets
                // the destructor release it after the call.
                locals_.push_back(text);
                value.l = text;
            } else {
                value.i = arg.asInt();
            }
            values.push_back(value);
        }
        return true;
    }

    // Logs and clears an exception the call left; true when there was none.
    bool report(const char* during = "the call") {
        std::string thrown = takeException(env_);
        if (thrown.empty())
            return true;
        ENG_LOG_ERROR("JNI: %s.%s threw during %s: %s", classPath_.c_str(), method_.c_str(), during,
                      thrown.c_str());
        return false;
    }

    JNIEnv* env() const { return env_; }
    jclass type() const { return class_; }
    jmethodID id() const { return id_; }

private:
    // References, not copies: the object must not outlive the strings it was built from. Both
    // users keep it within a single function call.
    const std::string& classPath_;
    const std::string& method_;
    JNIEnv* env_ = nullptr;
    jclass class_ = nullptr;
    jmethodID id_ = nullptr;
    std::vector<jobject> locals_;
};

bool signatureMatches(const std::string& classPath, const std::string& method,
                      const std::string& signature, std::initializer_list<JniArg> args,
                      char result) {
    // JNI doesn't check arguments against the signature itself, so a mismatch would make Java read
    // the wrong values.
    if (signature == expectedSignature(args, result))
        return true;
    ENG_LOG_ERROR("JNI: %s.%s%s does not match its arguments %s; skipped", classPath.c_str(),
                  method.c_str(), signature.c_str(), expectedSignature(args, result).c_str());
    return false;
}

// One static call: the signature checked against the arguments, the method found, the
// arguments converted, `invoke(call, values)` run, and any exception reported. True when all of
// that went through and `invoke` answered true.
template <class Invoke>
bool callStatic(const std::string& classPath, const std::string& method,
                const std::string& signature, std::initializer_list<JniArg> args, char result,
                Invoke invoke) {
    // Comes before the VM is looked up, so a wrong signature is reported even in a run that has no
    // VM.
    if (!signatureMatches(classPath, method, signature, args, result))
        return false;
    StaticCall call(classPath, method, signature, true);
    std::vector<jvalue> values;
    if (!call.found() || !call.convert(args, values))
        return false;
    const bool answer = invoke(call, values.data());
    // report() stands first so that it runs even when the answer is false; after the other order
    // an exception could stay pending. What a call that threw returned doesn't count.
    return call.report() && answer;
}

}  // namespace

bool Jni::createJavaVM(const std::string& classPath, const std::vector<std::string>& options) {
#ifdef __ANDROID__
    // Android starts the VM itself and hands it over through JNI_OnLoad.
    (void)classPath;
    (void)options;
    ENG_LOG_WARN("JNI: the app's VM is the only one on Android");
    return false;
#else
    // JNI allows only one VM in a process.
    if (g_vm.load()) {
        ENG_LOG_WARN("JNI: a Java VM already runs in this process");
        return false;
    }
    std::vector<std::string> texts;
    texts.push_back("-Djava.class.path=" + classPath);
    texts.push_back("-Xrs");  // the program keeps its own signal handling (Ctrl-C, SIGTERM)
    texts.insert(texts.end(), options.begin(), options.end());
    std::vector<JavaVMOption> vmOptions;
    // Runs only once texts is complete: the options point into its strings, and a later push_back
    // could move them.
    for (std::string& text : texts)
        vmOptions.push_back(JavaVMOption{text.data(), nullptr});

    JavaVMInitArgs args{};
    args.version = kJniVersion;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the VM doesn't know makes the start fail instead of being passed over.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    // This also attaches the calling thread. The environment it yields isn't kept, as getEnv()
    // asks for it afresh.
    jint result = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (result != JNI_OK) {
        ENG_LOG_ERROR("JNI: the Java VM did not start (error %d)", static_cast<int>(result));
        return false;
    }
    g_vm.store(vm);
    ENG_LOG_INFO("JNI: Java VM started with class path %s", classPath.c_str());
    return true;
#endif
}

// Replaces the pointer without any check. Null makes later calls be skipped as if there were no
// VM.
void Jni::setJavaVM(JavaVM* vm) {
    g_vm.store(vm);
}

JavaVM* Jni::getJavaVM() {
    return g_vm.load();
}

// The result is valid only on the thread that asked, so it must not be stored for use on another.
JNIEnv* Jni::getEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm)
        return nullptr;
    JNIEnv* env = nullptr;
    jint state = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (state == JNI_OK)
        return env;
    // Only "detached" can be mended by attaching; another state, such as an unsupported version,
    // is final.
    if (state != JNI_EDETACHED) {
        ENG_LOG_ERROR("JNI: no environment for this thread (error %d)", static_cast<int>(state));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        ENG_LOG_ERROR("JNI: could not attach this thread to the Java VM");
        return nullptr;
    }
    // The value itself is never read. Being non-null, it makes the key's destructor detach this
    // thread when it ends.
    pthread_setspecific(attachedKey(), env);
    return env;
}

// The same lookup as for a call, but without warnings. The temporary releases its references at
// the end of the statement. False also covers the case of no VM.
bool Jni::hasStaticMethod(const std::string& classPath, const std::string& method,
                          const std::string& signature) {
    return StaticCall(classPath, method, signature, false).found();
}

bool Jni::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                               const std::string& signature, std::initializer_list<JniArg> args) {
    return callStatic(classPath, method, signature, args, 'V',
                      [](StaticCall& call, const jvalue* values) {
                          call.env()->CallStaticVoidMethodA(call.type(), call.id(), values);
                          return true;
                      });
}

// False has two meanings: Java answered false, or the call didn't go through. Failures of the
// second kind are logged.
bool Jni::callStaticBooleanMethod(const std::string& classPath, const std::string& method,
                                  const std::string& signature,
                                  std::initializer_list<JniArg> args) {
    return callStatic(
        classPath, method, signature, args, 'Z', [](StaticCall& call, const jvalue* values) {
            // The A variants of the JNI calls take their arguments as a jvalue array, which suits
            // a list whose length is known only at run time.
            return call.env()->CallStaticBooleanMethodA(call.type(), call.id(), values) == JNI_TRUE;
        });
}

bool Jni::registerNatives(const std::string& classPath, std::initializer_list<JniNative> natives) {
    JNIEnv* env = getEnv();
    if (!env) {
        ENG_LOG_WARN("JNI: no Java VM; natives of %s not registered", classPath.c_str());
        return false;
    }
    jclass type = env->FindClass(classPath.c_str());
    if (!type) {
        std::string why = takeException(env);
        ENG_LOG_WARN("JNI: class %s not found (%s); natives not registered", classPath.c_str(),
                     why.c_str());
        return false;
    }
    std::vector<JNINativeMethod> methods;
    for (const JniNative& native : natives) {
        // The casts are there because JNINativeMethod declares plain char pointers. The function
        // pointers must stay valid for as long as Java may call them.
        methods.push_back(JNINativeMethod{const_cast<char*>(native.name),
                                          const_cast<char*>(native.signature), native.function});
    }
    jint result = env->RegisterNatives(type, methods.data(), static_cast<jint>(methods.size()));
    // Taken whatever the result, so that an exception, such as the one for a method the class
    // doesn't declare, doesn't stay pending on this thread.
    std::string thrown = takeException(env);
    env->DeleteLocalRef(type);
    if (result != JNI_OK) {
        ENG_LOG_WARN("JNI: natives of %s not registered: %s", classPath.c_str(), thrown.c_str());
        return false;
    }
    return true;
}

}  // namespace eng

#else  // no JDK at build time: there is never a VM, so every call is skipped

namespace eng {

bool Jni::createJavaVM(const std::string&, const std::vector<std::string>&) {
    ENG_LOG_WARN("JNI: built without a JDK; no Java VM");
    return false;
}

// The pointer is dropped, and getJavaVM() goes on answering null.
void Jni::setJavaVM(JavaVM*) {}

JavaVM* Jni::getJavaVM() {
    return nullptr;
}

JNIEnv* Jni::getEnv() {
    return nullptr;
}

bool Jni::hasStaticMethod(const std::string&, const std::string&, const std::string&) {
    return false;
}

// The signature isn't compared with the arguments in this build, so a mismatch shows up only where
// a JVM is built in.
bool Jni::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                               const std::string&, std::initializer_list<JniArg>) {
    logSkippedCall(classPath, method);
    return false;
}

bool Jni::callStaticBooleanMethod(const std::string& classPath, const std::string& method,
                                  const std::string&, std::initializer_list<JniArg>) {
    logSkippedCall(classPath, method);
    return false;
}

bool Jni::registerNatives(const std::string& classPath, std::initializer_list<JniNative>) {
    // Warns even after setJavaOff(true), which quiets only the message for skipped calls.
    ENG_LOG_WARN("JNI: no Java VM; natives of %s not registered", classPath.c_str());
    return false;
}

}  // namespace eng

#endif
