/*
 * Sits between the game and the engine's audio and settings. Volume levels are not cached: a
 * getter reads the store, and levelVolume turns the level into an engine volume when preloading,
 * when a level is set or when a voice starts. The only playback state is the name of the last
 * music and the ids of the last effect and voice, which the stop methods and the repeat check in
 * playBgm rely on.
 */
#include "AudioManager.h"

#include <vector>

#include "DataManager.h"
#include "engine/Audio.h"
#include "engine/Settings.h"
#include "engine/StringFormat.h"
#include "engine/Utf8.h"

namespace {

// These are the names under which values are stored; after a change to one, players' existing
// settings would read as the default.
constexpr const char* kBgmKey = "bgmKey";
constexpr const char* kSeKey = "seKey";
constexpr const char* kVoiceKey = "voiceKey";
constexpr const char* kPushKey = "pushKey";
constexpr const char* kGenderKey = "genderKey";
constexpr const char* kFormNameKey = "formNameKey";
constexpr int kDefaultLevel = 2;
constexpr int kDefaultPush = 1;
constexpr int kDefaultGender = 0;
constexpr const char* kDefaultFormName = "OOOOO";

constexpr float kVoiceHoldSeconds = 3.0f;
constexpr int kVoiceBoys = 3;
constexpr int kVoiceClips = 20;

const char* const kBgmFiles[] = {
    "bgm/01story.mp3",  "bgm/02switch.mp3", "bgm/03lesson.mp3", "bgm/04main.mp3",
    "bgm/05action.mp3", "bgm/06toy.mp3",    "bgm/07item.mp3",   "bgm/08ending.mp3",
};

const char* const kSeFiles[] = {
    "se/01button_opan.mp3",  "se/02button_close.mp3",     "se/03button_enter.mp3",
    "se/04toy_tap.mp3",      "se/05action_tap1.mp3",      "se/06action_tap2.mp3",
    "se/07action_clear.mp3", "se/08lesson_s_success.mp3", "se/09lesson_success.mp3",
    "se/10failure.mp3",      "se/11nadenade.mp3",         "se/12loveup.mp3",
    "se/13shock.mp3",        "se/14papa-n.mp3",           "se/15yeah.mp3",
};

// Level 0 is silent, 2 gives 0.6 and 3 gives 0.9. The level is not clamped here.
float levelVolume(int level) {
    return static_cast<float>(level) * 0.3f;
}

// Boy by boy, clip by clip.
std::vector<std::string> voiceFiles() {
    // 3 boys with 20 clips each make 60 names, from voice/boy0_00.mp3 to voice/boy2_19.mp3.
    // Preloading and unloading both use this list, so they cover the same files.
    std::vector<std::string> files;
    for (int boy = 0; boy < kVoiceBoys; ++boy) {
        for (int clip = 0; clip < kVoiceClips; ++clip) {
            files.push_back(eng::format("voice/boy%d_%02d.mp3", boy, clip));
        }
    }
    return files;
}

AudioManager* instance = nullptr;

}  // namespace

AudioManager* AudioManager::getInstance() {
    if (!instance)
        instance = new AudioManager(eng::Audio::getInstance(), eng::Settings::getInstance());
    return instance;
}

// Works without an instance too, as deleting null does nothing. References kept elsewhere, such as
// the album's, dangle afterwards.
void AudioManager::destroyInstance() {
    delete instance;
    instance = nullptr;
}

AudioManager::AudioManager(eng::Audio& audio, eng::Settings& settings)
    : audio(audio), settings(settings) {}

// --- Preloading ----------------------------------------------------------------------------------

void AudioManager::preloadBgm(int /*unused*/) {
    audio.setMusicVolume(levelVolume(getBgm()));
    for (const char* file : kBgmFiles)
        audio.preloadMusic(file);
}

void AudioManager::preloadSe() {
    audio.setEffectsVolume(levelVolume(getSe()));
    for (const char* file : kSeFiles)
        audio.preloadEffect(file);
}

void AudioManager::preloadVoice() {
    for (const std::string& file : voiceFiles())
        audio.preloadEffect(file);
}

void AudioManager::unloadSe() {
    for (const char* file : kSeFiles)
        audio.unloadEffect(file);
}

void AudioManager::unloadVoice() {
    for (const std::string& file : voiceFiles())
        audio.unloadEffect(file);
}

// --- Music ---------------------------------------------------------------------------------------

void AudioManager::playBgm(const std::string& name) {
    if (name == nowPlayBgm)
        return;
    // The only place the name changes; pausing and stopping leave it as it is.
    nowPlayBgm = name;
    audio.playMusic(name, true);
}

void AudioManager::stopBgm() {
    audio.stopMusic();
}

void AudioManager::pauseBgm() {
    audio.pauseMusic();
}

void AudioManager::resumeBgm() {
    audio.resumeMusic();
}

// --- Effects and voices --------------------------------------------------------------------------

void AudioManager::playSound(const std::string& name) {
    // Only the newest id is kept, so stopSound cannot reach an effect started earlier.
    nowSeID = audio.playEffect(name);
}

void AudioManager::stopSound() {
    audio.stopEffect(nowSeID);
}

void AudioManager::playVoice(const std::string& name) {
    // Has to come first: nowVoiceID still names the old clip here and is overwritten below.
    stopVoice();
    audio.setEffectsVolume(levelVolume(getVoice()));
    DataManager::getInstance()->setAudioVoiceTime(kVoiceHoldSeconds);
    nowVoiceID = audio.playEffect(name);
}

void AudioManager::stopVoice() {
    audio.stopEffect(nowVoiceID);
}

// --- Levels and the player's profile -------------------------------------------------------------

void AudioManager::storeInt(const char* key, int value) {
    // Every integer setter goes through here, so none can skip the flush.
    settings.setIntegerForKey(key, value);
    settings.flush();
}

int AudioManager::getBgm() {
    return settings.getIntegerForKey(kBgmKey, kDefaultLevel);
}

void AudioManager::setBgm(int level) {
    storeInt(kBgmKey, level);
    // Uses the level read back from the store, so what is heard matches what is saved.
    audio.setMusicVolume(levelVolume(getBgm()));
    playSound(AudioManager::kOpenSound);
}

int AudioManager::getSe() {
    return settings.getIntegerForKey(kSeKey, kDefaultLevel);
}

void AudioManager::setSe(int level) {
    storeInt(kSeKey, level);
    audio.setEffectsVolume(levelVolume(getSe()));
}

int AudioManager::getVoice() {
    return settings.getIntegerForKey(kVoiceKey, kDefaultLevel);
}

// Only stores the level: playVoice reads it when the next clip starts, so the shared effects
// volume stays as it is.
void AudioManager::setVoice(int level) {
    storeInt(kVoiceKey, level);
    playSound(AudioManager::kOpenSound);
}

int AudioManager::getPush() {
    return settings.getIntegerForKey(kPushKey, kDefaultPush);
}

void AudioManager::setPush(int on) {
    storeInt(kPushKey, on);
    playSound(AudioManager::kOpenSound);
}

int AudioManager::getGender() {
    return settings.getIntegerForKey(kGenderKey, kDefaultGender);
}

void AudioManager::setGender(int gender) {
    storeInt(kGenderKey, gender);
}

// Any gender other than 0 gives the first form; the default 0 gives the second.
std::string AudioManager::getNickname() {
    return getGender() != 0 ? "哥哥" : "姐姐";
}

std::string AudioManager::getFormName() {
    return eng::utf8::truncate(settings.getStringForKey(kFormNameKey, kDefaultFormName),
                               kFormNameLength);
}

// Stores the name at full length; the cut to five characters happens in getFormName.
void AudioManager::setFormName(const std::string& name) {
    settings.setStringForKey(kFormNameKey, name);
    settings.flush();
}
