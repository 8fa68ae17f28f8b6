/*
 * Stands in for a sound device by logging each call and keeping just enough state to answer as a
 * device would. The playback overrides update that state and then append an AudioCall through
 * record(), so tests can check both the order of calls and the resulting music, pause flag and
 * volumes.
 */
#include "AudioRecorder.h"

#include <memory>

namespace testkit {

using Kind = AudioCall::Kind;

AudioRecorder& AudioRecorder::install() {
    auto recorder = std::make_unique<AudioRecorder>();
    // Taken before the move; the recorder stays at the same heap address, so the reference holds
    // for as long as Audio keeps this backend.
    AudioRecorder& ref = *recorder;
    eng::Audio::useBackend(std::move(recorder));
    ref.clear();  // the volumes handed over on install are not the test's calls
    return ref;
}

void AudioRecorder::record(Kind kind, const std::string& file, bool loop, float volume,
                           uint32_t id) {
    calls_.push_back(AudioCall{kind, file, loop, volume, id});
}

std::vector<AudioCall> AudioRecorder::callsOf(Kind kind) const {
    std::vector<AudioCall> out;
    for (const AudioCall& call : calls_) {
        if (call.kind == kind)
            out.push_back(call);
    }
    return out;
}

void AudioRecorder::preloadMusic(const std::string& path) {
    record(Kind::PreloadMusic, path);
}

void AudioRecorder::playMusic(const std::string& path, bool loop) {
    // A new track replaces the old one and ends a pause.
    music_ = path;
    paused_ = false;
    record(Kind::PlayMusic, path, loop, musicVolume_);
}

void AudioRecorder::stopMusic() {
    music_.clear();
    paused_ = false;
    record(Kind::StopMusic);
}

void AudioRecorder::pauseMusic() {
    // Pausing with no music leaves the flag unset, yet the call is still recorded.
    if (!music_.empty())
        paused_ = true;
    record(Kind::PauseMusic);
}

void AudioRecorder::resumeMusic() {
    paused_ = false;
    record(Kind::ResumeMusic);
}

void AudioRecorder::setMusicVolume(float volume) {
    musicVolume_ = volume;
    record(Kind::MusicVolume, "", false, volume);
}

void AudioRecorder::preloadEffect(const std::string& path) {
    record(Kind::PreloadEffect, path);
}

void AudioRecorder::unloadEffect(const std::string& path) {
    record(Kind::UnloadEffect, path);
}

uint32_t AudioRecorder::playEffect(const std::string& path) {
    // Ids count up from 1, so the first two plays answer 1 and 2, and 0 remains the mark of calls
    // without an id.
    uint32_t id = nextId_++;
    record(Kind::PlayEffect, path, false, effectsVolume_, id);
    return id;
}

void AudioRecorder::stopEffect(uint32_t id) {
    record(Kind::StopEffect, "", false, 0.f, id);
}

void AudioRecorder::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    record(Kind::EffectsVolume, "", false, volume);
}

}  // namespace testkit
