/*
 * Plays one piece of music and a fixed number of overlapping effects through SDL_mixer. Creating
 * the backend opens a device, falling back to SDL's dummy driver; if that fails too, open_ stays
 * false and loads yield null. Files are decoded on first use and kept by path until unloaded or
 * until the backend goes, while failed paths are remembered so that they are logged once. A played
 * effect is known to callers by an id, which channelIds_ ties to the channel it started on.
 */
#include "SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng {
namespace {

constexpr int kEffectChannels = 32;

// Scales 0..1 to SDL_mixer's 0..128, so 0.5 becomes 64. Nothing is clamped here, and SDL_mixer
// takes a negative volume as a query that changes nothing.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

// Whether a sound device or server may be there. Without one SDL's drivers (ALSA's library above
// all) would only print their failures before the dummy driver is chosen anyway.
bool soundNamed() {
    for (const char* name : {"SDL_AUDIODRIVER", "PULSE_SERVER", "PIPEWIRE_REMOTE"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    std::error_code ec;
    // With the error code passed in, a missing /dev/snd gives an empty loop instead of an
    // exception. The rfind test means "starts with": pcmC0D0p counts as a device, controlC0 does
    // not.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec)) {
        if (entry.path().filename().string().rfind("pcm", 0) == 0)
            return true;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        const std::string dir = runtime;
        for (const char* socket : {"/pulse/native", "/pipewire-0"}) {
            if (std::filesystem::exists(dir + socket, ec))
                return true;
        }
    }
    return false;
}

// Opens the device SDL picks; without one, SDL's dummy driver, so that a headless run behaves
// like a real one (music "plays", effects take channels).
bool openDevice() {
    auto tryOpen = [] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0)
            return true;
        // Shut down again so that the next attempt initialises audio afresh and picks its driver
        // anew, this time with the dummy hint in force.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };
    std::string reason = "none found";
    if (soundNamed()) {
        if (tryOpen())
            return true;
        // Copied now, because the second attempt can overwrite SDL's error text before it is
        // logged.
        reason = SDL_GetError();
    }
    // Override priority is needed to win over an SDL_AUDIODRIVER set in the environment.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (tryOpen()) {
        ENG_LOG_INFO("audio: no sound device (%s); using the dummy driver", reason.c_str());
        return true;
    }
    ENG_LOG_WARN("audio: no sound device and no dummy driver (%s); running silent", SDL_GetError());
    return false;
}

class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend() {
        open_ = openDevice();
        if (!open_)
            return;
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        Mix_AllocateChannels(kEffectChannels);
        channelIds_.assign(kEffectChannels, 0);
    }

    ~SdlAudioBackend() override {
        if (!open_)
            return;
        // Playback stops before the data it reads is freed, and the files are freed before the
        // mixer that decoded them is closed.
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& entry : music_)
            Mix_FreeMusic(entry.second);
        for (auto& entry : effects_)
            Mix_FreeChunk(entry.second);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // a later backend tries the real device again
    }

    void preloadMusic(const std::string& path) override { loadMusic(path); }

    void playMusic(const std::string& path, bool loop) override {
        if (!open_)
            return;
        // The old music stops even when the new file turns out not to load, so a failure leaves
        // silence rather than the previous track.
        Mix_HaltMusic();
        Mix_Music* music = loadMusic(path);
        // SDL_mixer counts plays here: -1 repeats without end, 1 plays once. A file that loaded
        // but would not start stays in the cache, so a later call tries it again without a second
        // warning.
        if (music && Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
            warnOnce(path, Mix_GetError());
        }
    }

    void stopMusic() override {
        if (open_)
            Mix_HaltMusic();
    }

    void pauseMusic() override {
        if (open_)
            Mix_PauseMusic();
    }

    void resumeMusic() override {
        if (open_)
            Mix_ResumeMusic();
    }

    bool isMusicPlaying() const override {
        // SDL_mixer still reports paused music as playing, hence the second test.
        return open_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
    }

    void setMusicVolume(float volume) override {
        if (open_)
            Mix_VolumeMusic(mixerVolume(volume));
    }

    void preloadEffect(const std::string& path) override { loadEffect(path); }

    void unloadEffect(const std::string& path) override {
        auto it = effects_.find(path);
        if (it == effects_.end())
            return;
        // Channels using the chunk are halted before it is freed, and their ids cleared so that an
        // old id no longer matches.
        for (int channel = 0; channel < kEffectChannels; ++channel) {
            if (Mix_GetChunk(channel) == it->second) {
                Mix_HaltChannel(channel);
                channelIds_[channel] = 0;
            }
        }
        Mix_FreeChunk(it->second);
        effects_.erase(it);
    }

    uint32_t playEffect(const std::string& path) override {
        Mix_Chunk* chunk = loadEffect(path);
        if (!chunk)
            return 0;
        // Channel -1 asks for the first free one; the result is -1 when all are busy. The range
        // test also guards the index into channelIds_.
        int channel = Mix_PlayChannel(-1, chunk, 0);
        if (channel < 0 || channel >= kEffectChannels) {
            ENG_LOG_DEBUG("audio: no free channel for %s", path.c_str());
            return 0;
        }
        // Zero means "nothing played", so the counter steps over it on overflow: after 4294967295
        // comes 1.
        uint32_t id = nextId_++;
        if (nextId_ == 0)
            nextId_ = 1;
        channelIds_[channel] = id;
        return id;
    }

    void stopEffect(uint32_t id) override {
        // Channels without an effect hold 0 in channelIds_, so 0 must not reach the comparison.
        if (id == 0)
            return;
        for (int channel = 0; channel < kEffectChannels; ++channel) {
            // A finished effect's channel may carry a newer one: the id tells them apart.
            if (channelIds_[channel] == id) {
                Mix_HaltChannel(channel);
                channelIds_[channel] = 0;
            }
        }
    }

    void setEffectsVolume(float volume) override {
        if (open_)
            Mix_Volume(-1, mixerVolume(volume));
    }

private:
    Mix_Music* loadMusic(const std::string& path) {
        return load(path, music_, [](const char* file) { return Mix_LoadMUS(file); });
    }
    Mix_Chunk* loadEffect(const std::string& path) {
        return load(path, effects_, [](const char* file) { return Mix_LoadWAV(file); });
    }

    // Decodes a file once into `cache`; a missing or undecodable file yields null from then on.
    template <class T, class Decode>
    T* load(const std::string& path, std::map<std::string, T*>& cache, Decode decode) {
        if (!open_)
            return nullptr;
        auto it = cache.find(path);
        // The cache is keyed by the path as requested, not the resolved one, and is consulted
        // before failed_.
        if (it != cache.end())
            return it->second;
        if (failed_.count(path))
            return nullptr;
        std::string full = FileUtils::getInstance().fullPathForFilename(path);
        if (!FileUtils::getInstance().isFileExist(full)) {
            warnOnce(path, "no such file");
            return nullptr;
        }
        T* loaded = decode(full.c_str());
        if (!loaded) {
            warnOnce(path, Mix_GetError());
            return nullptr;
        }
        cache.emplace(path, loaded);
        return loaded;
    }

    // A file that failed once is not tried again: assets do not change while the game runs.
    void warnOnce(const std::string& path, const char* reason) {
        if (failed_.insert(path).second) {
            ENG_LOG_WARN("audio: cannot play %s: %s", path.c_str(), reason);
        }
    }

    bool open_ = false;
    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> effects_;
    // Shared by music and effects: a path that failed to load as one is not tried as the other.
    std::set<std::string> failed_;
    std::vector<uint32_t> channelIds_;  // the effect id each channel last started
    uint32_t nextId_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> createSdlAudioBackend() {
    return std::make_unique<SdlAudioBackend>();
}

}  // namespace eng
