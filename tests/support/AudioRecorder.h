// A recording stand-in for the sound device: every call the Audio front end makes, in order.
// AudioRecorder::install() puts a fresh one in place; Audio owns it from then on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Audio.h"

namespace testkit {

struct AudioCall {
    enum class Kind {
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        MusicVolume,
        PreloadEffect,
        UnloadEffect,
        PlayEffect,
        StopEffect,
        EffectsVolume,
    };
    Kind kind;
    std::string file;    // preloads, unloads and plays
    bool loop = false;   // PlayMusic
    float volume = 0.f;  // the new volume; for plays, the volume in force
    uint32_t id = 0;     // PlayEffect: the id answered; StopEffect: the id asked for
};

class AudioRecorder : public eng::AudioBackend {
public:
    static AudioRecorder& install();

    const std::vector<AudioCall>& calls() const { return calls_; }
    std::vector<AudioCall> callsOf(AudioCall::Kind kind) const;
    void clear() { calls_.clear(); }

    // Playback state as a device would have it.
    const std::string& currentMusic() const { return music_; }  // empty after a stop
    bool isMusicPaused() const { return paused_; }
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return !music_.empty() && !paused_; }
    void setMusicVolume(float volume) override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    uint32_t playEffect(const std::string& path) override;
    void stopEffect(uint32_t id) override;
    void setEffectsVolume(float volume) override;

private:
    void record(AudioCall::Kind kind, const std::string& file = "", bool loop = false,
                float volume = 0.f, uint32_t id = 0);

    std::vector<AudioCall> calls_;
    std::string music_;
    bool paused_ = false;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
    uint32_t nextId_ = 1;
};

}  // namespace testkit
