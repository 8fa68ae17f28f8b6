/*
 * Runs the frame loop and owns the scene on display. Each stepFrame runs queued work, advances the
 * scheduler, per-frame calls and any fade, draws, and only then applies a requested scene change.
 * Replacement requests therefore wait in a single pending slot, so code running in the middle of a
 * frame never has its scene swapped by its own request. The scene pointers marked as retained hold
 * one reference each, which is passed along from request to fade to running scene. The remaining
 * methods read and write the shared state that the loop and its callers use.
 */
#include "engine/Director.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "Scheduler.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Renderer.h"

namespace eng {
namespace {

constexpr double kDefaultInterval = 1.0 / 60.0;

// Drops the cancelled entries of a list that no walk is serving.
template <class Calls>
void dropDead(Calls& calls) {
    calls.erase(
        std::remove_if(calls.begin(), calls.end(), [](const auto& call) { return call.dead; }),
        calls.end());
}

}  // namespace

struct Director::State {
    Scene* running = nullptr;  // retained

    struct Request {
        Scene* scene = nullptr;  // retained
        bool fade = false;
        float duration = 0.f;
        Color3B color;
    };
    // At most one request waits here; a null scene means none.
    Request pending;

    // incoming is set during the first half, while the old scene is covered, and null in the
    // second half, when the new scene is already running.
    struct Fade {
        Scene* incoming = nullptr;  // retained until it enters
        float duration = 0.f;
        Color3B color;
        double elapsed = 0.0;
        bool active = false;
    };
    Fade fade;

    Size designSize;  // none until the program sets it
    bool hasView = false;
    std::string viewTitle;
    bool displayStats = false;
    double interval = kDefaultInterval;
    bool paused = false;
    bool animating = true;
    bool ending = false;
    uint64_t frames = 0;
    EventDispatcher dispatcher;
    // Not owned: the pointer is only stored and used, so the renderer has to outlive its
    // registration here.
    Renderer* renderer = nullptr;

    struct FrameCall {
        std::string key;
        // Shared so that a call replacing or cancelling its own key keeps running.
        std::shared_ptr<const std::function<void(float)>> callback;
        bool dead = false;
    };
    std::vector<FrameCall> frameCalls;
    bool runningFrameCalls = false;
};

Director* Director::getInstance() {
    // Never destroyed: nodes that outlive main() still reach it from their destructors.
    static Director* director = new Director();
    return director;
}

Director::Director() : state_(std::make_unique<State>()) {}

Director::~Director() = default;

// --- Scenes -----------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        ENG_LOG_ERROR("Director::runWithScene: null scene ignored");
        return;
    }
    if (state_->running || state_->pending.scene) {
        ENG_LOG_WARN("Director::runWithScene: a scene already runs; replacing it");
        replaceScene(scene);
        return;
    }
    scene->retain();
    state_->running = scene;
    scene->onEnter();
}

void Director::request(Scene* scene, bool fade, float duration, const Color3B& color) {
    // Retaining before the release below keeps a scene alive when it is requested twice in one
    // frame.
    scene->retain();
    if (state_->pending.scene)
        state_->pending.scene->release();  // the last request of a frame wins
    state_->pending = {scene, fade, duration, color};
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        ENG_LOG_ERROR("Director::replaceScene: null scene ignored");
        return;
    }
    request(scene, false, 0.f, Color3B::BLACK);
}

void Director::replaceSceneWithFade(float duration, Scene* scene, const Color3B& color) {
    if (!scene) {
        ENG_LOG_ERROR("Director::replaceSceneWithFade: null scene ignored");
        return;
    }
    request(scene, true, duration, color);
}

Scene* Director::getRunningScene() const {
    return state_->running;
}

bool Director::isInTransition() const {
    return state_->fade.active;
}

// The caller must own a reference to the scene, which becomes the running scene's reference. The
// pointer changes before the callbacks, so getRunningScene already returns the new scene while the
// old one gets onExit and cleanup. The old scene leaves completely before the new one enters.
void Director::swapTo(Scene* scene) {
    Scene* old = state_->running;
    state_->running = scene;  // takes over the caller's reference
    if (old) {
        old->onExit();
        old->cleanup();
        old->autorelease();  // freed when the frame's pool drains
    }
    scene->onEnter();
}

void Director::applyPendingReplace() {
    State::Request req = state_->pending;
    if (!req.scene)
        return;
    // Cleared before any onEnter or onExit runs, so a replacement requested from those callbacks
    // is kept for the next frame instead of being wiped.
    state_->pending = {};
    State::Fade& fade = state_->fade;
    // A new request ends a fade in progress. In its first half the incoming scene is handed to the
    // pool without having entered; in its second half that scene is already running, so only the
    // overlay is dropped.
    if (fade.active) {
        if (fade.incoming)
            fade.incoming->autorelease();  // never entered
        fade = {};
    }
    if (req.scene == state_->running) {
        ENG_LOG_WARN("Director: the running scene cannot replace itself; ignored");
        // Gives back only the request's reference; the running scene still has its own.
        req.scene->release();
        return;
    }
    if (!state_->running) {
        state_->running = req.scene;
        req.scene->onEnter();
        return;
    }
    // A fade with zero, negative or NaN duration falls through to an immediate swap, so an active
    // fade has a duration above zero and getOverlayColor can divide by its half.
    if (req.fade && req.duration > 0.f) {
        fade.incoming = req.scene;
        fade.duration = req.duration;
        fade.color = req.color;
        fade.active = true;
        return;
    }
    swapTo(req.scene);
}

void Director::advanceFade(float dt) {
    State::Fade& fade = state_->fade;
    if (!fade.active)
        return;
    fade.elapsed += dt;
    // The swap happens at the midpoint, when the overlay is opaque. A single long step can pass
    // both the midpoint and the end, in which case the scene is swapped and the fade finishes in
    // this call.
    if (fade.incoming && timeReached(fade.elapsed, fade.duration / 2.0)) {
        Scene* incoming = fade.incoming;
        // Cleared first because swapTo takes over the reference.
        fade.incoming = nullptr;
        swapTo(incoming);
    }
    if (timeReached(fade.elapsed, fade.duration))
        fade = {};
}

Color4B Director::getOverlayColor() const {
    const State::Fade& fade = state_->fade;
    if (!fade.active)
        return Color4B(0, 0, 0, 0);
    const double half = fade.duration / 2.0;
    // The level rises to 1 before the swap and falls back to 0 after it. In a fade of 1 s, 0.25 s
    // elapsed gives 0.25 / 0.5 = 0.5, and 0.75 s gives 1 - 0.25 / 0.5 = 0.5, both an alpha of 128.
    double level = fade.incoming ? fade.elapsed / half : 1.0 - (fade.elapsed - half) / half;
    // A step may overshoot the midpoint or the end, and a level outside 0 to 1 would not fit the
    // alpha byte.
    level = std::clamp(level, 0.0, 1.0);
    return Color4B(fade.color, static_cast<uint8_t>(std::lround(level * 255.0)));
}

// --- Geometry ---------------------------------------------------------------------------------

Size Director::getVisibleSize() const {
    return state_->designSize;
}

Vec2 Director::getVisibleOrigin() const {
    return Vec2(0.f, 0.f);
}

Size Director::getWinSize() const {
    return state_->designSize;
}

void Director::setDesignResolutionSize(float width, float height) {
    if (width <= 0.f || height <= 0.f) {
        ENG_LOG_ERROR("Director: design resolution %gx%g ignored", width, height);
        return;
    }
    state_->designSize = Size(width, height);
}

// --- View -------------------------------------------------------------------------------------

bool Director::hasView() const {
    return state_->hasView;
}

void Director::createView(const std::string& title) {
    state_->hasView = true;
    state_->viewTitle = title;
}

const std::string& Director::getViewTitle() const {
    return state_->viewTitle;
}

void Director::setDisplayStats(bool on) {
    state_->displayStats = on;
}

bool Director::isDisplayStats() const {
    return state_->displayStats;
}

// --- Frame loop -------------------------------------------------------------------------------

void Director::setAnimationInterval(double seconds) {
    // Written as a negated test so that NaN is refused along with zero and negative values.
    if (!(seconds > 0.0)) {
        ENG_LOG_ERROR("Director: animation interval %g ignored", seconds);
        return;
    }
    state_->interval = seconds;
}

double Director::getAnimationInterval() const {
    return state_->interval;
}

// The order matters. Drawing comes before the scene change, so a scene that replaces another is
// first drawn in the next frame, and the pool drains after the change, so a scene that just left
// loses its last frame reference now.
void Director::stepFrame(float dt) {
    ++state_->frames;
    // Work handed over from other threads counts as arriving between frames.
    MainThreadQueue::runPending();
    // Pausing stops time only: queued work, drawing, scene changes and the frame count go on.
    if (!state_->paused) {
        Scheduler::advance(dt);
        Scheduler::runUpdates(dt);
        runFrameCalls(dt);
        Scheduler::runTimers(dt);
        Scheduler::runActions(dt);
        advanceFade(dt);
    }
    if (state_->renderer && state_->running)
        state_->renderer->renderFrame(state_->running, getOverlayColor());
    applyPendingReplace();
    AutoreleasePool::drain();
    Scheduler::compact();
}

// --- Calls bound to no node ---------------------------------------------------------------------

void Director::schedule(const std::function<void(float)>& callback, const std::string& key) {
    auto shared = std::make_shared<const std::function<void(float)>>(callback);
    for (State::FrameCall& call : state_->frameCalls) {
        if (!call.dead && call.key == key) {
            call.callback = std::move(shared);
            return;
        }
    }
    state_->frameCalls.push_back({key, std::move(shared)});
}

void Director::unschedule(const std::string& key) {
    std::vector<State::FrameCall>& calls = state_->frameCalls;
    for (State::FrameCall& call : calls) {
        // Only marked here, because erasing during runFrameCalls would shift the entries under its
        // index. Outside a walk the entry is dropped straight away.
        if (call.key == key)
            call.dead = true;
    }
    if (!state_->runningFrameCalls)
        dropDead(calls);
}

void Director::runFrameCalls(float dt) {
    std::vector<State::FrameCall>& calls = state_->frameCalls;
    state_->runningFrameCalls = true;
    // Calls scheduled meanwhile wait for the next frame.
    const size_t count = calls.size();
    // Walks by index because a callback may schedule another call and make the vector reallocate,
    // which would invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        if (calls[i].dead)
            continue;
        // This copy of the shared pointer keeps the function alive if the callback replaces its
        // own key.
        auto callback = calls[i].callback;
        (*callback)(dt);
    }
    state_->runningFrameCalls = false;
    dropDead(calls);
}

void Director::pause() {
    state_->paused = true;
}

void Director::resume() {
    state_->paused = false;
}

bool Director::isPaused() const {
    return state_->paused;
}

void Director::stopAnimation() {
    state_->animating = false;
}

void Director::startAnimation() {
    state_->animating = true;
}

bool Director::isAnimating() const {
    return state_->animating;
}

void Director::end() {
    state_->ending = true;
}

bool Director::isEnding() const {
    return state_->ending;
}

uint64_t Director::getTotalFrames() const {
    return state_->frames;
}

EventDispatcher& Director::getEventDispatcher() {
    return state_->dispatcher;
}

void Director::setRenderer(Renderer* renderer) {
    state_->renderer = renderer;
}

Renderer* Director::getRenderer() const {
    return state_->renderer;
}

// --- Tests ------------------------------------------------------------------------------------

void Director::reset() {
    State& s = *state_;
    if (s.pending.scene)
        s.pending.scene->autorelease();
    s.pending = {};
    if (s.fade.incoming)
        s.fade.incoming->autorelease();
    s.fade = {};
    if (Scene* old = s.running) {
        // Cleared before the callbacks, so getRunningScene returns null while the old scene exits.
        s.running = nullptr;
        old->onExit();
        old->cleanup();
        old->autorelease();
    }
    MainThreadQueue::discardPending();
    // Drains before the dispatcher and the scheduler are emptied, so objects destroyed here can
    // still reach both with their entries in place.
    AutoreleasePool::drain();
    s.dispatcher.clear();
    Scheduler::clear();
    s.frameCalls.clear();
    s.designSize = Size();
    s.displayStats = false;
    s.interval = kDefaultInterval;
    s.paused = false;
    s.animating = true;
    s.ending = false;
    s.frames = 0;
    s.renderer = nullptr;
}

}  // namespace eng
