/*
 * Checks the audio front end twice: over a recorder that notes calls, and over the SDL backend on
 * SDL's dummy driver, so no sound hardware is needed. The front end is one process-wide instance,
 * and its backend and volumes carry over from test to test. Each test therefore installs its
 * backend before it uses the front end. The SDL tests play WAV files generated into a temporary
 * directory and judge the result by returned ids, the playing state and the number of logged
 * warnings.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "AudioRecorder.h"
#include "Harness.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "engine/Audio.h"
#include "engine/Log.h"

namespace {

using testkit::AudioCall;
using testkit::AudioRecorder;

// --- The front end over the recorder --------------------------------------------------------

TEST(AudioFrontEnd, ClampsVolumesToTheUnitRange) {
    struct Case {
        float asked;
        float kept;
    };
    // NaN compares false with every number, so a plain pair of less-than and greater-than tests
    // would let it through. Here it must come out as 0, both in the front end and in the backend.
    const Case cases[] = {{-0.5f, 0.f}, {0.f, 0.f},
                          {0.3f, 0.3f}, {1.f, 1.f},
                          {1.2f, 1.f},  {std::numeric_limits<float>::quiet_NaN(), 0.f}};
    AudioRecorder& recorder = AudioRecorder::install();
    eng::Audio& audio = eng::Audio::getInstance();
    for (const Case& c : cases) {
        audio.setMusicVolume(c.asked);
        audio.setEffectsVolume(c.asked);
        EXPECT_FLOAT_EQ(audio.getMusicVolume(), c.kept) << c.asked;
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), c.kept) << c.asked;
        EXPECT_FLOAT_EQ(recorder.musicVolume(), c.kept) << c.asked;
        EXPECT_FLOAT_EQ(recorder.effectsVolume(), c.kept) << c.asked;
    }
}

TEST(AudioFrontEnd, NewBackendStartsWithTheVolumesInForce) {
    AudioRecorder::install();
    eng::Audio& audio = eng::Audio::getInstance();
    audio.setMusicVolume(0.6f);
    audio.setEffectsVolume(0.3f);

    // The second recorder replaces the first and is handed 0.6 and 0.3 without a setter being
    // called. Its call list stays empty, so this hand-over must not be recorded as calls.
    AudioRecorder& fresh = AudioRecorder::install();
    EXPECT_FLOAT_EQ(fresh.musicVolume(), 0.6f);
    EXPECT_FLOAT_EQ(fresh.effectsVolume(), 0.3f);
    EXPECT_TRUE(fresh.calls().empty());
}

TEST(AudioFrontEnd, RecorderSeesEveryCallInOrder) {
    AudioRecorder& recorder = AudioRecorder::install();
    eng::Audio& audio = eng::Audio::getInstance();
    // This setter is recorded too, as entry 0, which is why the checks below begin at index 1. It
    // also fixes the 0.9 expected as the volume of the first effect.
    audio.setEffectsVolume(0.9f);
    audio.playMusic("bgm/04main.mp3");
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    uint32_t first = audio.playEffect("se/01button_opan.mp3");
    uint32_t second = audio.playEffect("voice/boy0_00.mp3");
    audio.stopEffect(first);
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());

    using K = AudioCall::Kind;
    const std::vector<AudioCall>& calls = recorder.calls();
    // One volume change, four music calls, two effect plays and one effect stop make 8. The
    // isMusicPlaying queries leave no entry. The assertion stops the test before the indexing
    // below could run past the end.
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[1].kind, K::PlayMusic);
    EXPECT_EQ(calls[1].file, "bgm/04main.mp3");
    // playMusic was called with the file name alone, so looping is its default.
    EXPECT_TRUE(calls[1].loop);
    EXPECT_EQ(calls[2].kind, K::PauseMusic);
    EXPECT_EQ(calls[3].kind, K::ResumeMusic);
    EXPECT_EQ(calls[4].kind, K::PlayEffect);
    EXPECT_FLOAT_EQ(calls[4].volume, 0.9f);
    EXPECT_EQ(calls[4].id, first);
    EXPECT_EQ(calls[5].id, second);
    EXPECT_NE(first, second);
    EXPECT_EQ(calls[6].kind, K::StopEffect);
    EXPECT_EQ(calls[6].id, first);
    EXPECT_EQ(calls[7].kind, K::StopMusic);
}

TEST(AudioFrontEnd, HarnessBootsWithAFreshRecorder) {
    {
        // The scope destroys the first harness with one call in its recorder. The second must then
        // start with an empty list, so calls do not leak from one test to the next.
        testkit::Harness first;
        ASSERT_NE(first.audio(), nullptr);
        eng::Audio::getInstance().playEffect("se/04toy_tap.mp3");
        ASSERT_EQ(first.audio()->calls().size(), 1u);
        EXPECT_EQ(first.audio()->calls()[0].file, "se/04toy_tap.mp3");
    }
    testkit::Harness second;
    EXPECT_TRUE(second.audio()->calls().empty());
    AudioRecorder& own = AudioRecorder::install();  // a test may bring its own
    // The harness reports the recorder installed last, even though the test installed it after the
    // harness had booted.
    EXPECT_EQ(second.audio(), &own);
    testkit::BootOptions silentDevice;
    silentDevice.recordAudio = false;
    testkit::Harness third(silentDevice);
    // With recording switched off there is no recorder to return, even though one was in force
    // just before this boot.
    EXPECT_EQ(third.audio(), nullptr);
}

// --- The SDL backend on the dummy driver ----------------------------------------------------

// A mono 8-bit PCM WAV of `seconds` of a quiet tone.
void writeWav(const std::string& path, double seconds) {
    const uint32_t rate = 8000;
    // One sample is one byte, so the count is also the size of the data chunk: 0.5 seconds give
    // 4000 bytes and 30 seconds give 240000.
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte prefix. The header is 44 bytes long, so 36 remain
    // besides the samples; the half-second tone writes 4036.
    u32(36 + samples);
    out.write("WAVEfmt ", 8);
    // Length of the format fields that follow: two of 2 bytes, two of 4 and two of 2 make 16.
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate);  // bytes per second
    u16(1);     // block align
    u16(8);     // bits per sample
    out.write("data", 4);
    u32(samples);
    for (uint32_t i = 0; i < samples; ++i) {
        // 8-bit WAV samples are unsigned with silence at 128, so the tone swings between 108 and
        // 148.
        out.put(static_cast<char>(128 + static_cast<int>(20 * std::sin(i * 0.05))));
    }
}

class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver must be named before the device is opened. Dropping the backend on the next
        // line makes the following use open it afresh under this name.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        eng::Audio::useBackend(nullptr);  // the SDL backend, whatever ran before
        tone_ = dir_ / "tone.wav";
        longTone_ = dir_ / "long.wav";
        writeWav(tone_, 0.5);
        writeWav(longTone_, 30.0);
        // A file that exists but cannot be decoded, as opposed to one that is absent.
        dir_.write("noise.mp3", "this is not a sound");
        log_.clear();  // only what the test itself does
    }
    size_t warningsAbout(const std::string& name) const {
        return log_.count(name, eng::LogLevel::Warn);
    }

    testkit::TempDir dir_;
    std::string tone_, longTone_;
    testkit::LogCapture log_;
};

TEST_F(SdlAudio, MusicPausesResumesAndPlaysAgainAfterStop) {
    eng::Audio& audio = eng::Audio::getInstance();
    // Preloading and then playing the same file must work without a warning; the count at the end
    // covers this as well.
    audio.preloadMusic(tone_);
    audio.playMusic(tone_);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.playMusic(tone_);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    audio.playMusic(tone_);  // a new start is not left paused
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(log_.count(eng::LogLevel::Warn), 0u);
}

TEST_F(SdlAudio, MissingMusicStopsTheOldOneAndWarnsOncePerName) {
    eng::Audio& audio = eng::Audio::getInstance();
    audio.playMusic(tone_);
    const std::string missing = dir_ / "absent.mp3";
    audio.playMusic(missing);
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.playMusic(missing);
    // Preloading shares the record of names already warned about with playing, so three failed
    // attempts leave one warning.
    audio.preloadMusic(missing);
    EXPECT_EQ(warningsAbout("absent.mp3"), 1u);
}

TEST_F(SdlAudio, UnplayableEffectsAnswerZeroAndWarnOncePerName) {
    eng::Audio& audio = eng::Audio::getInstance();
    // The two names fail at different stages, one at opening the file and one at decoding it. Both
    // must give id 0 and a single warning over two plays and a preload.
    for (const char* name : {"absent.mp3", "noise.mp3"}) {
        const std::string path = dir_ / name;
        EXPECT_EQ(audio.playEffect(path), 0u) << name;
        audio.preloadEffect(path);
        EXPECT_EQ(audio.playEffect(path), 0u) << name;
        EXPECT_EQ(warningsAbout(name), 1u) << name;
    }
    audio.stopEffect(0);  // harmless
}

TEST_F(SdlAudio, EffectIdsAreDistinctAndNeverZero) {
    eng::Audio& audio = eng::Audio::getInstance();
    std::vector<uint32_t> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(audio.playEffect(tone_));
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_NE(ids[i], 0u);
        // Comparing each id with the earlier ones covers every pair once.
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(ids[i], ids[j]);
    }
}

// With every channel busy a play answers 0; a stop frees exactly the channel of its id.
TEST_F(SdlAudio, StopEffectFreesOnlyTheChannelOfItsId) {
    eng::Audio& audio = eng::Audio::getInstance();
    std::vector<uint32_t> ids;
    // Plays until no channel is free. This needs the 30-second tone: with a short one, early
    // channels could finish while later ones start, and the loop might not end.
    for (uint32_t id; (id = audio.playEffect(longTone_)) != 0;)
        ids.push_back(id);
    // Guards the use of ids[3] below, and requires the backend to offer at least 8 channels.
    ASSERT_GE(ids.size(), 8u);
    EXPECT_EQ(audio.playEffect(longTone_), 0u);

    audio.stopEffect(ids[3]);
    // Only one channel was freed, so this play takes it. The plays that answer 0 further down show
    // that the newcomer still holds it.
    uint32_t newcomer = audio.playEffect(longTone_);
    EXPECT_NE(newcomer, 0u);
    // The old id now names nothing: stopping it again leaves the newcomer on its channel.
    audio.stopEffect(ids[3]);
    // An id that was not handed out here must not stop a channel either.
    audio.stopEffect(123456789u);
    EXPECT_EQ(audio.playEffect(longTone_), 0u);
    audio.stopEffect(newcomer);
    EXPECT_NE(audio.playEffect(longTone_), 0u);
}

TEST_F(SdlAudio, UnloadStopsEveryChannelPlayingTheEffect) {
    eng::Audio& audio = eng::Audio::getInstance();
    int started = 0;
    while (audio.playEffect(longTone_) != 0)
        ++started;
    // Every busy channel plays this file, so unloading it has to free them all, which the count of
    // new plays then confirms.
    audio.unloadEffect(longTone_);
    int again = 0;
    // The bound allows one play more than the first round. It ends the loop even if short tones
    // finish and free their channels, and an extra channel would still show up as a mismatch.
    while (again <= started && audio.playEffect(tone_) != 0)
        ++again;
    EXPECT_EQ(again, started);
    EXPECT_EQ(log_.count(eng::LogLevel::Warn), 0u);
}

TEST(SdlAudioDevice, FallsBackToTheDummyDriverWhenTheDeviceWillNotOpen) {
    // SDL knows no driver of this name, so opening the device fails and the fallback has to step
    // in.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    eng::Audio::useBackend(nullptr);  // the next use opens the device afresh
    // The capture starts before the first use of the audio, because the fallback is logged when
    // the device is opened.
    testkit::LogCapture log;
    testkit::TempDir dir;
    const std::string tone = dir / "tone.wav";
    writeWav(tone, 0.5);

    eng::Audio::getInstance().playMusic(tone);
    EXPECT_TRUE(eng::Audio::getInstance().isMusicPlaying());
    EXPECT_TRUE(log.contains("dummy"));
}

}  // namespace
