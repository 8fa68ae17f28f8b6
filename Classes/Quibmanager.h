// Quibmanager: the bridge to the app's main Java activity.
// Sends command words out (its static "QuibCallJava"), takes integer codes back (its native
// QuibCallC) and keeps the cooldown of the petting-refill video in the settings key "CD".
// Codes arrive on a Java thread; QuibCallC hands each one to the main thread, where
// JavaCallBack acts on it. A code that arrives before initJni has run is ignored.
// Outgoing calls and everything else run on the main thread.
#pragma once

#include <string>

// The app's main activity on this platform (the Java stand-in on the desktop).
constexpr const char* kMainActivityClass = "com/sorvel/app/MainActivity";

class Quibmanager {
public:
    // Created on first use. destroyInstance ends it and closes the bridge to codes if it was
    // open to it, so that the next getInstance starts afresh (tests start each case so).
    static Quibmanager* getInstance();
    static void destroyInstance();

    // Opens the bridge to codes, sends "start" and fills cdTime. Called once by the launch
    // handler before the first scene.
    void initJni();
    // Binds QuibCallC, snsCallBack and completeMovieReward to their Java classes; nothing
    // without a Java VM. Called as soon as the VM is there (JNI_OnLoad on Android, the desktop
    // program once it started its VM), so that a code Java sends before initJni meets a bound
    // native and is ignored.
    static void registerNatives();

    void QuibManagerCallJni(const std::string& word);
    // Seconds since the last petting-refill video started: cdLimit when none is stored, 0 when
    // the stored start lies in the future.
    int getcd();
    int getNowTime();
    // "mm:ss" of a countdown of up to an hour.
    std::string formatTime(int s);
    // Acts on a code from the main activity. Main thread only.
    void JavaCallBack(int code);
    // A coin video's amount: 300 to 500 from the C library generator.
    static int drawAdMovieNum();

    bool reviewBtnFlg = false;  // code 97: the settings window shows its review button
    int adokListenerNum = 0;    // home scenes that registered for "ADOK" (0 or 1)
    int cdTime = 0;
    int cdLimit = 3600;
    bool adIconFlg = false;  // code 98: the home scene shows its promotion icon

private:
    Quibmanager() = default;
    Quibmanager(const Quibmanager&) = delete;
    Quibmanager& operator=(const Quibmanager&) = delete;
};

// Calls the main activity's static "QuibCallJava" with `word`; nothing when it is missing.
void QuibCallJava(const std::string& word);
// Opens the bridge to codes from Java: from now on QuibCallC passes them to `manager`.
void initQuibmanager(Quibmanager* manager);
