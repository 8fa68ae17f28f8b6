// The director runs the frame loop and owns the running scene.
//
// One frame, stepFrame(dt): the main-thread queue, then updates, the calls bound to no node and
// keyed timers, then actions, then the fade, then (when a renderer is attached) the draw, then any
// pending scene replace, then the autorelease pool is drained. Only nodes of the running scene get
// timers and actions. A replace asked for during a frame takes effect at that frame's end; the
// rest of the frame runs on the old scene; of two replaces in one frame the last wins. A fade
// keeps the old scene running and drawn for the first half, then the new one; the overlay's alpha
// rises to 255 at the swap and falls back to 0. A replace asked for during a fade ends it (an
// incoming scene that has not entered yet is dropped) and starts afresh. Game time (timers,
// updates, calls bound to no node, actions, fades) stands still while the game is paused.
//
// The director retains the running scene (and the incoming one until it enters). Main thread
// only: other threads hand their work over through MainThreadQueue.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Layer.h"
#include "engine/Types.h"

namespace eng {

class EventDispatcher;
class Renderer;

class Director {
public:
    static Director* getInstance();

    // --- Scenes -------------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // Fades to `color` over duration/2, swaps, fades back over duration/2.
    void replaceSceneWithFade(float duration, Scene* scene, const Color3B& color);
    Scene* getRunningScene() const;
    bool isInTransition() const;

    // --- Geometry: the design area shown whole --------------------------------------------------
    // The design size is 0 x 0 until the program sets it (the game's launch handler does).
    Size getVisibleSize() const;    // the design size
    Vec2 getVisibleOrigin() const;  // (0, 0)
    Size getWinSize() const;        // the design size
    void setDesignResolutionSize(float width, float height);

    // --- The view (the desktop window or the offscreen target) ---------------------------------
    bool hasView() const;
    void createView(const std::string& title);  // the platform decides window or offscreen
    const std::string& getViewTitle() const;
    void setDisplayStats(bool on);
    bool isDisplayStats() const;

    // --- Frame loop ---------------------------------------------------------------------------
    void setAnimationInterval(double seconds);  // 1/60 s until set
    double getAnimationInterval() const;
    // Runs one frame whatever isAnimating() says: the program's loop is the one that honours it.
    void stepFrame(float dt);
    // Game pause: timers, updates and actions stand still; input and the queue still run.
    void pause();
    void resume();
    bool isPaused() const;
    // The frame loop itself (the desktop program honours these).
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const;
    void end();  // asks the program to end after this frame
    bool isEnding() const;
    uint64_t getTotalFrames() const;

    // --- Calls bound to no node ---------------------------------------------------------------
    // A keyed call every frame of game time, right after the node updates, whatever scene runs
    // (or none), until unscheduled; cancellable from its own call. Scheduling a live key
    // replaces its callback. The callback gets the frame step.
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void unschedule(const std::string& key);

    EventDispatcher& getEventDispatcher();
    // The colour drawn over the scene this frame (alpha 0 unless a fade is on).
    Color4B getOverlayColor() const;

    // Rendering is optional: headless tests run without one. Not owned.
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const;

    // Tears everything down (tests): drops scenes, timers, actions, listeners, queued tasks and
    // the pool, detaches the renderer and restores the defaults. The view stays.
    void reset();

private:
    Director();
    ~Director();
    struct State;
    std::unique_ptr<State> state_;

    void request(Scene* scene, bool fade, float duration, const Color3B& color);
    void applyPendingReplace();
    void advanceFade(float dt);
    void swapTo(Scene* scene);
    void runFrameCalls(float dt);
};

}  // namespace eng
