/*
 * Gives the program one audio object that forwards its calls to a replaceable backend. The backend
 * is created on first use unless useBackend supplied one, and the two volumes are kept here so
 * that each new backend starts with them.
 */
#include "engine/Audio.h"

#include <cmath>

#include "SdlAudio.h"

namespace eng {
namespace {

// NaN becomes silence; other values are clamped, so 1.7 gives 1 and -0.2 gives 0.
float clampVolume(float volume) {
    if (std::isnan(volume))
        return 0.f;
    return std::fmin(1.f, std::fmax(0.f, volume));
}

}  // namespace

Audio& Audio::getInstance() {
    // Never destroyed: the SDL audio thread may still run while the process ends.
    static Audio* instance = new Audio();
    return *instance;
}

// Replaces the current backend, which is destroyed. Passing null leaves none, and the next call
// that needs one creates the SDL backend.
void Audio::useBackend(std::unique_ptr<AudioBackend> backend) {
    Audio& audio = getInstance();
    audio.backend_ = std::move(backend);
    if (audio.backend_) {
        audio.backend_->setMusicVolume(audio.musicVolume_);
        audio.backend_->setEffectsVolume(audio.effectsVolume_);
    }
}

// Const callers such as isMusicPlaying may also trigger the creation, which is why backend_ is
// assigned in a const method.
AudioBackend& Audio::backend() const {
    if (!backend_) {
        backend_ = createSdlAudioBackend();
        backend_->setMusicVolume(musicVolume_);
        backend_->setEffectsVolume(effectsVolume_);
    }
    return *backend_;
}

void Audio::preloadMusic(const std::string& path) {
    backend().preloadMusic(path);
}

void Audio::playMusic(const std::string& path, bool loop) {
    backend().playMusic(path, loop);
}

void Audio::stopMusic() {
    backend().stopMusic();
}

void Audio::pauseMusic() {
    backend().pauseMusic();
}

void Audio::resumeMusic() {
    backend().resumeMusic();
}

bool Audio::isMusicPlaying() const {
    return backend().isMusicPlaying();
}

void Audio::setMusicVolume(float volume) {
    // Stored before backend() runs, so a backend created by this very call already starts with the
    // new volume.
    musicVolume_ = clampVolume(volume);
    backend().setMusicVolume(musicVolume_);
}

void Audio::preloadEffect(const std::string& path) {
    backend().preloadEffect(path);
}

void Audio::unloadEffect(const std::string& path) {
    backend().unloadEffect(path);
}

uint32_t Audio::playEffect(const std::string& path) {
    return backend().playEffect(path);
}

void Audio::stopEffect(uint32_t id) {
    backend().stopEffect(id);
}

void Audio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    backend().setEffectsVolume(effectsVolume_);
}

}  // namespace eng
