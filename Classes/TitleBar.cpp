/*
 * Puts a page's title picture at the top of the screen, with the title and the optional return
 * button as its children, so both are placed in the bar's own coordinates and move with it.
 */
#include "TitleBar.h"

#include "Config.h"
#include "GameLabel.h"
#include "SmallLayer.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"

eng::Sprite* TitleBar::add(eng::Node* parent, const std::string& title, float titleSize,
                           std::function<void()> onReturn, const std::string& sound) {
    eng::Sprite* bar = eng::Sprite::create("img/title_base01.png");
    if (!bar)
        return nullptr;
    eng::Director* director = eng::Director::getInstance();
    const eng::Size visible = director->getVisibleSize();
    const eng::Size size = bar->getContentSize();
    // The bar is placed by its centre: 1136 visible and a bar 100 high give y 1086.
    bar->setPosition(visible.width / 2, visible.height - size.height / 2);
    parent->addChild(bar, Config::kTagTitleBar, Config::kTagTitleBar);

    if (eng::Label* label = GameLabel::create(title, titleSize, eng::Color3B::WHITE)) {
        label->setPosition(size.width / 2, size.height / 2);
        bar->addChild(label);
    }
    if (!onReturn)
        return bar;
    eng::MenuItemSprite* back = SmallLayer::createButton(
        "img/b_return.png", sound, [onReturn](eng::MenuItem*) { onReturn(); });
    if (back) {
        // Leaves 70 plus the visible origin's x to the right of the button: with a bar 640 wide, a
        // button 100 wide and origin 0, the centre is at 520.
        back->setPosition(size.width - back->getContentSize().width / 2 - 10 -
                              director->getVisibleOrigin().x - 60,
                          size.height / 2);
        eng::Menu* menu = eng::Menu::create({back});
        menu->setPosition(0, 0);
        bar->addChild(menu);
    }
    return bar;
}
