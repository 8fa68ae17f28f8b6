// TitleBar: the title bar "img/title_base01.png" of the full-screen pages (the album, its story
// window, the profile page): a white title at its centre and a return button near its right
// end that plays "se/02button_close.mp3" and then runs the page's return.
#pragma once

#include <functional>
#include <string>

#include "engine/Node.h"
#include "engine/Sprite.h"

class TitleBar {
public:
    // Adds the bar to `parent` at Config::kTagTitleBar, its top at the top of the visible area
    // and centred on it. Null when the bar's picture cannot be loaded.
    static eng::Sprite* add(eng::Node* parent, const std::string& title, float titleSize,
                            std::function<void()> onReturn);
};
