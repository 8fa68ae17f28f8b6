// NativeLauncher: the engine project's default Java activity as the game sees it.
// Two natives of that activity report a finished share (snsCallBack) and a finished video
// (completeMovieReward); they arrive on a Java thread and are handed to the main thread, where
// the operations of the same names act on the save data. The static wrappers below are thin
// calls of the activity's static methods: a missing method skips the call, and a test then
// answers false. Nothing in the game calls the wrappers.
#pragma once

#include <string>

// The engine project's default activity on this platform (the Java stand-in on the desktop).
constexpr const char* kEngineActivityClass = "com/sorvel/engine/EngineActivity";

class NativeLauncher {
public:
    // --- Answers from Java (main thread) --------------------------------------------------------
    // A share finished: one toy-fever or condition-keep item, at most once in 4 hours.
    static void snsCallBack();
    // A video finished: the reward chosen before it (DataManager::getAdMovieItemFlg).
    static void completeMovieReward();
    // coins := coins + the amount the coin video offered (DataManager::getAdMovieNum).
    static void payAdMovieNum();
    // Binds snsCallBack and completeMovieReward to the activity's natives (Quibmanager does it).
    static void registerNatives();

    // --- Static methods of the activity ---------------------------------------------------------
    static void setLocalNotification(const std::string& message, int seconds, int tag);
    static void cancelLocalNotification(int tag);
    static void openTweetDialogWithItem(const std::string& text, const std::string& image);
    static void openFacebookDialogWithItem(const std::string& text, const std::string& image);
    // Only the text reaches Java.
    static void openLineDialog(const std::string& text, const std::string& image);
    static void showReview(const std::string& url);
    static bool isInstalled(const std::string& name);
    static void openAdUrl(const std::string& url);
    static void showAdMobInter();
    static void sendScreen(const std::string& screen);
    static bool isReadyMovieAd();
    static void playMovieAd();
};
