// The sorvel program's view: a window when a display is there (the offscreen target when
// headless or when none is), the director's renderer for as long as it lives (offscreen, only in
// the frames with a shot due), and the frame shots: numbered PNGs at a game-time cadence, and
// one per press of F12 in the window.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/View.h"

class Window {
public:
    struct Shots {
        std::string dir;     // empty: only F12 shots, into the writable directory
        double every = 1.0;  // seconds of game time between shots
    };

    // Creates the director's view and attaches its renderer; null when no output can be made.
    static std::unique_ptr<Window> open(bool headless, const Shots& shots);
    ~Window();

    bool isWindow() const { return view_->getKind() == eng::View::Kind::Window; }
    // Window input to the director's touches. False once the window was closed.
    bool pollEvents();
    // Before each frame, with the game time it steps to: a window shows every frame, but
    // headless only a frame with a shot due is drawn, as nothing else reads the frame's pixels.
    void frameStarts(double gameSeconds);
    // After each frame, with the game time stepped so far: writes the shot that is due.
    void frameDone(double gameSeconds);
    // Called when the window is minimised (false) and restored (true).
    std::function<void(bool shown)> onShown;
    // Called after each frame, with the game time stepped so far.
    std::function<void(double gameSeconds)> onFrame;

private:
    Window() = default;
    // The cadence slot of a game time: the first frame at or past it writes a shot.
    long long slotOf(double gameSeconds) const;
    void writeShot(const std::string& path);

    std::unique_ptr<eng::View> view_;
    Shots shots_;
    long long shotsWritten_ = 0;
    long long nextSlot_ = 0;  // the cadence slot the next shot waits for
    long long keyShots_ = 0;
    bool keyShotAsked_ = false;
};
