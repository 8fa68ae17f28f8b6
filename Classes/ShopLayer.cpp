/*
 * Builds the shop page, a scrolling sheet with a row of usable items above a three-column grid of
 * toys, and runs the windows that open from it. A tap passes through pictureTouch, which tells it
 * from a drag, and opens an item or toy window as a popup on this layer. Using an item ends in
 * DataManager::useItem, while a toy goes through a second window to giveToy, which takes the
 * coins, updates the boy's record, starts a story and patches the grid in place. The grid and rows
 * are built once in init, so later changes find their nodes by name, tag or child order, and these
 * must stay in step with the building code. While the tutorial runs, the ways out and the item
 * buttons do nothing, and update() keeps one item's countdown current.
 */
#include "ShopLayer.h"

#include <algorithm>

#include "AudioManager.h"
#include "DataManager.h"
#include "GameLabel.h"
#include "ScenarioLayer.h"
#include "ShutterLayer.h"
#include "SmallLayer.h"
#include "TitleBar.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Saturate.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/StringFormat.h"

namespace {

using eng::format;

using GameLabel::kFont;
constexpr const char* kToyList = "plist/toy.plist";
constexpr const char* kItemList = "plist/item.plist";
constexpr const char* kFailureSound = "se/10failure.mp3";
constexpr const char* kInUse = "使用中";
// The state equal to this value still counts as running: 34 keeps the shop locked, 35 opens it.
constexpr int kTutorialDone = 34;  // tutorial states above this mean the tutorial is finished
constexpr float kTapSlack = 5;     // a release that moved the page this much or more is a drag
constexpr float kSlideSeconds = 0.2f;
constexpr float kToyWindowHeight = 560;
constexpr float kItemWindowHeight = 610;

// An invisible button of "img/dummy.png" covering `picture`, letting drags through to the page.
eng::Button* coverButton(const eng::Node* picture) {
    // The button copies the picture's anchor and position, so the picture must be placed first and
    // both must share a parent. Callers switch taps on and off through the visible flag, since
    // opacity is always 0 here.
    eng::Button* button = eng::Button::create("img/dummy.png");
    if (!button)
        return nullptr;
    const eng::Size b = button->getContentSize();
    const eng::Size p = picture->getContentSize();
    // Stretches the dummy image to the picture's size: a dummy 20 wide over a picture 180 wide
    // gets a scale of 9. Width and height scale apart, so the proportions need not match.
    button->setScaleX(p.width / b.width);
    button->setScaleY(p.height / b.height);
    button->setOpacity(0);
    button->setTouchEnabled(true);
    button->setAnchorPoint(picture->getAnchorPoint());
    button->setPosition(picture->getPosition());
    button->setSwallowTouches(false);
    return button;
}

std::string toyPicture(int toy, int boy, const char* variant) {
    // File numbers start at 1 while the indexes start at 0: toy 0 for boy 1 with variant "b" gives
    // "img/toy01_2b.png". The grid uses "" for a toy already given and "c" for one not yet given;
    // the windows use "b".
    return format("img/toy%02d_%d%s.png", toy + 1, boy + 1, variant);
}

// The close button on the right end of the frame's top edge, in a menu of its own on `popup`.
void addCloseButton(eng::Node* popup, const eng::Node* frame, SmallLayer::ButtonAction action) {
    eng::MenuItemSprite* close = SmallLayer::createButton("img/b_close.png", "", std::move(action));
    if (!close || !frame)
        return;
    const eng::Size f = frame->getContentSize();
    // With a frame anchored at its middle, this lines up the right edges of button and frame. A
    // frame 560 wide at x 320 and a button 60 wide give 320 + 280 - 30 = 570.
    close->setPosition(frame->getPositionX() + f.width / 2 - close->getContentSize().width / 2,
                       frame->getPositionY() + f.height / 2);
    SmallLayer::addButtonMenu(popup, {close});
}

}  // namespace

// --- Data lists ----------------------------------------------------------------------------------

eng::ValueMap ShopLayer::entryOf(const eng::ValueVector& list, int index) {
    // An index outside the list and a row of the wrong type both give an empty map, so callers can
    // look up keys without checking the index themselves.
    if (index < 0 || index >= static_cast<int>(list.size()))
        return {};
    const eng::Value& row = list[static_cast<size_t>(index)];
    if (row.getType() != eng::Value::Type::Map) {
        ENG_LOG_DEBUG("shop: row %d of a data list is not a dictionary", index);
        return {};
    }
    return row.asValueMap();
}

ShopLayer::Toy ShopLayer::readToy(int toy) {
    // The list is requested again for each toy window, unlike the item list, which the constructor
    // keeps in itemList.
    return toyFrom(entryOf(eng::FileUtils::getInstance().getValueVectorFromFile(kToyList), toy));
}

ShopLayer::Toy ShopLayer::toyFrom(const eng::ValueMap& entry) {
    Toy out;
    out.name = Config::textOf(entry, "name");
    out.descript = Config::textOf(entry, "descript");
    // A price that cannot be read leaves the default of Toy in place, as long as readInt does not
    // touch its output on failure.
    Config::readInt(entry, "price", out.price, kToyList);
    // A negative price would add coins when giveToy subtracts it and would pass every coin check,
    // so it is raised to 0.
    out.price = std::max(0, out.price);
    return out;
}

std::string ShopLayer::itemName(int item) const {
    return Config::textOf(entryOf(itemList, item), "name");
}

// --- Creation ------------------------------------------------------------------------------------

ShopLayer::ShopLayer() {
    eng::Director* director = eng::Director::getInstance();
    visibleSize = director->getVisibleSize();
    visibleOrigin = director->getVisibleOrigin();
    dataManager = DataManager::getInstance();
    audioManager = AudioManager::getInstance();
    // Must be filled before init, because showItemRows takes the captions from it, and it also
    // serves the item windows and update() later.
    itemList = eng::FileUtils::getInstance().getValueVectorFromFile(kItemList);
}

ShopLayer::~ShopLayer() = default;

ShopLayer* ShopLayer::create() {
    return eng::createObject<ShopLayer>();
}

// Read afresh at each call, so handlers that ask at tap time follow a tutorial that ends while the
// shop is open.
bool ShopLayer::tutorialRuns() const {
    return dataManager->getTutorialState() <= kTutorialDone;
}

SmallLayer::ButtonAction ShopLayer::closeAction(eng::Node* popup) {
    // Serves both the close button and the "no" buttons. The tutorial test sits inside the
    // handler, so the same window can refuse to close now and close later. The raw popup pointer
    // holds because the button that runs the handler is part of that popup.
    return [this, popup](eng::MenuItem*) {
        if (tutorialRuns())
            return;
        audioManager->playSound(AudioManager::kCloseSound);
        popup->runAction(eng::RemoveSelf::create());
    };
}

bool ShopLayer::init() {
    if (!initWithColor(eng::Color4B(250, 250, 240, 255)))
        return false;
    setName(ScenarioLayer::kHostShop);

    // Nothing below the shop can be touched while it is shown.
    SmallLayer::swallowTouches(this);

    const float h = visibleSize.height;
    // The return stays silent while the tutorial holds the shop open.
    eng::Sprite* bar = TitleBar::add(
        this, dataManager->getCharaData().name + "的玩具", 38,
        [this] {
            if (tutorialRuns())
                return;
            audioManager->playSound(AudioManager::kCloseSound);
            // The layer first slides down by its own height and only then removes itself; the
            // order in the sequence keeps it on screen for the whole slide.
            runAction(eng::Sequence::create(
                {eng::MoveTo::create(kSlideSeconds,
                                     eng::Vec2(getPositionX(), -getContentSize().height)),
                 eng::RemoveSelf::create()}));
        },
        "");
    if (!bar)
        return false;
    const eng::Size b = bar->getContentSize();

    const eng::Size shop = getContentSize();
    contentLayer = eng::Layer::create();
    // The page is 50 taller than the shop and the scroll window below is 100 shorter than the
    // visible area. For a shop as tall as that area, this leaves 150 to scroll.
    contentLayer->setContentSize(eng::Size(shop.width, shop.height + 50));
    contentLayer->setPosition(0, 0);

    eng::Sprite* itemHeading = eng::Sprite::create("img/title_item.png");
    if (!itemHeading)
        return false;
    // Positions on the page are worked out from the top down: the heading's top edge lies one bar
    // height plus 10 below the page's top.
    itemHeading->setPosition(bar->getPositionX(), contentLayer->getContentSize().height - b.height -
                                                      itemHeading->getContentSize().height / 2 -
                                                      10);
    contentLayer->addChild(itemHeading);
    // Has to run before the toy heading is placed, since that heading hangs below the last item's
    // caption, which is looked up by name next.
    showItemRows(itemHeading);
    const eng::Node* caption =
        contentLayer->getChildByName(format("itemLabel%02d", kItemCount - 1));

    eng::Sprite* toyHeading = eng::Sprite::create("img/title_toy.png");
    // Without the last caption there is no height to place the toys from, so init fails. This also
    // happens when the last item's picture cannot be loaded, because showItemRows then skips its
    // caption too.
    if (!toyHeading || !caption)
        return false;
    const float th = toyHeading->getContentSize().height;
    toyHeading->setPosition(
        bar->getPositionX(),
        caption->getPositionY() - caption->getContentSize().height / 2 - th / 2 - 20);
    contentLayer->addChild(toyHeading);
    showToyGrid(toyHeading);

    scrollView = eng::ScrollView::create();
    scrollView->setContentSize(eng::Size(shop.width, h - 100));
    scrollView->setInnerContainerSize(contentLayer->getContentSize());
    scrollView->setBounceEnabled(true);
    scrollView->setAnchorPoint(eng::anchor::MiddleTop);
    scrollView->setPosition(bar->getPositionX() + visibleOrigin.x, h);
    // Read once when the shop is built: during the tutorial the page is held still, so its buttons
    // stay where they were laid out.
    scrollView->setTouchEnabled(!tutorialRuns());
    scrollView->addChild(contentLayer);
    addChild(scrollView, kTagShopScroll, kTagShopScroll);

    // Starts the calls to update(), which reads contentLayer and so needs the page built by now.
    scheduleUpdate();
    return true;
}

void ShopLayer::pictureTouch(eng::Widget::TouchEventType type, const std::function<void()>& onTap) {
    if (type == eng::Widget::TouchEventType::Began) {
        // Remembers where the page stood when the finger went down. One field serves all the
        // buttons, and each new touch overwrites it.
        touchStartY = scrollView->getInnerContainerPosition().y;
    } else if (type == eng::Widget::TouchEventType::Ended) {
        // Measures how far the page moved, not the finger. From -200 to -196 is a shift of 4 and
        // counts as a tap; from -200 to -195 is 5 and counts as a drag, which opens nothing.
        const float moved = touchStartY - scrollView->getInnerContainerPosition().y;
        if (moved > -kTapSlack && moved < kTapSlack) {
            audioManager->playSound(AudioManager::kOpenSound);
            onTap();
        }
    }
}

// --- Items ---------------------------------------------------------------------------------------

void ShopLayer::showItemRows(const eng::Node* heading) {
    const eng::Vec2 hp = heading->getPosition();
    const eng::Size hs = heading->getContentSize();
    // One reading of the clock serves the whole row, so all items are judged against the same
    // moment.
    const int now = eng::Clock::now();
    for (int i = 0; i < kItemCount; ++i) {
        const auto item = static_cast<Config::GameItem>(i);
        eng::Sprite* picture = eng::Sprite::create(format("img/b_item%02d.png", i + 1));
        // A missing picture drops the whole cell, since count, caption and button are all placed
        // from it.
        if (!picture)
            continue;
        const eng::Size p = picture->getContentSize();
        // Index 0 sits 10 inside the heading's left edge, index 1 at its centre, index 2 10 inside
        // the right edge. For a heading 600 wide at x 320 and pictures 180 wide, the start is 120
        // and the step 200, giving 120, 320 and 520.
        picture->setPosition(hp.x - hs.width / 2 + p.width / 2 + 10 +
                                 (hs.width / 2 - p.width / 2 - 10) * static_cast<float>(i),
                             hp.y - hs.height / 2 - p.height / 2 - 10);
        contentLayer->addChild(picture, 0, format("item%02d", i));

        if (eng::Label* count = GameLabel::create(format("×%d", dataManager->haveItem(item)), 20,
                                                  eng::Color3B::WHITE)) {
            count->enableOutline(eng::Color4B(150, 120, 100, 255), 3);
            count->setAnchorPoint(eng::anchor::BottomRight);
            count->setPosition(p.width - 15, 18);
            // The count must stay the picture's first child: the item window finds it through
            // children().front() after a use.
            picture->addChild(count);
        }

        // The stored time is the end of the effect and is itself outside it: with an end of 1000,
        // the item is in use at 999 and free at 1000.
        const bool inUse = now < dataManager->useItemTime(item);
        if (eng::Label* caption = GameLabel::create(inUse ? kInUse : itemName(i), 26, COLOR_TEXT)) {
            caption->setAnchorPoint(eng::anchor::Middle);
            caption->setPosition(
                picture->getPositionX(),
                picture->getPositionY() - p.height / 2 - caption->getContentSize().height / 2 - 5);
            caption->setName(format("itemLabel%02d", i));
            // The tag is the item's index, by which update() finds the countdown caption; the name
            // set above serves init and the item window.
            contentLayer->addChild(caption, i, i);
        }

        if (eng::Button* button = coverButton(picture)) {
            button->setVisible(!inUse);
            button->addTouchEventListener(
                [this, item](eng::Widget*, eng::Widget::TouchEventType type) {
                    // Items cannot be opened during the tutorial, while the toy buttons have no
                    // such stop because the tutorial goes through them.
                    if (tutorialRuns())
                        return;
                    pictureTouch(type, [this, item] { showItemWindow(item); });
                });
            contentLayer->addChild(button, kTagItemButton, kTagItemButton);
        }
    }
}

void ShopLayer::showItemWindow(Config::GameItem item) {
    const eng::ValueMap entry = entryOf(itemList, item);
    const std::string name = Config::textOf(entry, "name");

    eng::LayerColor* popup = addPopup(Config::kTagSmallLayer);
    eng::Scale9Sprite* frame = SmallLayer::createFrame(kItemWindowHeight);
    if (!popup || !frame)
        return;
    popup->addChild(frame);
    if (eng::Sprite* plate = SmallLayer::addTitlePlate(popup, frame))
        SmallLayer::addTitle(plate, name);
    const eng::Size f = frame->getContentSize();

    eng::Sprite* picture = eng::Sprite::create(format("img/item%02d_b.png", item + 1));
    if (!picture)
        return;
    const float ph = picture->getContentSize().height;
    picture->setPosition(f.width / 2, f.height - ph / 2 - 40);
    frame->addChild(picture);
    const float pictureBottom = picture->getPositionY() - ph / 2;

    eng::Label* descript =
        eng::Label::createWithTTF(eng::TTFConfig(kFont, 30), Config::textOf(entry, "descript"),
                                  eng::TextHAlignment::Left, 500);
    if (!descript)
        return;
    descript->setColor(COLOR_TEXT);
    descript->setAnchorPoint(eng::anchor::MiddleTop);
    descript->setPosition(picture->getPositionX(), pictureBottom - 70);
    frame->addChild(descript);
    // Taken after wrapping at a width of 500, so the height covers all lines and the texts and
    // buttons below move down with a long description.
    const eng::Size d = descript->getContentSize();

    if (eng::Label* count = GameLabel::create(
            "所持数：" + std::to_string(dataManager->haveItem(item)) + "个", 30, COLOR_TEXT)) {
        count->setAnchorPoint(eng::anchor::BottomLeft);
        count->setPosition(descript->getPositionX() - d.width / 2,
                           pictureBottom - count->getContentSize().height - 10);
        frame->addChild(count);
    }

    const SmallLayer::ButtonAction close = closeAction(popup);
    const float below = descript->getPositionY() - d.height;
    // The toy fever item depends on toys already given, so a boy with a gift count of 0 gets this
    // notice instead of the question.
    if (item == Config::kItemToyFever && dataManager->getCharaData().getItemNum < 1) {
        // Nothing to drop yet: the window says so and keeps only its way out.
        eng::Label* none = GameLabel::create("还没有玩具", 30, COLOR_RED);
        if (!none)
            return;
        none->setAnchorPoint(eng::anchor::MiddleTop);
        none->setPosition(picture->getPositionX(), below - 50);
        frame->addChild(none);
        eng::MenuItemSprite* no = SmallLayer::createButton("img/b_no.png", "", close);
        SmallLayer::placeButtonUnder(no, none, 20);
        SmallLayer::addButtonMenu(frame, {no});
        return;
    }

    eng::Label* question = GameLabel::create("要使用「" + name + "」吗？", 30, COLOR_TEXT);
    if (!question)
        return;
    question->setAnchorPoint(eng::anchor::MiddleTop);
    question->setPosition(picture->getPositionX(), below - 20);
    frame->addChild(question);
    const eng::Vec2 q = question->getPosition();

    eng::MenuItemSprite* yes = nullptr;
    if (dataManager->haveItem(item) > 0) {
        yes = SmallLayer::createButton(
            "img/b_yes.png", "", [this, item, popup](eng::MenuItem* sender) {
                // The popup leaves through an action, so the button is switched off at once to
                // keep a second tap from spending another item.
                sender->setEnabled(false);
                audioManager->playSound(AudioManager::kEnterSound);
                dataManager->useItem(item);
                // This item closes the whole shop, not just the popup, so the handler returns
                // before the page's count and captions are refreshed.
                if (item == Config::kItemToyFever) {
                    audioManager->playBgm("bgm/07item.mp3");
                    runAction(eng::RemoveSelf::create());
                    return;
                }
                if (eng::Node* picture = contentLayer->getChildByName(format("item%02d", item));
                    picture && !picture->getChildren().empty()) {
                    // The cast guards the reliance on child order: if the first child were not a
                    // label, the count would be left as it is.
                    if (auto* count = dynamic_cast<eng::Label*>(picture->getChildren().front()))
                        count->setString(format("×%d", dataManager->haveItem(item)));
                }
                if (auto* caption =
                        contentLayer->getChildByName<eng::Label*>(format("itemLabel%02d", item)))
                    caption->setString(kInUse);
                if (item == Config::kItemHandFever)
                    ShutterLayer::openFever(this);
                popup->runAction(eng::RemoveSelf::create());
            });
    } else {
        yes = SmallLayer::createDisabledButton("img/b_yes.png");
    }
    eng::MenuItemSprite* no = SmallLayer::createButton("img/b_no.png", "", close);
    if (!yes || !no)
        return;
    yes->setAnchorPoint(eng::anchor::BottomLeft);
    // The question is anchored at its top edge, so its height comes off first, then the button's
    // own height and a gap of 20. With the question at y 200 and 36 high and a button 80 high, the
    // bottom edge lands at 64 and the top at 144, 20 below the text.
    yes->setPosition(q.x + 10,
                     q.y - question->getContentSize().height - yes->getContentSize().height - 20);
    no->setAnchorPoint(eng::anchor::BottomRight);
    no->setPosition(q.x - 10, yes->getPositionY());
    SmallLayer::addButtonMenu(frame, {yes, no});
}

void ShopLayer::update(float dt) {
    // Frame times add up until a full second has passed, so the caption is rewritten about once a
    // second instead of every frame.
    countdownTimer += dt;
    if (countdownTimer < 1.f)
        return;
    // The subtraction is done in 64 bits, so two times far apart cannot overflow an int. An end of
    // 1000 at time 940 leaves 60, and an effect that has run out gives 0 or less.
    const long long left =
        static_cast<long long>(dataManager->useItemTime(Config::kItemConditionKeep)) -
        eng::Clock::now();
    // Right after a use the caption still reads as in use; the next tick with time left replaces
    // that with the seconds.
    if (auto* caption = contentLayer->getChildByTag<eng::Label*>(Config::kItemConditionKeep)) {
        const std::string name = itemName(Config::kItemConditionKeep);
        if (left > 0) {
            caption->setString("剩余" + std::to_string(left) + "秒");
            caption->setColor(COLOR_PINK);
            if (left <= 1) {
                // The last second is finished by a timed action so the name returns without
                // waiting for another tick. It runs on the caption itself, so the captured pointer
                // is valid when it fires, and the name is captured by copy.
                caption->runAction(eng::Sequence::create(
                    {eng::DelayTime::create(1.f), eng::CallFunc::create([caption, name] {
                         caption->setString(name);
                         caption->setColor(COLOR_TEXT);
                     })}));
            }
        } else if (caption->getString() != name) {
            // A tick that skipped the last second (a hitch, a return from the background)
            // would leave the countdown standing.
            caption->setString(name);
            caption->setColor(COLOR_TEXT);
        }
    }
    countdownTimer = 0;
}

// --- Toys ----------------------------------------------------------------------------------------

void ShopLayer::showToyGrid(const eng::Node* heading) {
    const eng::Vec2 tp = heading->getPosition();
    const eng::Size ts = heading->getContentSize();
    const int boy = DataManager::charaIndex(dataManager->getMainChara());
    const int gifts = dataManager->getCharaData().getItemNum;
    for (int j = 0; j < kToyCount; ++j) {
        // Toys are given strictly in order, so the gift count alone splits the grid. With 4 gifts,
        // toys 0 to 3 are given, toy 4 is next and the later ones are locked.
        const bool given = j < gifts;
        const bool next = j == gifts;
        eng::Sprite* frame =
            eng::Sprite::create(given || next ? "img/item01.png" : "img/item02.png");
        if (!frame)
            continue;
        const eng::Size f = frame->getContentSize();
        // The column is j % 3 and the row j / 3, so toy 4 lands in the middle of the second row.
        // Columns are spread as in the item row, and each row lies one frame height plus 15 lower.
        frame->setPosition(
            tp.x - ts.width / 2 + f.width / 2 + 10 +
                (ts.width / 2 - f.width / 2 - 10) * static_cast<float>(j % 3),
            tp.y - ts.height / 2 - f.height / 2 - 10 - (f.height + 15) * static_cast<float>(j / 3));
        contentLayer->addChild(frame, 0, format("toy%d", j));

        // A locked toy gets its picture too, only hidden, so that giveToy can reveal it later
        // without building anything. It must remain the frame's first child.
        if (eng::Sprite* picture = eng::Sprite::create(toyPicture(j, boy, given ? "" : "c"))) {
            picture->setPosition(f.width / 2, f.height / 2);
            picture->setVisible(given || next);
            frame->addChild(picture);
        }

        if (eng::Button* button = coverButton(frame)) {
            // Afterwards given toys can be looked at again, but during the tutorial only the next
            // toy answers a tap.
            button->setVisible(next || (given && !tutorialRuns()));
            button->addTouchEventListener(
                [this, j](eng::Widget*, eng::Widget::TouchEventType type) {
                    pictureTouch(type, [this, j] {
                        showToyWindow(j);
                        // The flag is raised once the toy window has been opened, and only for a
                        // tap made during the tutorial.
                        if (tutorialRuns())
                            dataManager->setTutoFlg(true);
                    });
                });
            contentLayer->addChild(button, 0, format("btn%d", j));
        }
    }
}

eng::LayerColor* ShopLayer::addPopup(int tag) {
    return SmallLayer::addTo(this, tag, eng::Vec2(0, 0));
}

// Returns the coin label so the caller can animate it, or null when an image or the label cannot
// be made. The window still works without it, so callers must allow for null.
eng::Label* ShopLayer::addCoinHeader(eng::Node* popup) {
    eng::Sprite* header = eng::Sprite::create("img/header.png");
    eng::Sprite* gauge = eng::Sprite::create("img/star_gauge.png");
    if (!header || !gauge)
        return nullptr;
    header->setAnchorPoint(eng::anchor::MiddleTop);
    header->setPosition(visibleSize.width / 2, visibleSize.height);
    popup->addChild(header, kTagHeader, kTagHeader);
    const eng::Size g = gauge->getContentSize();
    gauge->setPosition(visibleOrigin.x + 350 + g.width / 2 + 90, 0);
    header->addChild(gauge, kTagCoinGauge, kTagCoinGauge);
    eng::Label* coins = eng::Label::createWithTTF(format("%d", dataManager->getCoin()), kFont, 23);
    if (!coins)
        return nullptr;
    coins->setAnchorPoint(eng::anchor::MiddleRight);
    coins->setPosition(g.width - 20, g.height / 2 - 1);
    gauge->addChild(coins);
    return coins;
}

// The picture is set only when the frame is too, so callers need to test just the picture. A
// result with a frame but no picture means the image could not be loaded.
ShopLayer::ToyFrame ShopLayer::addToyFrame(eng::Node* popup, const std::string& title, int toy,
                                           int boy) {
    eng::Scale9Sprite* frame = SmallLayer::createFrame(kToyWindowHeight);
    if (!frame)
        return {};
    frame->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    popup->addChild(frame);
    if (eng::Sprite* plate = SmallLayer::addTitlePlate(popup, frame))
        SmallLayer::addTitle(plate, title);
    eng::Sprite* picture = eng::Sprite::create(toyPicture(toy, boy, "b"));
    if (!picture)
        return {frame, nullptr};
    const eng::Size f = frame->getContentSize();
    picture->setPosition(f.width / 2, f.height - picture->getContentSize().height / 2 - 40);
    frame->addChild(picture);
    return {frame, picture};
}

void ShopLayer::showToyWindow(int toy) {
    const Toy entry = readToy(toy);
    const int boy = DataManager::charaIndex(dataManager->getMainChara());
    eng::LayerColor* popup = addPopup(Config::kTagSmallLayer);
    if (!popup)
        return;
    eng::Label* coins = addCoinHeader(popup);

    const ToyFrame window = addToyFrame(popup, entry.name, toy, boy);
    if (!window.picture)
        return;
    eng::Scale9Sprite* frame = window.frame;
    eng::Sprite* picture = window.picture;
    const float ph = picture->getContentSize().height;
    const float pictureBottom = picture->getPositionY() - ph / 2;

    eng::Label* descript = GameLabel::create(entry.descript, 30, COLOR_TEXT);
    if (!descript)
        return;
    descript->setHorizontalAlignment(eng::TextHAlignment::Left);
    descript->setAnchorPoint(eng::anchor::MiddleTop);
    descript->setPosition(picture->getPositionX(), pictureBottom - 50);
    frame->addChild(descript);
    const eng::Size d = descript->getContentSize();

    if (eng::Sprite* star = eng::Sprite::create("img/star.png")) {
        star->setAnchorPoint(eng::anchor::MiddleLeft);
        // The star's top edge touches the picture's lower edge, in the gap of 50 left above the
        // description, and its left edge follows the description's.
        star->setPosition(descript->getPositionX() - d.width / 2,
                          pictureBottom - star->getContentSize().height / 2);
        frame->addChild(star);
        if (eng::Label* price =
                GameLabel::create(std::to_string(entry.price) + "星之币", 30, COLOR_TEXT)) {
            price->setAnchorPoint(eng::anchor::Middle);
            price->setPosition(star->getPositionX() + star->getContentSize().width + 10 +
                                   price->getContentSize().width / 2,
                               star->getPositionY());
            frame->addChild(price);
        }
    }

    // The gift count is read now: a window opened after a gift shows the present state of it.
    eng::MenuItemSprite* present = nullptr;
    // A gift count of 2 means toys 0 and 1 are given, so toy 2 can be bought; at 3 it already has
    // been and the button is shown disabled.
    if (dataManager->getCharaData().getItemNum <= toy) {
        const int price = entry.price;
        present = SmallLayer::createButton(
            "img/b_present.png", "", [this, popup, toy, price, coins](eng::MenuItem*) {
                // Nothing is paid here. This check only spares the player a confirmation that
                // could not succeed, and the confirm window tests the coins again.
                if (dataManager->getCoin() < price) {
                    audioManager->playSound(kFailureSound);
                    if (!coins)
                        return;
                    coins->setColor(eng::Color3B::RED);
                    // The four moves add up to zero, so the label ends where it started after 0.8
                    // seconds, and only then turns white again.
                    coins->runAction(
                        eng::Sequence::create({eng::MoveBy::create(0.2f, eng::Vec2(-10, 0)),
                                               eng::MoveBy::create(0.2f, eng::Vec2(10, 0)),
                                               eng::MoveBy::create(0.2f, eng::Vec2(-10, 0)),
                                               eng::MoveBy::create(0.2f, eng::Vec2(10, 0)),
                                               eng::CallFunc::create([coins] {
                                                   coins->setColor(eng::Color3B::WHITE);
                                               })}));
                    return;
                }
                audioManager->playSound(AudioManager::kOpenSound);
                popup->runAction(eng::RemoveSelf::create());
                // The confirm window uses a tag of its own, so it can be opened while this window
                // is still on its way out.
                showToyConfirmWindow(toy);
            });
    } else {
        present = SmallLayer::createDisabledButton("img/b_present_no.png");
    }
    if (present) {
        present->setAnchorPoint(eng::anchor::MiddleBottom);
        present->setPosition(descript->getPositionX(), descript->getPositionY() - d.height -
                                                           present->getContentSize().height - 20);
        SmallLayer::addButtonMenu(frame, {present});
    }

    addCloseButton(popup, frame, closeAction(popup));
}

void ShopLayer::showToyConfirmWindow(int toy) {
    const int boy = DataManager::charaIndex(dataManager->getMainChara());
    eng::LayerColor* popup = addPopup(Config::kTagSmallLayerSub);
    if (!popup)
        return;
    // The returned label is not needed, since this window closes on too few coins instead of
    // shaking the number.
    addCoinHeader(popup);

    // The title names the same boy for every raised boy; the message names the raised one.
    const ToyFrame window = addToyFrame(popup, "广人", toy, boy);
    if (!window.picture)
        return;
    eng::Scale9Sprite* frame = window.frame;
    eng::Sprite* picture = window.picture;
    const float ph = picture->getContentSize().height;

    const Toy entry = readToy(toy);
    const int price = entry.price;
    eng::Label* message =
        GameLabel::create(std::to_string(price) + "星之币购买" + entry.name + "，\n并送给" +
                              dataManager->getCharaData().name + "，确定吗？",
                          30, COLOR_TEXT);
    if (!message)
        return;
    message->setHorizontalAlignment(eng::TextHAlignment::Left);
    message->setAnchorPoint(eng::anchor::Middle);
    const float mh = message->getContentSize().height;
    message->setPosition(picture->getPositionX(), picture->getPositionY() - ph / 2 - mh / 2 - 35);
    frame->addChild(message);
    const eng::Vec2 m = message->getPosition();

    const SmallLayer::ButtonAction close = closeAction(popup);
    eng::MenuItemSprite* no = SmallLayer::createButton("img/b_no.png", "", close);
    eng::MenuItemSprite* yes = SmallLayer::createButton(
        "img/b_yes.png", "", [this, popup, price, toy](eng::MenuItem* sender) {
            // One gift per confirmation, and only for coins still there.
            sender->setEnabled(false);
            // The window goes in either case, whether the purchase follows or the coins turn out
            // too few.
            popup->runAction(eng::RemoveSelf::create());
            if (dataManager->getCoin() < price) {
                audioManager->playSound(kFailureSound);
                return;
            }
            giveToy(toy, price);
        });
    if (!no || !yes)
        return;
    no->setAnchorPoint(eng::anchor::BottomRight);
    no->setPosition(m.x - 10, m.y - mh / 2 - no->getContentSize().height - 35);
    yes->setAnchorPoint(eng::anchor::BottomLeft);
    yes->setPosition(m.x + 10, no->getPositionY());
    SmallLayer::addButtonMenu(frame, {no, yes});

    addCloseButton(popup, frame, close);
}

// Expects a price already checked against the coins and the index of the next toy, since it raises
// the gift count by one whatever index it is given. The toy index only selects the story and the
// grid cells.
void ShopLayer::giveToy(int toy, int price) {
    audioManager->playSound(AudioManager::kEnterSound);
    dataManager->setCoin(dataManager->getCoin() - price);
    dataManager->setCoinGetFlg(true);

    // A working copy: the changes below reach the stored record only through charaDataUpdate.
    Config::CharaData record = dataManager->getCharaData();
    record.getItemNum = eng::saturatingAdd(record.getItemNum, 1);
    // A toy is worth three times the points of an action at the current level: with 2 points per
    // action, 10 becomes 16. Both additions stop at the type's limit instead of overflowing.
    record.friendlyPer = eng::saturatingAdd(
        record.friendlyPer, 3 * DataManager::getActionFriendlyPerPt(record.friendly));
    // Reaching the limit exactly is not enough: with a limit of 100, a total of 100 leaves the
    // flag alone and 101 sets it. The level in the record is not changed here.
    if (DataManager::getFriendlyPerPt(record.friendly) < record.friendlyPer)
        dataManager->setLvUpFlg(true);
    dataManager->charaDataUpdate(record);

    const int boy = DataManager::charaIndex(dataManager->getMainChara());
    if (ScenarioLayer* story = ScenarioLayer::create()) {
        story->setPosition(-visibleOrigin.x, -visibleOrigin.y);
        addChild(story, Config::kTagScenarioLayer, Config::kTagScenarioLayer);
        // Story files use the indexes as they are, unlike the pictures, which count from 1: toy 0
        // for boy 1 reads "scenario/1/item00.plist".
        story->setScenario(format("scenario/%d/item%02d.plist", boy, toy), boy, false);
        audioManager->playBgm("bgm/06toy.mp3");
        story->showScenario();
    }

    if (eng::Node* frame = contentLayer->getChildByName(format("toy%d", toy));
        frame && !frame->getChildren().empty()) {
        // The cell was built with the "c" picture, so it is swapped for the one the grid shows for
        // given toys. The page is not rebuilt, which also keeps its scroll position.
        if (auto* picture = dynamic_cast<eng::Sprite*>(frame->getChildren().front()))
            picture->setTexture(toyPicture(toy, boy, ""));
    }
    // After the last toy there is no cell or button with the following number, so both lookups
    // come back empty and nothing is unlocked.
    if (auto* next = contentLayer->getChildByName<eng::Sprite*>(format("toy%d", toy + 1))) {
        next->setTexture("img/item01.png");
        // During the tutorial the next toy gets its open frame but its picture stays hidden.
        if (!tutorialRuns() && !next->getChildren().empty())
            next->getChildren().front()->setVisible(true);
    }
    if (eng::Node* button = contentLayer->getChildByName(format("btn%d", toy + 1)))
        button->setVisible(true);
}

void ShopLayer::lvUpReplace() {
    ScenarioLayer* story = ScenarioLayer::create();
    if (!story)
        return;
    // Placed and tagged like the story in giveToy. The offset takes back the visible origin. If no
    // story layer can be made, the shop is left unchanged.
    story->setPosition(-visibleOrigin.x, -visibleOrigin.y);
    addChild(story, Config::kTagScenarioLayer, Config::kTagScenarioLayer);
    story->maxFriendly(true);
}
