/*
 * Passes rewards from Java into the save data and wraps the activity's static methods for C++
 * callers. A native posts a lambda to the main thread queue, and the static method it names
 * changes DataManager there and saves. Calls in the other direction go through callVoid or
 * callBoolean, which add the class name to a method name, a JNI signature and an argument list.
 * The natives can be reached from Java once registerNatives has bound them.
 */
#include "NativeLauncher.h"

#include <cstdint>

#include "Config.h"
#include "DataManager.h"
#include "engine/Jni.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Random.h"
#include "engine/Saturate.h"

namespace {

// Natives of the default activity: they run on a Java thread, so they only hand over.
void JNICALL snsCallBackNative(JNIEnv*, jclass) {
    eng::MainThreadQueue::post([] { NativeLauncher::snsCallBack(); });
}

void JNICALL completeMovieRewardNative(JNIEnv*, jclass) {
    eng::MainThreadQueue::post([] { NativeLauncher::completeMovieReward(); });
}

// The signature has to agree with the arguments in number, order and type:
// "(Ljava/lang/String;II)V" takes a string and two ints and returns nothing.
void callVoid(const char* method, const char* signature,
              std::initializer_list<eng::JniArg> args = {}) {
    eng::Jni::callStaticVoidMethod(kEngineActivityClass, method, signature, args);
}

bool callBoolean(const char* method, const char* signature,
                 std::initializer_list<eng::JniArg> args = {}) {
    return eng::Jni::callStaticBooleanMethod(kEngineActivityClass, method, signature, args);
}

}  // namespace

// --- Answers from Java ---------------------------------------------------------------------------

void NativeLauncher::snsCallBack() {
    ENG_LOG_DEBUG("sns callback");
    DataManager* data = DataManager::getInstance();
    // A callback that comes too early leaves here, before anything is changed or saved.
    if (!data->isSnsItem())
        return;
    data->setSnsItemTime();
    data->setSnsItemTimeFlg(true);
    // One draw settles both the flag and the item, so the two agree: an odd b such as 7 gives flag
    // 5 and the condition-keep item, an even b such as 8 gives flag 4 and the toy-fever item.
    const uint32_t b = eng::Random::random32();
    data->setAdMovieItemFlg(4 + static_cast<int>(b % 2));
    data->addItem(b % 2 == 1 ? Config::kItemConditionKeep : Config::kItemToyFever);
    data->save();
}

void NativeLauncher::completeMovieReward() {
    DataManager* data = DataManager::getInstance();
    // The values 4 and 5 that snsCallBack stores in the same field fall to the default: no reward
    // is paid, but the two flags below are still set and saved.
    switch (data->getAdMovieItemFlg()) {
        case 2:
            data->addItem(Config::kItemHandFever);
            break;
        case 3:
            payAdMovieNum();
            data->save();
            break;
        case 1:
            data->addLessonNum(3);
            break;
        default:
            break;
    }
    data->setLessonFlg(false);
    data->setReloadFlg(true);
    data->save();
}

// Changes the coins in memory and leaves saving to the caller; Quibmanager's code 5 uses it in the
// same way.
void NativeLauncher::payAdMovieNum() {
    DataManager* data = DataManager::getInstance();
    // A corrupt save can hold any coin count: saturate rather than overflow.
    const long long coins = static_cast<long long>(data->getCoin()) + data->getAdMovieNum();
    // With 2147483600 coins and an offer of 300 the 64-bit sum is 2147483900, which is cut to the
    // largest int, 2147483647.
    data->setCoin(eng::saturateInt(coins));
}

void NativeLauncher::registerNatives() {
    // Name and signature have to match the native declarations of the Java class, because JNI
    // binds by these strings.
    eng::Jni::registerNatives(
        kEngineActivityClass,
        {{"snsCallBack", "()V", reinterpret_cast<void*>(&snsCallBackNative)},
         {"completeMovieReward", "()V", reinterpret_cast<void*>(&completeMovieRewardNative)}});
}

// --- Static methods of the activity --------------------------------------------------------------

void NativeLauncher::setLocalNotification(const std::string& message, int seconds, int tag) {
    callVoid("setLocalNotification", "(Ljava/lang/String;II)V", {message, seconds, tag});
}

void NativeLauncher::cancelLocalNotification(int tag) {
    callVoid("cancelLocalNotification", "(I)V", {tag});
}

void NativeLauncher::openTweetDialogWithItem(const std::string& text, const std::string& image) {
    callVoid("openTweetDialogWithItem", "(Ljava/lang/String;Ljava/lang/String;)V", {text, image});
}

void NativeLauncher::openFacebookDialogWithItem(const std::string& text, const std::string& image) {
    callVoid("openFacebookDialogWithItem", "(Ljava/lang/String;Ljava/lang/String;)V",
             {text, image});
}

void NativeLauncher::openLineDialog(const std::string& text, const std::string& /*image*/) {
    callVoid("openLineDialog", "(Ljava/lang/String;)V", {text});
}

// The string is what JNI looks up, and it can differ from the C++ name: openReview here, openUrl
// and sendView below. A rename on the Java side has to be followed in the literal.
void NativeLauncher::showReview(const std::string& url) {
    callVoid("openReview", "(Ljava/lang/String;)V", {url});
}

bool NativeLauncher::isInstalled(const std::string& name) {
    return callBoolean("isInstalled", "(Ljava/lang/String;)Z", {name});
}

void NativeLauncher::openAdUrl(const std::string& url) {
    callVoid("openUrl", "(Ljava/lang/String;)V", {url});
}

void NativeLauncher::showAdMobInter() {
    callVoid("adMobShowInter", "()V");
}

void NativeLauncher::sendScreen(const std::string& screen) {
    callVoid("sendView", "(Ljava/lang/String;)V", {screen});
}

bool NativeLauncher::isReadyMovieAd() {
    return callBoolean("isAdfurikun", "()Z");
}

void NativeLauncher::playMovieAd() {
    callVoid("showAdfurikun", "()V");
}
