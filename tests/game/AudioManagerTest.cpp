// AudioManager over the recording audio backend and a fresh settings store.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AudioManager.h"
#include "AudioRecorder.h"
#include "DataManager.h"
#include "Harness.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Settings.h"

namespace {

using testkit::AudioCall;
using Kind = testkit::AudioCall::Kind;

// GoogleTest builds a new fixture object for each test, so every case starts with its own harness
// and a newly installed recorder. Tests act through audio() and then check either the calls in rec
// or the settings file on disk.
class AudioManagerTest : public ::testing::Test {
protected:
    AudioManager* audio() { return AudioManager::getInstance(); }

    // The settings file as another process would read it now.
    eng::ValueMap storedSettings() const {
        // Goes to the file and not to the settings object, so a value that was set but not flushed
        // does not show up here.
        return eng::FileUtils::getInstance().getValueMapFromFile(harness.writableDir() +
                                                                 "settings.plist");
    }

    // Keeps the order of the calls and any repeats, so comparing the result with a list checks
    // order and count together.
    static std::vector<std::string> files(const std::vector<AudioCall>& calls) {
        std::vector<std::string> out;
        for (const AudioCall& c : calls)
            out.push_back(c.file);
        return out;
    }

    // Members are initialised in declaration order, so the harness exists before the recorder is
    // installed. Keep these two lines in this order.
    testkit::Harness harness;
    testkit::AudioRecorder& rec = testkit::AudioRecorder::install();
};

TEST_F(AudioManagerTest, FreshInstallHasTheDefaultProfileAndLevels) {
    EXPECT_EQ(audio()->getBgm(), 2);
    EXPECT_EQ(audio()->getSe(), 2);
    EXPECT_EQ(audio()->getVoice(), 2);
    EXPECT_EQ(audio()->getPush(), 1);
    EXPECT_EQ(audio()->getGender(), 0);
    EXPECT_EQ(audio()->getFormName(), "OOOOO");
    EXPECT_EQ(audio()->getNickname(), "姐姐");
    // An empty name and id 0 mean that nothing has played yet; later tests rely on 0 to tell a
    // started sound from none.
    EXPECT_EQ(audio()->getNowPlayBgm(), "");
    EXPECT_EQ(audio()->getNowSeID(), 0u);
    EXPECT_EQ(audio()->getNowVoiceID(), 0u);

    audio()->preloadBgm(0);
    audio()->preloadSe();
    // Levels turn into volumes at 0.3 per step: the default level 2 gives 0.6 here, and other
    // tests see 1 give 0.3 and 3 give 0.9.
    EXPECT_FLOAT_EQ(rec.musicVolume(), 0.6f);
    EXPECT_FLOAT_EQ(rec.effectsVolume(), 0.6f);
}

TEST_F(AudioManagerTest, PreloadsEveryListInOrderAfterSettingItsVolume) {
    audio()->preloadBgm(1);
    audio()->preloadSe();
    audio()->preloadVoice();

    // Each volume is set before its files load.
    ASSERT_GE(rec.calls().size(), 1u);
    EXPECT_EQ(rec.calls().front().kind, Kind::MusicVolume);
    // The music volume is call 0 and the eight music files are calls 1 to 8, so the effects volume
    // has to be call 9.
    EXPECT_EQ(rec.calls()[9].kind, Kind::EffectsVolume);

    EXPECT_EQ(files(rec.callsOf(Kind::PreloadMusic)),
              (std::vector<std::string>{"bgm/01story.mp3", "bgm/02switch.mp3", "bgm/03lesson.mp3",
                                        "bgm/04main.mp3", "bgm/05action.mp3", "bgm/06toy.mp3",
                                        "bgm/07item.mp3", "bgm/08ending.mp3"}));

    const std::vector<std::string> effects = files(rec.callsOf(Kind::PreloadEffect));
    // Voices are preloaded as effects, so both lists arrive under one kind: 15 sounds, then 3 boys
    // with 20 clips each. The assert stops the test before the fixed indexes below are used.
    ASSERT_EQ(effects.size(), 15u + 60u);
    const std::vector<std::string> se(effects.begin(), effects.begin() + 15);
    EXPECT_EQ(se, (std::vector<std::string>{
                      "se/01button_opan.mp3", "se/02button_close.mp3", "se/03button_enter.mp3",
                      "se/04toy_tap.mp3", "se/05action_tap1.mp3", "se/06action_tap2.mp3",
                      "se/07action_clear.mp3", "se/08lesson_s_success.mp3",
                      "se/09lesson_success.mp3", "se/10failure.mp3", "se/11nadenade.mp3",
                      "se/12loveup.mp3", "se/13shock.mp3", "se/14papa-n.mp3", "se/15yeah.mp3"}));
    // Voices boy by boy, clip by clip.
    EXPECT_EQ(effects[15], "voice/boy0_00.mp3");
    // Index 34 is the last clip of boy 0 and 35 the first of boy 1, which pins the point where the
    // boy number moves on.
    EXPECT_EQ(effects[15 + 19], "voice/boy0_19.mp3");
    EXPECT_EQ(effects[15 + 20], "voice/boy1_00.mp3");
    EXPECT_EQ(effects.back(), "voice/boy2_19.mp3");

    // Drops the preload calls so that only unloading is recorded. Unloading sounds and then voices
    // must name the same 75 files in the same order as preloading did.
    rec.clear();
    audio()->unloadSe();
    audio()->unloadVoice();
    const std::vector<std::string> unloaded = files(rec.callsOf(Kind::UnloadEffect));
    EXPECT_EQ(unloaded, effects);
}

TEST_F(AudioManagerTest, PlayBgmStartsOnceAndSwitchesOnAnotherName) {
    audio()->playBgm("bgm/04main.mp3");
    // The name equals the one remembered from the first call, so this call neither stops nor
    // restarts the music.
    audio()->playBgm("bgm/04main.mp3");
    ASSERT_EQ(rec.callsOf(Kind::PlayMusic).size(), 1u);
    EXPECT_TRUE(rec.callsOf(Kind::PlayMusic)[0].loop);
    EXPECT_TRUE(rec.callsOf(Kind::StopMusic).empty());

    audio()->playBgm("bgm/03lesson.mp3");
    ASSERT_EQ(rec.callsOf(Kind::PlayMusic).size(), 2u);
    EXPECT_EQ(rec.currentMusic(), "bgm/03lesson.mp3");
    EXPECT_EQ(audio()->getNowPlayBgm(), "bgm/03lesson.mp3");
}

TEST_F(AudioManagerTest, StopBgmKeepsTheNameSoTheSameMusicDoesNotRestart) {
    audio()->playBgm("bgm/04main.mp3");
    audio()->stopBgm();
    EXPECT_EQ(rec.currentMusic(), "");
    EXPECT_EQ(audio()->getNowPlayBgm(), "bgm/04main.mp3");

    // The remembered name still matches after the stop, so the request is skipped and silence
    // stays. Only a different name, as below, gets music going again.
    audio()->playBgm("bgm/04main.mp3");
    EXPECT_EQ(rec.callsOf(Kind::PlayMusic).size(), 1u);
    EXPECT_EQ(rec.currentMusic(), "");

    audio()->playBgm("bgm/01story.mp3");
    EXPECT_EQ(rec.currentMusic(), "bgm/01story.mp3");
}

TEST_F(AudioManagerTest, PauseAndResumeReachTheMusic) {
    audio()->playBgm("bgm/04main.mp3");
    audio()->pauseBgm();
    EXPECT_TRUE(rec.isMusicPaused());
    audio()->resumeBgm();
    EXPECT_FALSE(rec.isMusicPaused());
    // Still one start in total: resuming continues the paused music and does not play the file
    // again.
    EXPECT_EQ(rec.callsOf(Kind::PlayMusic).size(), 1u);
}

TEST_F(AudioManagerTest, EffectsAndVoicesKeepTheirLastIds) {
    audio()->playSound("se/04toy_tap.mp3");
    const uint32_t se = audio()->getNowSeID();
    EXPECT_NE(se, 0u);
    audio()->playVoice("voice/boy0_01.mp3");
    EXPECT_NE(audio()->getNowVoiceID(), 0u);
    EXPECT_NE(audio()->getNowVoiceID(), se);
    // Sounds and voices remember their ids separately, so starting a voice must not overwrite the
    // id that stopSound uses.
    EXPECT_EQ(audio()->getNowSeID(), se);

    rec.clear();
    audio()->stopSound();
    audio()->stopVoice();
    const std::vector<AudioCall> stops = rec.callsOf(Kind::StopEffect);
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].id, se);
    // The voice id is read after stopVoice, so this also requires that stopping leaves the
    // remembered id in place.
    EXPECT_EQ(stops[1].id, audio()->getNowVoiceID());
}

TEST_F(AudioManagerTest, AVoiceCutsTheVoiceBeforeIt) {
    audio()->playVoice("voice/boy1_03.mp3");
    // Taken before the second voice starts, because playVoice replaces the remembered id.
    const uint32_t first = audio()->getNowVoiceID();
    rec.clear();

    audio()->playVoice("voice/boy1_04.mp3");
    const std::vector<AudioCall>& calls = rec.calls();
    ASSERT_FALSE(calls.empty());
    // The stop has to be the first call and the new play the last, so the old voice is cut before
    // the next one begins.
    EXPECT_EQ(calls.front().kind, Kind::StopEffect);
    EXPECT_EQ(calls.front().id, first);
    EXPECT_EQ(calls.back().kind, Kind::PlayEffect);
    EXPECT_EQ(calls.back().file, "voice/boy1_04.mp3");
    EXPECT_EQ(audio()->getNowVoiceID(), calls.back().id);
}

// Stands in for the home scene's frame step, which counts the voice hold down on game time.
class VoiceHoldCounter : public eng::Node {
public:
    static VoiceHoldCounter* create() { return eng::createObject<VoiceHoldCounter>(); }
    bool init() override {
        scheduleUpdate();
        return Node::init();
    }
    // Each frame tests the value left by the frame before: a positive time is reduced by dt, and
    // once it has dropped below 0 the next frame sets it to 0. Passing getSe() back to setSe keeps
    // the stored level but applies its volume again. At exactly 0 nothing happens.
    void update(float dt) override {
        DataManager* data = DataManager::getInstance();
        const float t = data->getAudioVoiceTime();
        if (t > 0) {
            data->setAudioVoiceTime(t - dt);
        } else if (t < 0) {
            data->setAudioVoiceTime(0);
            AudioManager::getInstance()->setSe(AudioManager::getInstance()->getSe());
        }
    }
};

TEST_F(AudioManagerTest, AVoiceHoldsEveryEffectAtTheVoiceLevelForThreeSeconds) {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(VoiceHoldCounter::create());
    eng::Director::getInstance()->runWithScene(scene);
    // Plays a real effect and returns the volume recorded with that play, so the checks see what a
    // sound would get and not just the stored level.
    const auto effectVolume = [this] {
        audio()->playSound("se/04toy_tap.mp3");
        return rec.callsOf(Kind::PlayEffect).back().volume;
    };

    audio()->setSe(1);
    audio()->setVoice(3);
    EXPECT_FLOAT_EQ(effectVolume(), 0.3f);

    audio()->playVoice("voice/boy0_00.mp3");
    EXPECT_FLOAT_EQ(rec.callsOf(Kind::PlayEffect).back().volume, 0.9f);
    EXPECT_FLOAT_EQ(DataManager::getInstance()->getAudioVoiceTime(), 3.0f);

    harness.stepSeconds(2.9);
    // About 0.1 s of the hold is left, so a plain effect still plays at voice level 3 and not at
    // its own level 1.
    EXPECT_FLOAT_EQ(effectVolume(), 0.9f);

    // The hold runs out past 3 s; the frame after that brings the effects level back.
    harness.stepSeconds(0.2);
    // By now 3.1 s have been stepped, enough for the counter to pass below 0 and for a later frame
    // to restore level 1.
    EXPECT_FLOAT_EQ(effectVolume(), 0.3f);
    EXPECT_FLOAT_EQ(DataManager::getInstance()->getAudioVoiceTime(), 0.f);
}

// Each setter: what it stores, and whether it plays the button sound and sets a volume.
struct Setter {
    // Serves as the key looked up in the settings file and also as the test's name suffix.
    const char* key;
    void (AudioManager::*set)(int);
    int (AudioManager::*get)();
    bool buttonSound;
    std::optional<Kind> volume;  // the volume it sets, if any
};

// Keeps the case readable in test listings.
void PrintTo(const Setter& c, std::ostream* os) {
    *os << c.key;
}

class AudioManagerSetterTest : public AudioManagerTest,
                               public ::testing::WithParamInterface<Setter> {};

// The level is 1 for every setter. That is already the default for push, so finding the key in the
// file is what proves the write there.
TEST_P(AudioManagerSetterTest, StoresFlushesAndReacts) {
    const Setter& s = GetParam();
    (audio()->*s.set)(1);

    EXPECT_EQ((audio()->*s.get)(), 1);
    const eng::ValueMap stored = storedSettings();
    // Must come before at(), which throws when the key is absent.
    ASSERT_EQ(stored.count(s.key), 1u) << "not flushed: " << s.key;
    EXPECT_EQ(stored.at(s.key).asInt(), 1);

    const std::vector<AudioCall> plays = rec.callsOf(Kind::PlayEffect);
    if (s.buttonSound) {
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].file, "se/01button_opan.mp3");
    } else {
        EXPECT_TRUE(plays.empty());
    }
    if (s.volume) {
        const std::vector<AudioCall> volumes = rec.callsOf(*s.volume);
        // Exactly one volume call is allowed, and 0.3 is the volume of level 1. Setters without a
        // volume must leave both kinds untouched.
        ASSERT_EQ(volumes.size(), 1u);
        EXPECT_FLOAT_EQ(volumes[0].volume, 0.3f);
    } else {
        EXPECT_TRUE(rec.callsOf(Kind::MusicVolume).empty());
        EXPECT_TRUE(rec.callsOf(Kind::EffectsVolume).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Setters, AudioManagerSetterTest,
    ::testing::Values(
        Setter{"bgmKey", &AudioManager::setBgm, &AudioManager::getBgm, true, Kind::MusicVolume},
        Setter{"seKey", &AudioManager::setSe, &AudioManager::getSe, false, Kind::EffectsVolume},
        Setter{"voiceKey", &AudioManager::setVoice, &AudioManager::getVoice, true, {}},
        Setter{"pushKey", &AudioManager::setPush, &AudioManager::getPush, true, {}},
        Setter{"genderKey", &AudioManager::setGender, &AudioManager::getGender, false, {}}),
    [](const ::testing::TestParamInfo<Setter>& info) { return std::string(info.param.key); });

TEST_F(AudioManagerTest, FormNameIsStoredAndFlushed) {
    audio()->setFormName("小明");
    EXPECT_EQ(audio()->getFormName(), "小明");
    EXPECT_EQ(storedSettings().at("formNameKey").asString(), "小明");
}

// The title scene takes 5 characters; a settings file edited to hold more is read with the same
// cap, so a story splicing the name in stays small.
TEST_F(AudioManagerTest, ALongNameInTheSettingsFileIsReadWithTheTitleScenesCap) {
    // Alternates a one-byte and a three-byte UTF-8 character. Five characters are "a名a名a", which
    // is 9 bytes, so a cap that counted bytes would fail the check below.
    std::string huge;
    for (int i = 0; i < 100000; ++i)
        huge += i % 2 ? "名" : "a";
    ASSERT_TRUE(eng::FileUtils::getInstance().writeValueMapToFile(
        {{"formNameKey", eng::Value(huge)}}, harness.writableDir() + "settings.plist"));
    // The file was written without going through the settings object, so it has to be read again
    // before the getter can see the name.
    eng::Settings::getInstance().reload();
    EXPECT_EQ(audio()->getFormName(), "a名a名a");
    EXPECT_EQ(AudioManager::kFormNameLength, 5);

    audio()->setFormName("小明");
    EXPECT_EQ(audio()->getFormName(), "小明") << "a shorter name reads whole";
}

TEST_F(AudioManagerTest, AnyNonZeroGenderMakesTheBoysSayBrother) {
    const struct {
        int gender;
        const char* nickname;
    } cases[] = {{0, "姐姐"}, {1, "哥哥"}, {2, "哥哥"}, {-1, "哥哥"}};
    for (const auto& c : cases) {
        audio()->setGender(c.gender);
        EXPECT_EQ(audio()->getNickname(), c.nickname) << "gender " << c.gender;
    }
}

TEST_F(AudioManagerTest, ALevelOutsideTheRangeIsStoredUnchanged) {
    // Neither the setter nor the getter clamps, so code that reads a level can meet values such as
    // 5 or -1.
    audio()->setSe(5);
    EXPECT_EQ(audio()->getSe(), 5);
    audio()->setBgm(-1);
    EXPECT_EQ(audio()->getBgm(), -1);
}

}  // namespace
