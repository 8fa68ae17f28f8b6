// AudioManager: the game's one sound object, and the keeper of the player's profile.
// Plays looping music, one-shot effects and voice clips over the engine's audio, and keeps the
// three volume levels (0 to 3, volume = level x 0.3), the player's name, the form of address and
// the notification switch in the engine's settings store; every setter flushes the store at once.
// Effects and voices share one engine volume: a voice switches it to the voice level and starts
// a 3 s hold in DataManager that the home scene counts down. Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace eng {
class Audio;
class Settings;
}  // namespace eng

class AudioManager {
public:
    // Created on first use over the engine's audio and settings store. destroyInstance ends it,
    // so that the next getInstance starts afresh (tests start each case so).
    static AudioManager* getInstance();
    static void destroyInstance();

    // The button sounds every screen plays: opening, closing and confirming.
    static constexpr const char* kOpenSound = "se/01button_opan.mp3";
    static constexpr const char* kCloseSound = "se/02button_close.mp3";
    static constexpr const char* kEnterSound = "se/03button_enter.mp3";
    // The home music: the hub and every screen that hands back to it.
    static constexpr const char* kMainBgm = "bgm/04main.mp3";
    // Characters of the player's name: the title scene's field takes no more, and a read cuts
    // a longer one in the settings file to it.
    static constexpr int kFormNameLength = 5;
    virtual ~AudioManager() = default;

    // --- Preloading (the loading scene) ---------------------------------------------------------
    void preloadBgm(int unused);  // the argument has no effect
    void preloadSe();
    void preloadVoice();
    void unloadSe();
    void unloadVoice();

    // --- Music ----------------------------------------------------------------------------------
    // Starts `name` looping unless it is the music last started: that one goes on untouched.
    void playBgm(const std::string& name);
    // Stops the music but keeps its name, so playing the same name again starts nothing.
    void stopBgm();
    void pauseBgm();
    void resumeBgm();

    // --- Effects and voices ---------------------------------------------------------------------
    void playSound(const std::string& name);
    void stopSound();
    // Cuts the last voice off, switches the effects volume to the voice level for 3 s, plays.
    void playVoice(const std::string& name);
    void stopVoice();

    // --- Levels and the player's profile --------------------------------------------------------
    int getBgm();
    void setBgm(int level);
    int getSe();
    void setSe(int level);
    int getVoice();
    void setVoice(int level);
    int getPush();
    void setPush(int on);
    int getGender();
    void setGender(int gender);
    std::string getNickname();  // how the boys address the player
    std::string getFormName();
    void setFormName(const std::string& name);

    virtual std::string getNowPlayBgm() const { return nowPlayBgm; }
    virtual uint32_t getNowSeID() const { return nowSeID; }
    virtual uint32_t getNowVoiceID() const { return nowVoiceID; }

private:
    AudioManager(eng::Audio& audio, eng::Settings& settings);
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    void storeInt(const char* key, int value);

    eng::Audio& audio;
    eng::Settings& settings;
    std::string nowPlayBgm;
    uint32_t nowSeID = 0;
    uint32_t nowVoiceID = 0;
};
