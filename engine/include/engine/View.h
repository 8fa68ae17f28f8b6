// View: where frames go, and where input comes from.
//
// - A window (resizable) with an accelerated renderer, when a display is there; or an
//   offscreen software target, whose pixels are the same on every run.
// - Either way the design area is drawn at its own size and shown whole: scaled to fit the
//   output and centred (letterboxed, show-all), with black bars. Window input is mapped back to
//   design coordinates.
// - The view's renderer is what the director draws through: attach it with
//   Director::setRenderer(&view->getRenderer()).
// SDL's video part is started by the window and stopped when the last view goes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Types.h"

namespace eng {

class EventDispatcher;

// The output rectangle (pixels, y down) that shows the design area whole inside `output`.
Rect letterboxRect(const Size& output, const Size& design);
// A point of the output (pixels, y down) in design coordinates (y up).
Vec2 outputToDesign(const Vec2& point, const Size& output, const Size& design);

class View {
public:
    enum class Kind { Window, Offscreen };

    // An offscreen target of `output` pixels (the design size when empty) showing `design`.
    static std::unique_ptr<View> createOffscreen(const Size& design, const Size& output = Size());
    // A window of `output` pixels; null (with a logged reason) when no display can be opened.
    static std::unique_ptr<View> createWindow(const std::string& title, const Size& design,
                                              const Size& output);
    // The window when a display is there and `offscreen` is false, else the offscreen target.
    static std::unique_ptr<View> create(const std::string& title, const Size& design,
                                        bool offscreen);
    virtual ~View();

    Kind getKind() const { return kind_; }
    Renderer& getRenderer() { return *renderer_; }
    const Size& getDesignSize() const { return design_; }
    // The output's size in pixels now (the window's drawable size follows resizes).
    Size getOutputSize() const;

    // --- Frames ---------------------------------------------------------------------------------
    // The design area of the last frame, as drawn (before scaling to the output).
    bool readFramePixels(Image& out) { return renderer_->readPixels(out); }
    // The whole output of the last frame, letterbox included.
    bool readOutputPixels(Image& out);
    // The last frame's design area as a PNG file.
    bool saveFrame(const std::string& path);

    // --- Window input ---------------------------------------------------------------------------
    // The keys the layer tells apart; every other key is Other.
    enum class Key { Other, Backspace, Return, Escape, F12 };
    struct Input {
        std::function<void(Key)> onKey;                  // presses, not repeats
        std::function<void(const std::string&)> onText;  // typed text, UTF-8
        std::function<void(bool shown)> onShown;         // false when minimised, true restored
    };
    void setInput(Input input) { input_ = std::move(input); }
    // Handles pending window events: mouse presses, drags and releases go to `dispatcher` as
    // touch 0 in design coordinates. False once the window was asked to close.
    bool pollEvents(EventDispatcher& dispatcher);

private:
    View() = default;
    struct Impl;
    Kind kind_ = Kind::Offscreen;
    Size design_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Impl> impl_;
    Input input_;
    bool touching_ = false;
};

}  // namespace eng
