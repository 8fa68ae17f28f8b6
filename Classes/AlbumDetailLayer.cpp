/*
 * Builds a boy's profile page and reacts to its three controls: back, card switch and costume
 * buttons. init loads the boy's record into charaData, lets CharaProfile build the portrait and
 * card, then adds the hidden stats card and the buttons to the same content layer. The stats card
 * takes its place from the profile card, so it can be built only after it. Later handlers find
 * their nodes by tag or name in contentLayer, and onCostume keeps charaData, the picture and the
 * stored record in step.
 */
#include "AlbumDetailLayer.h"

#include <string>

#include "AudioManager.h"
#include "CharaProfile.h"
#include "DataManager.h"
#include "GameLabel.h"
#include "SmallLayer.h"
#include "TitleBar.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/StringFormat.h"

namespace {

constexpr int kTopStatLevel = 20;
constexpr float kStatLineSize = 27;

// One gauge of the stats card: caption, its colour, the fill picture.
struct Gauge {
    const char* caption;
    eng::Color3B color;
    const char* fill;
};
constexpr Gauge kFriendlyGauge{"亲密度", COLOR_FRIENDLY, "img/gauge_mini01_max.png"};
// The order must match the stats array in showStatsCard, which pairs the two by index.
constexpr Gauge kStatGauges[] = {{"心灵", COLOR_SING, "img/gauge_mini02_max.png"},
                                 {"节奏", COLOR_DANCE, "img/gauge_mini03_max.png"},
                                 {"身体", COLOR_STADY, "img/gauge_mini04_max.png"}};

// The label hangs from its top left corner, so the position given is where the text starts, and
// rows can be stacked downward from it.
eng::Label* addLabel(eng::Node* parent, const std::string& text, const eng::Color3B& color,
                     const eng::Vec2& at) {
    eng::Label* label = GameLabel::create(text, kStatLineSize, color, eng::anchor::TopLeft);
    if (!label)
        return nullptr;
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

// The gauge base under `caption`, with its fill at `percent`; answers the base.
eng::Sprite* addGauge(eng::Node* card, const eng::Label* caption, const eng::Vec2& captionAt,
                      const char* fill, float percent) {
    eng::Sprite* base = eng::Sprite::create("img/gauge_min_zero.png");
    if (!base)
        return nullptr;
    const eng::Size size = base->getContentSize();
    // Lines up the gauge's left edge with the caption's and leaves a gap of 5 below the text. For
    // a base 200 by 20 under a caption 27 high at (30, 300), the centre is (130, 300 - 27 - 10 -
    // 5) = (130, 258).
    base->setPosition(captionAt.x + size.width / 2,
                      captionAt.y - SmallLayer::heightOf(caption) - size.height / 2 - 5);
    card->addChild(base);
    if (eng::ProgressTimer* timer = eng::ProgressTimer::create(eng::Sprite::create(fill))) {
        timer->setType(eng::ProgressTimer::Type::BAR);
        timer->setMidpoint(eng::Vec2(0, 0));
        timer->setBarChangeRate(eng::Vec2(1, 0));
        timer->setPercentage(percent);
        timer->setPosition(base->getPosition());
        card->addChild(timer);
    }
    // The base is returned even when its fill could not be made, because the next row is placed
    // from it.
    return base;
}

}  // namespace

// The two manager references have to be bound here. charaData gets only a starting value, which
// init replaces with the record of the boy asked for.
AlbumDetailLayer::AlbumDetailLayer()
    : visibleSize(eng::Director::getInstance()->getVisibleSize()),
      visibleOrigin(eng::Director::getInstance()->getVisibleOrigin()),
      audioManager(*AudioManager::getInstance()),
      dataManager(*DataManager::getInstance()),
      charaData(DataManager::getInstance()->getCharaData()) {}

AlbumDetailLayer* AlbumDetailLayer::create(int boy) {
    return eng::createObject<AlbumDetailLayer>(boy);
}

bool AlbumDetailLayer::init(int boy) {
    if (!initWithColor(eng::Color4B(250, 250, 240, 255)))
        return false;
    SmallLayer::swallowTouches(this);

    const float w = visibleSize.width;
    const float h = visibleSize.height;
    charaData = dataManager.getCharaData(boy);
    charaNum = boy;

    if (eng::Sprite* background =
            eng::Sprite::create(eng::format("img/profile_back%02d.png", boy + 1))) {
        background->setPosition(w / 2, h / 2);
        addChild(background);
    }
    const float barHeight =
        SmallLayer::heightOf(TitleBar::add(this, "弟弟", 42, [this] { onReturn(); }));

    const CharaProfile::Nodes profile =
        CharaProfile::build(this, boy, charaData.nowCostume, barHeight, "兴趣: ");
    contentLayer = profile.content;
    portraitPosition = profile.portraitPosition;
    const eng::Sprite* card = profile.card;
    // Everything below is placed around the card. Without it the page still opens, with the title
    // bar but without the switch, the stats and the costume buttons.
    if (!card)
        return true;
    showStatsCard(card);

    const eng::Size cardSize = card->getContentSize();
    const eng::Vec2 cardAt = card->getPosition();
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    contentLayer->addChild(menu, kTagCostumeMenu, kTagCostumeMenu);
    if (eng::MenuItemSprite* flip = SmallLayer::createButton(
            "img/b_switch.png", AudioManager::kOpenSound, [this](eng::MenuItem*) { onSwitch(); })) {
        flip->setAnchorPoint(eng::Vec2(1.f, 0.5f));
        flip->setPosition(cardAt.x + cardSize.width / 2, cardAt.y + cardSize.height / 2);
        menu->addChild(flip);
    }

    // A costume worn outside 0 to 3 puts the frame on costume 0.
    const bool wearsKnown =
        charaData.nowCostume >= 0 && charaData.nowCostume < CharaProfile::kCostumes;
    const int framed = wearsKnown ? charaData.nowCostume : 0;
    for (int k = 0; k < CharaProfile::kCostumes; ++k) {
        eng::MenuItemSprite* button = nullptr;
        // The record's getCostume is the highest unlocked number, not a count: with 1, costumes 0
        // and 1 get working buttons, while 2 and 3 show the disabled placeholder.
        if (k <= charaData.getCostume) {
            button = SmallLayer::createButton(
                eng::format("img/costume%02d_%d.png", boy + 1, k), AudioManager::kOpenSound,
                [this, k](eng::MenuItem* sender) { onCostume(sender, k); });
        } else {
            button = SmallLayer::createDisabledButton("img/item02.png");
        }
        if (!button)
            continue;
        const eng::Size p = button->getContentSize();
        // k % 2 is the column and k / 2 the row, counted from the card's lower left corner:
        // costume 1 is top right, costume 2 bottom left. Neighbours are 10 apart, and the first
        // row starts 10 below the card.
        button->setPosition(
            cardAt.x - cardSize.width / 2 + p.width / 2 + 5 + (p.width + 10) * (k % 2),
            cardAt.y - cardSize.height / 2 - p.height / 2 - 10 - (p.height + 10) * (k / 2));
        menu->addChild(button);
        if (k == framed) {
            if (eng::Sprite* frame = eng::Sprite::create("img/item_frame.png")) {
                frame->setName("select");
                frame->setPosition(button->getPosition());
                contentLayer->addChild(frame, kTagCostumeFrame, kTagCostumeFrame);
            }
        }
    }
    return true;
}

void AlbumDetailLayer::showStatsCard(const eng::Node* profileCard) {
    eng::Layer* layer = eng::Layer::create();
    layer->setPosition(0, 0);
    layer->setVisible(false);
    // Added before the card picture is loaded, so onSwitch finds this layer even if the picture is
    // missing.
    contentLayer->addChild(layer, kTagStatsCard, kTagStatsCard);
    eng::Sprite* card = eng::Sprite::create("img/profile_base.png");
    if (!card)
        return;
    card->setPosition(profileCard->getPosition());
    layer->addChild(card);
    const float cardHeight = card->getContentSize().height;

    const eng::Vec2 friendlyAt(30, cardHeight - 38);
    eng::Label* friendly = addLabel(card, kFriendlyGauge.caption, kFriendlyGauge.color, friendlyAt);
    // One column for all four level texts, set by the width of the friendship caption. Without
    // that label the width counts as 0.
    const float levelX = friendlyAt.x + (friendly ? friendly->getContentSize().width : 0.f) + 30;
    addLabel(card, eng::format("Lv.%d", charaData.friendly), COLOR_TEXT,
             eng::Vec2(levelX, friendlyAt.y));
    const eng::Sprite* base =
        addGauge(card, friendly, friendlyAt, kFriendlyGauge.fill, friendlyPercent(charaData));

    const int stats[] = {charaData.sing, charaData.dance, charaData.stady};
    for (int i = 0; i < 3; ++i) {
        // The first stat hangs from the friendship gauge's middle, the others from the bottom
        // of the gauge before.
        const float baseHeight = SmallLayer::heightOf(base);
        const float baseY = base ? base->getPositionY() : 0.f;
        // Each row is placed from the gauge above it. The -20 and statOffset (15) leave a net 5
        // downward: with gauges 30 high, the first caption starts 15 + 5 = 20 below the position
        // of the friendship gauge, the later ones 30 + 5 = 35 below the gauge before.
        const eng::Vec2 at(30, baseY - (i == 0 ? baseHeight / 2 : baseHeight) - 20 + statOffset);
        eng::Label* caption = addLabel(card, kStatGauges[i].caption, kStatGauges[i].color, at);
        addLabel(card, eng::format("Lv.%d", statLevel(stats[i])), COLOR_TEXT,
                 eng::Vec2(levelX, at.y));
        // base now becomes the gauge that the next round measures from.
        base = addGauge(card, caption, at, kStatGauges[i].fill, statPercent(stats[i]));
    }
}

float AlbumDetailLayer::friendlyPercent(const Config::CharaData& data) {
    const int threshold = DataManager::getFriendlyPerPt(data.friendly);
    // Guards the division below; a level without a positive threshold shows an empty gauge.
    if (threshold <= 0)
        return 0.f;
    // Both sides become floats first, as an integer division would drop the fraction: 30 points of
    // 120 give 25. The result is not limited, so points above the threshold give more than 100.
    return static_cast<float>(data.friendlyPer) / static_cast<float>(threshold) * 100.f;
}

int AlbumDetailLayer::statLevel(int points) {
    const int lv = DataManager::getActionLv(points);
    // Limits the level to 1 to 20, which also keeps the indexes that statPercent looks up between
    // 0 and 19.
    return lv < 1 ? 1 : (lv > kTopStatLevel ? kTopStatLevel : lv);
}

float AlbumDetailLayer::statPercent(int points) {
    if (points < 0)
        return 0.f;
    const int lv = statLevel(points);
    // Level 20 has no next level to fill toward, so the gauge is full and no threshold is looked
    // up.
    if (lv >= kTopStatLevel)
        return 100.f;
    // The gauge shows progress between the level's two thresholds, not the total. If they were 100
    // and 300, 150 points would give 50 / 200 = 25 percent.
    const int lower = DataManager::getActionLvPt(lv - 1);
    const int upper = DataManager::getActionLvPt(lv);
    // An empty or reversed span counts as full, which also avoids dividing by zero.
    if (upper <= lower)
        return 100.f;
    return static_cast<float>(points - lower) / static_cast<float>(upper - lower) * 100.f;
}

void AlbumDetailLayer::onReturn() {
    // Slides the page down by its own height and removes it only when the move has ended, so the
    // page is still there for the 0.2 s of the slide.
    runAction(eng::Sequence::create(
        {eng::MoveTo::create(0.2f, eng::Vec2(getPositionX(), -getContentSize().height)),
         eng::RemoveSelf::create()}));
}

void AlbumDetailLayer::onSwitch() {
    eng::Node* profileCard = contentLayer->getChildByTag(Config::kTagProfileCard);
    eng::Node* statsCard = contentLayer->getChildByTag(kTagStatsCard);
    if (!profileCard || !statsCard)
        return;
    // The profile card's visibility is the only record of which side is up. Setting both cards
    // from it keeps exactly one of them showing.
    const bool showStats = profileCard->isVisible();
    profileCard->setVisible(!showStats);
    statsCard->setVisible(showStats);
}

void AlbumDetailLayer::onCostume(eng::MenuItem* button, int costume) {
    // Pressing the costume already worn stores nothing. If the record holds a number outside 0 to
    // 3, the frame stands on costume 0, yet pressing that button still counts as a change and
    // stores 0.
    if (costume == charaData.nowCostume)
        return;
    if (eng::Node* frame = contentLayer->getChildByName("select"))
        frame->setPosition(button->getPosition());
    // The page's copy is changed first: it is the record stored below, and the one the next press
    // is compared with.
    charaData.nowCostume = costume;
    // Null when no portrait could be made for the costume worn so far; the second branch then
    // tries to create one.
    auto* portrait = dynamic_cast<eng::Sprite*>(contentLayer->getChildByName("charaSprite"));
    if (portrait) {
        portrait->setTexture(CharaProfile::portraitFile(charaNum, costume));
    } else if ((portrait = CharaProfile::createPortrait(charaNum, costume))) {
        // The costume worn before had no portrait; the new one stays under the name plate.
        portrait->setPosition(portraitPosition);
        contentLayer->addChild(portrait, -1);
    }
    // Runs whether or not a portrait could be shown, so a missing picture does not lose the
    // choice.
    dataManager.charaCostumeUpdate(charaData, charaNum);
}
