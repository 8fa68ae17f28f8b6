/*
 * Builds the album page as one scrolling column and runs the actions started from it. init fills
 * contentLayer from the top down, and a section is placed from the bottom edge of the one above,
 * so showBoyRows has to run before the story heading can be positioned. The rows are fixed when
 * built: a later change in the data does not redraw them. Buttons open pages and windows that are
 * added to the album under fixed tags, and both story lists end in playStory, which mounts a
 * scenario player on the host node it is given.
 */
#include "AlbumLayer.h"

#include <string>

#include "AlbumDetailLayer.h"
#include "AudioManager.h"
#include "DataManager.h"
#include "GameLabel.h"
#include "ScenarioLayer.h"
#include "SmallLayer.h"
#include "TitleBar.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/StringFormat.h"

namespace {

constexpr const char* kGiftBgm = "bgm/06toy.mp3";
constexpr const char* kUnseenTitle = "？？？？？？？？？？";
constexpr const char* kUnseenDate = "----/--/--";
constexpr int kBoys = 3;
constexpr int kHearts = 5;
constexpr int kOpenLevel = 3;
constexpr float kRowBandHeight = 70;
const eng::Color3B kBandColor(235, 232, 218);
const eng::Color3B kBoyColors[kBoys] = {COLOR_CHARA0, COLOR_CHARA1, COLOR_CHARA2};

// A band across the screen of `height` centred at `y`, with the line "img/line01.png" at its
// bottom.
void addBand(eng::Node* parent, float width, float height, float y) {
    // No picture is loaded here: the texture rect gives the bare sprite its size and the colour
    // tints it.
    eng::Sprite* band = eng::Sprite::create();
    band->setTextureRect(eng::Rect(0, 0, width, height));
    band->setColor(kBandColor);
    band->setPosition(width / 2, y);
    parent->addChild(band);
    if (eng::Sprite* line = eng::Sprite::create("img/line01.png")) {
        // y is the band's centre, so half the height below it is the lower edge: y 200 with height
        // 70 puts the line at 165.
        line->setPosition(width / 2, y - height / 2);
        parent->addChild(line);
    }
}

// A picture button that is grey and disabled while `open` is false. Its action plays the sound.
eng::MenuItemSprite* lockableButton(const std::string& picture, bool open,
                                    SmallLayer::ButtonAction action) {
    eng::MenuItemSprite* button = SmallLayer::createButton(picture, "", std::move(action));
    // A null button is passed on, so callers test the result before they place it.
    if (!button)
        return nullptr;
    if (!open) {
        button->getNormalImage()->setColor(eng::Color3B::GRAY);
        button->setEnabled(false);
    }
    return button;
}

// A row title of a story list: a label item anchored bottom-left, enabled only when `seen`.
eng::MenuItemLabel* storyItem(const std::string& title, bool seen,
                              eng::MenuItem::Callback callback) {
    // An unseen story shows the placeholder title, so the list does not give the real one away.
    eng::Label* label =
        GameLabel::create(seen ? title : kUnseenTitle, 30, COLOR_TEXT, eng::Vec2(0, 0));
    if (!label)
        return nullptr;
    eng::MenuItemLabel* item = eng::MenuItemLabel::create(label, std::move(callback));
    item->setAnchorPoint(eng::Vec2(0.f, 0.f));
    // A disabled item does not run its callback, so a locked title can carry the same callback as
    // an open one.
    item->setEnabled(seen);
    return item;
}

// Row `index` of a story list under `top`: the title `item` at `x` over a band across `width`,
// in a menu of its own on `parent`. Returns the row's y, where its date column lines up.
float addStoryRow(eng::Node* parent, float width, eng::MenuItemLabel* item, float x, float top,
                  int index) {
    const float itemHeight = item->getContentSize().height;
    // Rows are one item height plus 50 apart. With top 500 and items 30 high, row 0 lies at 470
    // and row 1 at 390; the bands, 70 high, then leave a gap of 10 between them.
    const float y = top - itemHeight - (itemHeight + 50) * index;
    item->setPosition(x, y);
    // y is the bottom of the title, so the band is centred half an item height above it.
    addBand(parent, width, kRowBandHeight, y + itemHeight / 2);
    SmallLayer::addButtonMenu(parent, {item});
    return y;
}

// Turns a day packed as decimal digits into text: the last two digits are the day, the two before
// them the month, the rest the year. 12340506 gives 1234/5/6, without leading zeros. 0 means the
// story was not seen.
std::string dateText(int date) {
    if (date == 0)
        return kUnseenDate;
    return eng::format("%d/%d/%d", date / 10000, date / 100 % 100, date % 100);
}

}  // namespace

// Takes the screen size and origin once and binds both managers by reference, so the managers must
// outlive the album.
AlbumLayer::AlbumLayer()
    : visibleSize(eng::Director::getInstance()->getVisibleSize()),
      visibleOrigin(eng::Director::getInstance()->getVisibleOrigin()),
      audioManager(*AudioManager::getInstance()),
      dataManager(*DataManager::getInstance()) {}

AlbumLayer* AlbumLayer::create() {
    return eng::createObject<AlbumLayer>();
}

bool AlbumLayer::isOpen(const std::vector<Config::CharaData>& list, int mainChara, int boy) {
    // A boy with no record in the list counts as level 0, so a short or empty list cannot be read
    // out of range.
    auto levelOf = [&list](int i) {
        return i >= 0 && i < static_cast<int>(list.size()) ? list[i].friendly : 0;
    };
    // With levels 0, 3, 0 and boy 2 raised, all three are open: boy 0 through boy 1 after him, boy
    // 1 by his own level, boy 2 as the raised one. The modulo makes boy 0 the one after boy 2.
    return levelOf((boy + 1) % kBoys) >= kOpenLevel || boy == mainChara ||
           levelOf(boy) >= kOpenLevel;
}

bool AlbumLayer::init() {
    if (!initWithColor(eng::Color4B(250, 250, 240, 255)))
        return false;
    SmallLayer::swallowTouches(this);

    const float w = visibleSize.width;
    const float h = visibleSize.height;
    // The slide has to come before RemoveSelf in the sequence: the album leaves the tree only once
    // it is a full height below its place.
    eng::Sprite* bar = TitleBar::add(this, "相册", 42, [this] {
        runAction(eng::Sequence::create(
            {eng::MoveTo::create(0.2f, eng::Vec2(getPositionX(), -getContentSize().height)),
             eng::RemoveSelf::create()}));
    });
    // Without a title bar the column is centred on the screen instead.
    const float barX = bar ? bar->getPositionX() : w / 2;
    const float barHeight = SmallLayer::heightOf(bar);

    const std::vector<Config::CharaData> list = dataManager.getCharaList();
    contentLayer = eng::Layer::create();
    // The content is 640 taller than the album, which gives the scroll view something to scroll.
    // The rows are laid out downwards from contentHeight, so a longer list needs a larger extra
    // height.
    contentLayer->setContentSize(eng::Size(getContentSize().width, getContentSize().height + 640));
    contentLayer->setPosition(0, 0);
    const float contentHeight = contentLayer->getContentSize().height;

    eng::Sprite* boysHeading = eng::Sprite::create("img/title_vandrel.png");
    const float boysHeadingHeight = boysHeading->getContentSize().height;
    // Sprites are placed by their centre, hence the half height; the heading's top ends up 10
    // below the title bar.
    boysHeading->setPosition(barX, contentHeight - barHeight - boysHeadingHeight / 2 - 10);
    contentLayer->addChild(boysHeading);
    const float iconsBottom = showBoyRows(boysHeading, list);

    eng::Sprite* storyHeading = eng::Sprite::create("img/title_story.png");
    storyHeading->setPosition(barX, iconsBottom - storyHeading->getContentSize().height / 2 - 10);
    contentLayer->addChild(storyHeading);
    showStoryRows(storyHeading);

    eng::ScrollView* scroll = eng::ScrollView::create();
    scroll->setContentSize(eng::Size(getContentSize().width, h - 100));
    // The inner container has to match contentLayer: a smaller one would keep part of the column
    // out of reach.
    scroll->setInnerContainerSize(contentLayer->getContentSize());
    scroll->setBounceEnabled(true);
    // Anchored at its top centre and placed at h, the view hangs from the top edge and spans the
    // heights from 100 to h.
    scroll->setAnchorPoint(eng::Vec2(0.5f, 1.f));
    scroll->setPosition(barX + visibleOrigin.x, h);
    scroll->addChild(contentLayer);
    addChild(scroll, kTagAlbumScroll, kTagAlbumScroll);
    return true;
}

// iconY is the top edge of the current row and moves down by the icon height plus 10. For a
// heading that ends at 900 and icons 150 high, the rows start at 890, 730 and 570, and the result
// is 420.
float AlbumLayer::showBoyRows(const eng::Node* heading,
                              const std::vector<Config::CharaData>& list) {
    const float w = visibleSize.width;
    const int mainChara = dataManager.getMainChara();
    const eng::Size headingSize = heading->getContentSize();
    const float iconX = heading->getPositionX() - headingSize.width / 2;
    float iconY = heading->getPositionY() - headingSize.height / 2 - 10;

    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    // Both limits are needed: kBoys guards kBoyColors and the list size guards the records.
    for (int i = 0; i < kBoys && i < static_cast<int>(list.size()); ++i) {
        const bool open = isOpen(list, mainChara, i);
        const Config::CharaData& record = list[i];

        // Picture numbers start at 1 while boys count from 0, so boy 0 uses boy_icon01. The
        // callback captures i by value, because the loop variable is gone by the time of a tap.
        eng::MenuItemSprite* icon =
            lockableButton(eng::format("img/boy_icon%02d.png", i + 1), open,
                           [this, i](eng::MenuItem* sender) { showDetail(sender, i); });
        const float iconHeight = SmallLayer::heightOf(icon);
        const float iconWidth = icon ? icon->getContentSize().width : 0.f;
        addBand(contentLayer, w, iconHeight, iconY - iconHeight / 2);
        if (icon) {
            // Anchored top left, so the position is the icon's upper left corner, level with the
            // top of the band.
            icon->setAnchorPoint(eng::Vec2(0.f, 1.f));
            icon->setPosition(iconX, iconY);
            menu->addChild(icon);
        }

        const eng::Vec2 nameAt(iconX + iconWidth + 10, iconY - 15);
        eng::Label* name = GameLabel::create(record.name, 36, kBoyColors[i], eng::Vec2(0.f, 1.f));
        const eng::Size nameSize = name ? name->getContentSize() : eng::Size();
        if (name) {
            name->setPosition(nameAt);
            contentLayer->addChild(name);
        }
        // Level 3 gives three heart01 pictures and then two heart02. A level above 5 still shows
        // five hearts.
        for (int k = 0; k < kHearts; ++k) {
            eng::Sprite* heart =
                eng::Sprite::create(k < record.friendly ? "img/heart01.png" : "img/heart02.png");
            if (!heart)
                continue;
            const float heartWidth = heart->getContentSize().width;
            // The centres are a heart width plus 5 apart. A name starting at 200 and 100 wide,
            // with hearts 20 wide, puts them at 320, 345, 370 and so on.
            heart->setPosition(
                nameAt.x + nameSize.width + 10 + heartWidth / 2 + (heartWidth + 5) * k,
                nameAt.y - nameSize.height / 2);
            contentLayer->addChild(heart);
        }

        eng::MenuItemSprite* raise = nullptr;
        // The boy already raised gets a button that cannot be pressed, so he is not offered to
        // himself.
        if (i == mainChara) {
            raise = SmallLayer::createDisabledButton("img/b_glow01.png");
        } else {
            raise = lockableButton("img/b_glow02.png", open,
                                   [this, i](eng::MenuItem*) { showCharaChangeWindow(i); });
        }
        const eng::Vec2 raiseAt(nameAt.x, nameAt.y - nameSize.height - 10);
        // A missing raise button counts as width 0, and the memories button moves left into its
        // place.
        const float raiseWidth = raise ? raise->getContentSize().width : 0.f;
        if (raise) {
            raise->setAnchorPoint(eng::Vec2(0.f, 1.f));
            raise->setPosition(raiseAt);
            menu->addChild(raise);
        }
        if (eng::MenuItemSprite* memories =
                lockableButton("img/b_memories.png", open,
                               [this, i](eng::MenuItem*) { showCharaStoryWindow(i); })) {
            memories->setAnchorPoint(eng::Vec2(0.f, 1.f));
            memories->setPosition(raiseAt.x + raiseWidth + 20, raiseAt.y);
            menu->addChild(memories);
        }
        iconY -= iconHeight + 10;
    }
    // One menu holds the buttons of all rows; it joins the layer after the bands, names and
    // hearts.
    contentLayer->addChild(menu);
    // Takes back the gap added after the last row. With no rows this is the heading's bottom edge.
    return iconY + 10;
}

void AlbumLayer::showStoryRows(const eng::Node* heading) {
    const float w = visibleSize.width;
    const eng::Size headingSize = heading->getContentSize();
    const float x = heading->getPositionX() - headingSize.width / 2;
    const float top = heading->getPositionY() - headingSize.height / 2 - 30;
    for (int l = 0; l < kStories; ++l) {
        const int date = dataManager.getStory(l);
        // A local copy that the callback captures by value, since it must still exist when the
        // title is tapped.
        const std::string file = DataManager::getStoryFile(l);
        eng::MenuItemLabel* item =
            storyItem(DataManager::getStoryTitle(l), date != 0, [this, file](eng::MenuItem*) {
                audioManager.playSound(AudioManager::kOpenSound);
                playStory(this, file, -1, "");
            });
        // A row whose title fails is left out with its date, but keeps its space, because the
        // position depends on l alone.
        if (!item)
            continue;
        const float y = addStoryRow(contentLayer, w, item, x, top, l);
        if (eng::Label* day =
                GameLabel::create(dateText(date), 30, COLOR_TEXT, eng::Vec2(1.f, 0.f))) {
            // Anchored bottom right, so dates of different lengths end on the same line, 30 from
            // the right edge.
            day->setPosition(w - 30, y);
            contentLayer->addChild(day);
        }
    }
}

void AlbumLayer::playStory(eng::Node* host, const std::string& file, int defaultChara,
                           const std::string& bgm) {
    ScenarioLayer* player = ScenarioLayer::create();
    if (!player)
        return;
    // Cancels the visible origin inside the host: an origin of (20, 0) puts the player at (-20,
    // 0).
    player->setPosition(-visibleOrigin.x, -visibleOrigin.y);
    host->addChild(player, Config::kTagScenarioLayer, Config::kTagScenarioLayer);
    // The scenario has to be set before showScenario starts it below.
    player->setScenario(file, defaultChara, false);
    if (!bgm.empty())
        audioManager.playBgm(bgm);
    player->showScenario();
}

void AlbumLayer::showDetail(eng::MenuItem*, int boy) {
    audioManager.playSound(AudioManager::kOpenSound);
    AlbumDetailLayer* page = AlbumDetailLayer::create(boy);
    if (!page)
        return;
    // The page starts one full height above its place, then the action brings it down to (0, 0).
    page->setPosition(0, page->getContentSize().height);
    addChild(page, kTagAlbumDetail, kTagAlbumDetail);
    page->runAction(eng::MoveTo::create(0.2f, eng::Vec2(0, 0)));
}

void AlbumLayer::showCharaChangeWindow(int boy) {
    audioManager.playSound(AudioManager::kOpenSound);
    const Config::CharaData record = dataManager.getCharaData(boy);

    SmallLayer* popup = SmallLayer::addTo(this, Config::kTagSmallLayer, eng::Vec2(0, 0));
    if (!popup)
        return;
    const SmallLayer::BoyQuestion window =
        SmallLayer::addBoyQuestion(popup, boy, "核人", "「" + record.name + "」要培养他吗？");

    eng::MenuItemSprite* yes = SmallLayer::createButton("img/b_yes.png", AudioManager::kEnterSound,
                                                        [this, boy](eng::MenuItem*) {
                                                            // The toy count is cleared first, so that the save
                                                            // mainChange makes for a boy raised before already
                                                            // includes it.
                                                            dataManager.setToyNum(0);
                                                            mainChange(boy);
                                                        });
    eng::MenuItemSprite* no = SmallLayer::createButton(
        "img/b_no.png", AudioManager::kCloseSound,
        [this](eng::MenuItem*) { removeChildByTag(Config::kTagSmallLayer); });
    SmallLayer::placeBoyAnswers(window, yes, no);
    SmallLayer::addButtonMenu(popup, {yes, no});
}

void AlbumLayer::mainChange(int boy) {
    audioManager.playSound(AudioManager::kOpenSound);
    dataManager.setMainChara(boy);
    Config::CharaData record = dataManager.getCharaData(boy);
    // A count above 0 marks a boy raised before. The data is saved before the reload is requested,
    // so the reload comes after the new choice is stored.
    if (record.getItemNum > 0) {
        dataManager.save();
        dataManager.setReloadFlg(true);
        return;
    }
    // Going from 0 to 1 unlocks item00 in showCharaStoryWindow and sends the next call for this
    // boy down the branch above. record is a local copy, so it has to be handed back with
    // charaDataUpdate.
    record.getItemNum += 1;
    dataManager.charaDataUpdate(record);
    SmallLayer* popup = SmallLayer::addTo(this, Config::kTagSmallLayerSub, eng::Vec2(0, 0));
    if (!popup)
        return;
    // The name is set before the story starts, as it tells the player which kind of host it runs
    // on.
    popup->setName(ScenarioLayer::kHostAlbumSmall);
    playStory(popup, eng::format("scenario/%d/item00.plist", boy), boy, kGiftBgm);
}

void AlbumLayer::showCharaStoryWindow(int boy) {
    audioManager.playSound(AudioManager::kOpenSound);
    const Config::CharaData record = dataManager.getCharaData(boy);

    // An opaque layer the size of the screen hides the album behind it. The title bar, the rows
    // and the player are held by the popup inside it, so removing this one tag closes everything.
    eng::LayerColor* window = eng::LayerColor::create(eng::Color4B(250, 250, 240, 255),
                                                      visibleSize.width, visibleSize.height);
    window->setPosition(0, 0);
    addChild(window, kTagStoryWindow, kTagStoryWindow);
    SmallLayer* popup = SmallLayer::create();
    popup->setPosition(0, 0);
    // The popup is fully transparent, so the window's own colour serves as the background.
    popup->setOpacity(0);
    window->addChild(popup, Config::kTagSmallLayer, Config::kTagSmallLayer);

    eng::Sprite* bar = TitleBar::add(popup, record.name + "在...的时候", 38,
                                     [this] { removeChildByTag(kTagStoryWindow); });
    const float barX = bar ? bar->getPositionX() : visibleSize.width / 2;
    const float barHeight = SmallLayer::heightOf(bar);

    eng::Sprite* heading = eng::Sprite::create("img/title_story.png");
    const eng::Size headingSize = heading->getContentSize();
    heading->setPosition(barX,
                         window->getContentSize().height - barHeight - headingSize.height / 2 - 10);
    window->addChild(heading);

    const float x = heading->getPositionX() - headingSize.width / 2;
    const float top = heading->getPositionY() - headingSize.height / 2 - 30;
    for (int k = 0; k < kGiftStories; ++k) {
        // The same numbering as the first gift story in mainChange: k 0 is item00, k 8 is item08.
        const std::string file = eng::format("scenario/%d/item%02d.plist", boy, k);
        eng::MenuItemLabel* item =
            storyItem(DataManager::getItemPresentTitle(k), record.getItemNum >= k + 1,
                      [this, popup, file, boy](eng::MenuItem*) {
                          audioManager.playSound(AudioManager::kOpenSound);
                          playStory(popup, file, boy, kGiftBgm);
                      });
        if (item)
            addStoryRow(popup, visibleSize.width, item, x, top, k);
    }
}
