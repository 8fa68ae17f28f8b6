// TitleBar: the title bar "img/title_base01.png" of the full-screen pages (the album, its story
// window, the profile page, the shop, the boy selection): a white title at its centre and, on a
// page that can be left, a return button near its right end that plays its sound (the closing
// one unless the page plays its own) and then runs the page's return.
#pragma once

#include <functional>
#include <string>

#include "AudioManager.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class TitleBar {
public:
    // Adds the bar to `parent` at Config::kTagTitleBar, its top at the top of the visible area
    // and centred on it; without `onReturn` it has no return button. Null when the bar's picture
    // cannot be loaded.
    static eng::Sprite* add(eng::Node* parent, const std::string& title, float titleSize,
                            std::function<void()> onReturn = nullptr,
                            const std::string& sound = AudioManager::kCloseSound);
};
