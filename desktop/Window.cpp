/*
 * Ties the engine's view to the director and saves frames as PNG files. A turn of the loop polls
 * events, then calls frameStarts, steps the game and calls frameDone. The first decides whether
 * the frame is drawn, the last writes what is due, so both must get the same game time to agree on
 * the slot.
 */
#include "Window.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/StringFormat.h"

namespace {

std::string numbered(const std::string& dir, const char* stem, long long n) {
    std::string path = dir;
    if (!path.empty() && path.back() != '/')
        path += '/';
    // Number 7 of stem "shot" in "out" gives "out/shot-0007.png".
    return path + eng::format("%s-%04lld.png", stem, n);
}

}  // namespace

std::unique_ptr<Window> Window::open(bool headless, const Shots& shots) {
    eng::Director* director = eng::Director::getInstance();
    std::unique_ptr<Window> window(new Window());
    window->shots_ = shots;
    window->view_ = eng::View::create("Sorvel", director->getWinSize(), headless);
    if (!window->view_)
        return nullptr;
    director->createView("Sorvel");
    director->setRenderer(&window->view_->getRenderer());
    // The input callbacks keep this raw pointer, which stays valid when the unique_ptr is moved
    // because the Window itself does not move.
    Window* self = window.get();
    window->view_->setInput({[self](eng::View::Key key) {
                                 if (key == eng::View::Key::F12)
                                     self->keyShotAsked_ = true;
                                 else
                                     eng::EditBox::handleKey(key);
                             },
                             [](const std::string& text) { eng::EditBox::handleTextInput(text); },
                             [self](bool shown) {
                                 if (self->onShown)
                                     self->onShown(shown);
                             }});
    return window;
}

// Detaches the renderer while view_, its owner, still exists; members are destroyed after this
// body.
Window::~Window() {
    eng::Director::getInstance()->setRenderer(nullptr);
}

bool Window::pollEvents() {
    return view_->pollEvents(eng::Director::getInstance()->getEventDispatcher());
}

long long Window::slotOf(double gameSeconds) const {
    // Summed frame steps can land just short of a multiple: with every = 1.0, 1.9999999 still
    // counts as slot 2.
    return static_cast<long long>(std::floor(gameSeconds / shots_.every + 1e-6));
}

void Window::frameStarts(double gameSeconds) {
    const bool drawn = isWindow() || (!shots_.dir.empty() && slotOf(gameSeconds) >= nextSlot_);
    eng::Director::getInstance()->setRenderer(drawn ? &view_->getRenderer() : nullptr);
}

void Window::frameDone(double gameSeconds) {
    if (onFrame)
        onFrame(gameSeconds);
    if (keyShotAsked_) {
        keyShotAsked_ = false;
        std::string dir =
            shots_.dir.empty() ? eng::FileUtils::getInstance().getWritablePath() : shots_.dir;
        writeShot(numbered(dir, "key", keyShots_++));
    }
    if (shots_.dir.empty())
        return;
    // The first frame, then the first frame at or past each multiple of the cadence.
    const long long slot = slotOf(gameSeconds);
    if (slot >= nextSlot_) {
        writeShot(numbered(shots_.dir, "shot", shotsWritten_++));
        // Counts from the slot reached, so skipped slots are not made up: with every = 0.5, a jump
        // from 0.4 to 1.6 writes one shot and waits for slot 4.
        nextSlot_ = slot + 1;
    }
}

void Window::writeShot(const std::string& path) {
    if (view_->saveFrame(path)) {
        ENG_LOG_INFO("shot: %s", path.c_str());
    } else {
        ENG_LOG_WARN("shot: can't write %s", path.c_str());
    }
}
