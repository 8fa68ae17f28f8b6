/*
 * Turns integer codes from Java into changes of the save data, flags or events, and sends words
 * the other way. A code enters through QuibCallC on a Java thread, which reads the atomic pointer
 * and posts the work to the main thread, where JavaCallBack switches on it. Binding the native and
 * opening the bridge are separate steps: registerNatives does the first, initJni the second. The
 * video cooldown is worked out from a start time in the settings.
 */
#include "Quibmanager.h"

#include <atomic>

#include "Config.h"
#include "DataManager.h"
#include "NativeLauncher.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Jni.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Random.h"
#include "engine/Saturate.h"
#include "engine/Settings.h"
#include "engine/StringFormat.h"

namespace {

constexpr const char* kCdKey = "CD";

// Written on the main thread by initQuibmanager, read by QuibCallC on a Java thread.
std::atomic<Quibmanager*> mQuibmanager{nullptr};

// Owns the object. The atomic pointer above holds an address only while the bridge is open.
Quibmanager* instance = nullptr;

// The main activity's native: runs on a Java thread, so it only hands the code over.
void JNICALL QuibCallC(JNIEnv*, jclass, jint code) {
    // Loaded once into a local, so that the null test and the posted call work with the same
    // pointer.
    Quibmanager* manager = mQuibmanager.load();
    if (!manager) {
        ENG_LOG_WARN("QuibCallC %d before the bridge started: ignored", static_cast<int>(code));
        return;
    }
    eng::MainThreadQueue::post([manager, code] { manager->JavaCallBack(code); });
}

}  // namespace

void QuibCallJava(const std::string& word) {
    eng::Jni::callStaticVoidMethod(kMainActivityClass, "QuibCallJava", "(Ljava/lang/String;)V",
                                   {word});
}

void initQuibmanager(Quibmanager* manager) {
    mQuibmanager.store(manager);
}

Quibmanager* Quibmanager::getInstance() {
    if (!instance)
        instance = new Quibmanager();
    return instance;
}

void Quibmanager::destroyInstance() {
    Quibmanager* open = instance;
    // Closes the bridge only if it leads to this instance; another manager passed to
    // initQuibmanager stays connected. The local copy is needed because a failed exchange
    // overwrites its first argument. This comes before the delete, so later codes find null.
    mQuibmanager.compare_exchange_strong(open, nullptr);
    delete instance;
    instance = nullptr;
}

void Quibmanager::initJni() {
    // Opened before "start" is sent, so that a code Java returns at once is accepted.
    initQuibmanager(this);
    QuibManagerCallJni("start");
    getcd();
}

void Quibmanager::registerNatives() {
    if (!eng::Jni::hasJavaVM())
        return;
    eng::Jni::registerNatives(kMainActivityClass,
                              {{"QuibCallC", "(I)V", reinterpret_cast<void*>(&QuibCallC)}});
    NativeLauncher::registerNatives();
}

void Quibmanager::QuibManagerCallJni(const std::string& word) {
    QuibCallJava(word);
}

int Quibmanager::getcd() {
    const int s = eng::Settings::getInstance().getIntegerForKey(kCdKey, 0);
    // 0 is also the default for a missing key, so it stands for no stored start.
    if (s == 0) {
        cdTime = cdLimit;
    } else {
        // A stored start far in the past or future must not overflow the difference.
        const long long elapsed = static_cast<long long>(getNowTime()) - s;
        // A start at 1000 read at 1600 gives 600; read at 900 the difference is -100, which
        // becomes 0.
        cdTime = elapsed < 1 ? 0 : eng::saturateInt(elapsed);
    }
    return cdTime;
}

int Quibmanager::getNowTime() {
    return eng::Clock::now();
}

std::string Quibmanager::formatTime(int s) {
    // Whole hours drop out: 125 gives "02:05", and so does 3725.
    return eng::format("%02d:%02d", (s % 3600) / 60, s % 60);
}

int Quibmanager::drawAdMovieNum() {
    // The remainder runs from 0 to 200; a draw of 401 leaves 200 and gives 500.
    return eng::Random::randC() % 201 + 300;
}

void Quibmanager::JavaCallBack(int code) {
    DataManager* data = DataManager::getInstance();
    switch (code) {
        case 1:
            eng::Director::getInstance()->getEventDispatcher().dispatchCustomEvent("ADOK");
            break;
        case 2:
            data->addLessonNum(3);
            data->setReloadFlg(true);
            break;
        case 3:
            data->addNadeNum(5);
            break;
        case 4:
            data->addItem(Config::kItemHandFever);
            data->setMovieGiveFlg(true);
            break;
        case 5: {
            // The payment uses the amount stored earlier, the one that was offered; the new draw
            // is stored after it for the next video. Storing first would pay a sum the player was
            // not shown.
            const int n = drawAdMovieNum();
            NativeLauncher::payAdMovieNum();
            data->setAdMovieNum(n);
            data->save();
            data->setMovieGiveFlg(true);
            break;
        }
        case 50:
            // The background handler runs first, so its work is done before the director ends.
            if (eng::Application* app = eng::Application::getInstance())
                app->applicationDidEnterBackground();
            eng::Director::getInstance()->end();
            break;
        case 97:
            reviewBtnFlg = true;
            break;
        case 98:
            adIconFlg = true;
            break;
        // Known codes with nothing to do, listed so that they don't reach the warning below.
        case 51:
        case 99:
        case 100:
            break;
        default:
            ENG_LOG_WARN("QuibCallC: unknown code %d ignored", code);
            break;
    }
}
