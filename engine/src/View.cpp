/*
 * Opens the game's output, a desktop window or an offscreen target, and turns SDL input into
 * engine touches, keys and text. create tries a window first and falls back to offscreen when no
 * display or renderer can be had. Both factories put an SdlRenderer into renderer_, while impl_
 * owns the SDL window and the video subsystem beneath it, so the renderer has to go first.
 * pollEvents maps window positions into design space through the same letterbox geometry that the
 * free functions compute.
 */
#include "engine/View.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "SdlRenderer.h"
#include "engine/Event.h"
#include "engine/Log.h"

namespace eng {

// Fits the design into the output at one scale and centres it, leaving bars on two sides. A
// 400x400 design in a 1000x500 output gets scale min(2.5, 1.25) = 1.25, so the box is 500x500 at x
// 250, y 0. An empty design gives an empty box.
Rect letterboxRect(const Size& output, const Size& design) {
    if (design.width <= 0 || design.height <= 0)
        return Rect();
    float scale = std::min(output.width / design.width, output.height / design.height);
    float w = design.width * scale;
    float h = design.height * scale;
    return Rect((output.width - w) / 2, (output.height - h) / 2, w, h);
}

// Undoes the letterbox and flips y, since output y grows downwards and design y upwards. With the
// 400x400 design in 1000x500, the point (500, 125) gives x (500 - 250) / 1.25 = 200 and y 400 -
// 125 / 1.25 = 300. Points on the bars land outside the design's range; they are not clamped.
Vec2 outputToDesign(const Vec2& point, const Size& output, const Size& design) {
    Rect box = letterboxRect(output, design);
    if (box.size.width <= 0 || box.size.height <= 0)
        return Vec2();
    float scale = box.size.width / design.width;
    return Vec2((point.x - box.origin.x) / scale, design.height - (point.y - box.origin.y) / scale);
}

// Owns the SDL side of a window view. createWindow fills it step by step, so returning early at
// any step undoes just what was done so far. An offscreen view has one with nothing in it.
struct View::Impl {
    SDL_Window* window = nullptr;
    bool videoStarted = false;
    ~Impl() {
        if (window)
            SDL_DestroyWindow(window);
        if (videoStarted)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

View::~View() {
    renderer_.reset();  // before its window
    impl_.reset();
}

namespace {
// The cast is unchecked; it holds because both factories fill renderer_ from SdlRenderer.
SdlRenderer& sdlOf(Renderer& r) {
    return static_cast<SdlRenderer&>(r);
}

// Both Enter keys count as Return. Keys without a name of their own still reach the handler, as
// Other.
View::Key keyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_BACKSPACE:
            return View::Key::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return View::Key::Return;
        case SDLK_ESCAPE:
            return View::Key::Escape;
        case SDLK_F12:
            return View::Key::F12;
        default:
            return View::Key::Other;
    }
}

}  // namespace

std::unique_ptr<View> View::createOffscreen(const Size& design, const Size& output) {
    // Unless both sides of the output are positive, the target takes the design's size.
    Size out = output.width > 0 && output.height > 0 ? output : design;
    auto renderer = SdlRenderer::createSoftware(design, out);
    if (!renderer)
        return nullptr;
    std::unique_ptr<View> view(new View());
    view->kind_ = Kind::Offscreen;
    view->design_ = design;
    view->renderer_ = std::move(renderer);
    view->impl_ = std::make_unique<Impl>();
    return view;
}

namespace {

// Whether a display may be there. Without one SDL's display drivers would only print their
// failures (Wayland's about XDG_RUNTIME_DIR) before the offscreen target is chosen anyway.
bool displayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as absent.
        if (value && *value)
            return true;
    }
    return false;
}

}  // namespace

// Returns null whenever no window can be shown, which create takes as the sign to go offscreen.
// Only failures past the display checks are logged as warnings, since having no display is an
// ordinary case.
std::unique_ptr<View> View::createWindow(const std::string& title, const Size& design,
                                         const Size& output) {
    if (!displayNamed()) {
        ENG_LOG_INFO("view: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ENG_LOG_INFO("view: no display: %s", SDL_GetError());
        return nullptr;
    }
    // Set only after the start succeeded, so that Impl's destructor balances exactly one
    // SDL_InitSubSystem.
    impl->videoStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // These drivers start without trouble but put nothing on a screen, so success above does not
    // prove that there is a display.
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        ENG_LOG_INFO("view: the video driver \"%s\" shows no window", driver ? driver : "");
        return nullptr;
    }
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    static_cast<int>(output.width), static_cast<int>(output.height),
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
        ENG_LOG_WARN("view: can't open a window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* sdl =
        SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!sdl) {
        ENG_LOG_WARN("view: no accelerated renderer (%s), drawing in software", SDL_GetError());
        sdl = SDL_CreateRenderer(impl->window, -1,
                                 SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!sdl) {
        ENG_LOG_WARN("view: no renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    auto renderer = SdlRenderer::create(sdl, nullptr, design);
    if (!renderer)
        return nullptr;
    std::unique_ptr<View> view(new View());
    view->kind_ = Kind::Window;
    view->design_ = design;
    view->renderer_ = std::move(renderer);
    view->impl_ = std::move(impl);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl, &info) == 0) {
        ENG_LOG_INFO("view: window %dx%d drawn by \"%s\"", static_cast<int>(output.width),
                     static_cast<int>(output.height), info.name);
    }
    return view;
}

std::unique_ptr<View> View::create(const std::string& title, const Size& design, bool offscreen) {
    if (!offscreen) {
        // Fit the window to the screen's usable height, keeping the design's shape.
        Size output = design;
        if (displayNamed() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            SDL_Rect usable;
            if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
                usable.h < design.height + 80) {
                float scale = (usable.h - 80.f) / design.height;
                // The floor of 1 keeps the size positive even when 80 rows or fewer are usable.
                output =
                    Size(std::max(1.f, design.width * scale), std::max(1.f, design.height * scale));
            }
            // Video was started just to ask for the bounds; createWindow starts it again for
            // itself. SDL counts starts, so each needs its own quit.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        if (auto window = createWindow(title, design, output))
            return window;
    }
    return createOffscreen(design);
}

Size View::getOutputSize() const {
    return sdlOf(*renderer_).getOutputSize();
}

bool View::readOutputPixels(Image& out) {
    return sdlOf(*renderer_).readOutputPixels(out);
}

// Writes nothing when the pixels can't be read.
bool View::saveFrame(const std::string& path) {
    Image frame;
    return renderer_->readPixels(frame) && frame.saveToFile(path);
}

// Drains the waiting SDL events into the dispatcher and the input callbacks; returns false once a
// quit was seen. The events queued behind the quit are still delivered. An offscreen view takes no
// input and stays open.
bool View::pollEvents(EventDispatcher& dispatcher) {
    if (kind_ != Kind::Window)
        return true;
    bool open = true;
    SDL_Event event;
    auto toDesign = [this](int x, int y) {
        int w = 0;
        int h = 0;
        // SDL gives mouse positions in window units, which on a high-density display are not
        // output pixels, so the window's size is the right scale here. It is asked for each time
        // because the window can be resized.
        if (impl_->window)
            SDL_GetWindowSize(impl_->window, &w, &h);
        return outputToDesign(Vec2(static_cast<float>(x), static_cast<float>(y)),
                              Size(static_cast<float>(w), static_cast<float>(h)), design_);
    };
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                // The left button plays one finger with id 0. touching_ pairs each press with one
                // release, so motion without a press is not reported.
                if (event.button.button == SDL_BUTTON_LEFT && !touching_) {
                    touching_ = true;
                    dispatcher.handleTouchBegan(0, toDesign(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (touching_) {
                    dispatcher.handleTouchMoved(0, toDesign(event.motion.x, event.motion.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && touching_) {
                    touching_ = false;
                    dispatcher.handleTouchEnded(0, toDesign(event.button.x, event.button.y));
                }
                break;
            case SDL_KEYDOWN:
                // Repeats from a held key are dropped: one press is one call.
                if (input_.onKey && !event.key.repeat)
                    input_.onKey(keyOf(event.key.keysym.sym));
                break;
            case SDL_TEXTINPUT:
                if (input_.onText)
                    input_.onText(event.text.text);
                break;
            case SDL_WINDOWEVENT:
                // Without a handler there is nobody to tell; other window events are ignored.
                if (!input_.onShown)
                    break;
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    input_.onShown(false);
                else if (event.window.event == SDL_WINDOWEVENT_RESTORED)
                    input_.onShown(true);
                break;
            default:
                break;
        }
    }
    return open;
}

}  // namespace eng
