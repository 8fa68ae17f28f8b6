// Sound: one looping music track and one-shot effects (voices are effects too).
//
// Decisions a caller must know:
// - Paths are asset paths as the game names them ("se/01button_opan.mp3"); absolute paths work too.
// - Volumes are 0..1 (values outside are clamped). The effects volume is one for all effects and
//   applies at once to those already playing.
// - playEffect() answers an id, never 0 for an effect that started; 0 means nothing plays (a
//   missing or undecodable file, no free channel, no device). stopEffect() of an id that has
//   finished, or of 0, does nothing.
// - stopMusic() keeps the decoded music, so playing it again does not reload it.
// - With no sound device it opens SDL's dummy driver; when that fails too it runs silent with one
//   warning. A missing or undecodable file plays nothing and warns once per name.
// - The device opens on first use. Tests put a recorder in its place with useBackend().
// - Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

// What the Audio front end drives: SDL_mixer in the program, a recorder in tests.
// Volumes reach it already clamped.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadMusic(const std::string& path) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;  // false while paused
    virtual void setMusicVolume(float volume) = 0;

    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual uint32_t playEffect(const std::string& path) = 0;
    virtual void stopEffect(uint32_t id) = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

class Audio {
public:
    static Audio& getInstance();

    // Puts `backend` in place of the current one (tests: a recorder), handing it the current
    // volumes. Null restores the SDL backend.
    static void useBackend(std::unique_ptr<AudioBackend> backend);
    // The backend in place; null until the first use when none was given.
    static AudioBackend* getBackend() { return getInstance().backend_.get(); }

    // --- Music ------------------------------------------------------------------------------
    void preloadMusic(const std::string& path);
    // Starts `path` from its beginning, replacing whatever music plays.
    void playMusic(const std::string& path, bool loop = true);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    bool isMusicPlaying() const;
    float getMusicVolume() const { return musicVolume_; }
    void setMusicVolume(float volume);

    // --- Effects ----------------------------------------------------------------------------
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);    // stops it where it plays
    uint32_t playEffect(const std::string& path);  // once: no loop
    void stopEffect(uint32_t id);
    float getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);

private:
    Audio() = default;
    AudioBackend& backend() const;

    mutable std::unique_ptr<AudioBackend> backend_;  // created on first use
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
};

}  // namespace eng
