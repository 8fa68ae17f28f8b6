/*
 * Runs a lesson from choice to hand-over: a status screen with a row of four buttons, then pages
 * stepped through by taps. Both live in baseLayer, which actionStart throws away and builds anew
 * once a lesson starts. selectKind carries the choice from the row into the run. There showLesson
 * raises lessonStep and builds the page for that step, so a page picks its successor by changing
 * lessonStep. An outing plays the dialogue queued in outingPages before the results.
 * charaDataBefore keeps the record from before the lesson, and the result pages show how charaData
 * differs from it.
 */
#include "LessonLayer.h"

#include "GameLabel.h"
#include "LabelRPG.h"
#include "MainCharaSprite.h"
#include "ScenarioLayer.h"
#include "SmallLayer.h"
#include "TalkWindow.h"
#include "engine/Action.h"
#include "engine/Animation.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Saturate.h"
#include "engine/StringFormat.h"

namespace {

using eng::format;

constexpr int kTutorialLast = 34;        // states up to this one belong to the tutorial
constexpr const char* kRecord = "记录";  // the speaker of the run's own pages
// Node name of the speaker label in an outing, by which a later question finds and removes the one
// before it.
constexpr const char* kOutingSpeaker = "speaker";
constexpr float kTapDelay = 0.2f;
// Also the mark of the selected button: selectAction takes a button standing at this height as
// already chosen.
constexpr float kButtonRaise = 50;

// A label whose top-left corner stands at `at`.
eng::Label* addTopLeftLabel(eng::Node* parent, const std::string& text, float size,
                            const eng::Color3B& colour, const eng::Vec2& at) {
    eng::Label* label = GameLabel::create(text, size, colour, eng::anchor::TopLeft);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

eng::Sprite* addSprite(eng::Node* parent, const std::string& file, const eng::Vec2& at) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    sprite->setPosition(at);
    parent->addChild(sprite);
    return sprite;
}

// A gauge bar filling from the left, over the gauge base at `at`.
eng::ProgressTimer* addBar(eng::Node* parent, const std::string& file, const eng::Vec2& at,
                           float percentage) {
    eng::ProgressTimer* bar = eng::ProgressTimer::create(eng::Sprite::create(file));
    bar->setType(eng::ProgressTimer::Type::BAR);
    // Midpoint x 0 holds the left edge still, and the change rate (1, 0) lets only the width
    // follow the percentage; the bar keeps its full height.
    bar->setMidpoint(eng::Vec2(0, 0));
    bar->setBarChangeRate(eng::Vec2(1, 0));
    bar->setPosition(at);
    bar->setPercentage(percentage);
    parent->addChild(bar);
    return bar;
}

// Jumps in place forever: one jump of height 10 a second.
eng::Action* jumpInPlace(const eng::Vec2& at) {
    // JumpTo lands at an absolute point, so `at` has to be the node's own position; with another
    // one the node would travel there instead of bouncing.
    return eng::RepeatForever::create(eng::JumpTo::create(1.f, at, 10, 1));
}

// A save file can hold any number: sums saturate at the 32-bit range instead of overflowing.
int difference(int after, int before) {
    // Widened before subtracting: 2000000000 - (-2000000000) is 4000000000, which no int holds,
    // and comes back as the largest int.
    return eng::saturateInt(static_cast<long long>(after) - before);
}

void add(int& field, int amount) {
    field = eng::saturatingAdd(field, amount);
}

// How far `value` has come through stat level `lv`, in percent.
float levelPercent(int value, int lv) {
    // A level runs from the points of lv - 1 to those of lv. With bounds 100 and 300 a value of
    // 150 gives 25. Nothing is clamped here: 400 gives 150, which is how a gain that passes the
    // level's end comes out.
    const int lower = DataManager::getActionLvPt(lv - 1);
    const int upper = DataManager::getActionLvPt(lv);
    // Levels with no width, where both bounds are equal, count as full; this also keeps the
    // division below from dividing by zero.
    if (upper <= lower)
        return 100.f;
    return static_cast<float>((static_cast<double>(value) - lower) / (upper - lower) * 100);
}

// Characters of a UTF-8 text counted as UTF-16 units, as the label indexes its letters.
int utf16Length(const std::string& text) {
    // Characters of four bytes lie beyond the 16-bit range and take two units. A Latin letter, a
    // Chinese character and an emoji are 1 + 3 + 4 bytes and count 1 + 1 + 2 = 4. A last character
    // cut short still counts, as the step past the end just stops the loop.
    int n = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t step = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        n += step == 4 ? 2 : 1;
        i += step;
    }
    return n;
}

// A title bar at the top of the screen holding `title`.
void addTitleBar(eng::Node* parent, const std::string& title, const eng::Size& visible, int tag) {
    eng::Sprite* bar = eng::Sprite::create("img/title_base01.png");
    const eng::Size size = bar->getContentSize();
    bar->setPosition(visible.width / 2, visible.height - size.height / 2);
    // The tag serves as the z-order too, as in most addChild calls here that pass both, so
    // changing a tag's value also changes what is drawn over what.
    parent->addChild(bar, tag, tag);
    eng::Label* label = GameLabel::create(title, 42, eng::Color3B::WHITE);
    label->setPosition(size.width / 2, size.height / 2);
    bar->addChild(label);
}

struct LessonButtonPictures {
    const char* normal;
    const char* selected;
};
// Same order as the button row: sing, dance, dash, outing. showActionMenu and selectAction index
// it by a button's place in that row.
const LessonButtonPictures kButtonPictures[] = {
    {"img/b_lesson01.png", "img/b_lesson01_on.png"},
    {"img/b_lesson02.png", "img/b_lesson02_on.png"},
    {"img/b_lesson03.png", "img/b_lesson03_on.png"},
    {"img/b_lesson04.png", "img/b_lesson04_on.png"},
};

// One row each for sing, dance and dash. getLessonName draws a column with % 5, so the number of
// names per row and that divisor have to change together.
const char* const kLessonNames[3][5] = {
    {"练习了欢快的歌！", "练习了温柔的歌！", "练习了活力的歌！", "练习了安静的歌！",
     "进行了声乐训练！"},
    {"练习了流行的舞蹈！", "练习了可爱的舞蹈！", "练习了酷酷的舞蹈！", "练习了摇滚的舞蹈！",
     "练习了即兴表演！"},
    {"在后院奔跑！", "在家附近奔跑！", "一边玩追赶游戏一边奔跑！", "一边玩一二三木头人一边奔跑！",
     "一边玩捉迷藏一边奔跑！"},
};

}  // namespace

// Indexed by the number drawn in showOutingStart, which also picks the scenario file, so title and
// dialogue have to keep the same order.
const std::string LessonLayer::SCENARIO_TITLE[10] = {
    "捉迷藏",   "玩足球吧", "乘电车玩儿", "肥皂泡",   "用蜡笔玩儿",
    "玩棒球吧", "在书上玩", "拿乐器玩儿", "玩游戏吧", "当礼物玩耍",
};

// --- Creation ------------------------------------------------------------------------------------

LessonLayer* LessonLayer::create() {
    return eng::createObject<LessonLayer>();
}

// charaData is read through dataManager, and members are initialised in the order the class
// declares them, so dataManager has to be declared ahead of both records.
LessonLayer::LessonLayer()
    : visibleSize(eng::Director::getInstance()->getVisibleSize()),
      visibleOrigin(eng::Director::getInstance()->getVisibleOrigin()),
      audioManager(AudioManager::getInstance()),
      dataManager(DataManager::getInstance()),
      charaData(dataManager->getCharaData()),
      charaDataBefore(dataManager->getCharaData()) {}

LessonLayer::~LessonLayer() = default;

bool LessonLayer::init() {
    if (!initWithColor(eng::Color4B(200, 200, 200, 255)))
        return false;
    // Seeds the generator behind randC, from which the lesson's success, the outing's dialogue and
    // the answer's outcome are drawn. getLessonName draws through random32 instead.
    eng::Random::seedC(static_cast<unsigned>(eng::Clock::now()));
    audioManager->playBgm("bgm/03lesson.mp3");
    SmallLayer::swallowTouches(this);
    // Has to come before showLessonScreen, which hangs everything it builds on baseLayer.
    baseLayerCreate();
    showLessonScreen();
    return true;
}

// --- The status screen ---------------------------------------------------------------------------

void LessonLayer::baseLayerCreate() {
    // Holds all that is on show, so removing this one child clears a whole screen. It stands at
    // the visible origin, which toButtonLayer subtracts again from touch points.
    baseLayer = eng::Layer::create();
    baseLayer->setPosition(visibleOrigin);
    addChild(baseLayer, kTagLessonBase, kTagLessonBase);
}

// Lays the screen out from top to bottom, most positions being derived from the node placed
// before, so the order of the blocks matters. Bars and labels that depend on the chosen lesson are
// only created here; showActionPt gives them their values.
void LessonLayer::showLessonScreen() {
    const float W = visibleSize.width;
    const float H = visibleSize.height;
    const Config::LessonPt pt = dataManager->getLessonPt(static_cast<Config::kTag>(selectKind));

    addSprite(baseLayer, "img/scene_lesson.png", eng::Vec2(W / 2, H / 2));
    eng::Sprite* title = eng::Sprite::create("img/title_base01.png");
    const eng::Size titleSize = title->getContentSize();
    title->setPosition(W / 2, H - titleSize.height / 2);
    baseLayer->addChild(title);

    // Silent here: onReturn plays the close sound only once the tutorial lets the screen go.
    eng::MenuItemSprite* returnButton =
        SmallLayer::createButton("img/b_return.png", "", [this](eng::MenuItem*) { onReturn(); });
    returnButton->setPosition(
        titleSize.width - returnButton->getContentSize().width / 2 - 10 - visibleOrigin.x - 60,
        titleSize.height / 2);
    // Kept in a field so that onReturn can switch the button off while the screen slides away.
    returnMenu = eng::Menu::create({returnButton});
    returnMenu->setPosition(0, 0);
    title->addChild(returnMenu);
    eng::Label* heading = GameLabel::create("课程", 42, eng::Color3B::WHITE);
    heading->setPosition(titleSize.width / 2, returnButton->getPositionY());
    title->addChild(heading);

    eng::Sprite* panel = eng::Sprite::create("img/lesson_base01.png");
    const eng::Size panelSize = panel->getContentSize();
    panel->setPosition(W / 2,
                       title->getPositionY() - titleSize.height / 2 - panelSize.height / 2 - 70);
    baseLayer->addChild(panel);

    eng::Label* name = addTopLeftLabel(panel, charaData.name, 28, eng::Color3B::WHITE,
                                       eng::Vec2(40, panelSize.height - 15));
    eng::Label* powerCaption =
        addTopLeftLabel(panel, "体力", 28, COLOR_TEXT, eng::Vec2(220, name->getPositionY() + 5));
    const eng::Size powerCaptionSize = powerCaption->getContentSize();
    // Declared outside the loop because the mood face is placed to the right of the last icon. The
    // loop runs three times whatever the stamina, so the pointer is set by then.
    eng::Sprite* icon = nullptr;
    for (int i = 1; i <= 3; ++i) {
        // Icon i is full when at least i points are left: with 2 points, icons 1 and 2 are full
        // and 3 is empty.
        icon = eng::Sprite::create(dataManager->getLessonNum() < i ? "img/power_zero.png"
                                                                   : "img/power_max.png");
        const float w = icon->getContentSize().width;
        icon->setPosition(powerCaption->getPositionX() + powerCaptionSize.width + w / 2 + 10 +
                              (w + 10) * static_cast<float>(i - 1),
                          powerCaption->getPositionY() - powerCaptionSize.height / 2);
        panel->addChild(icon);
    }
    eng::Sprite* face = eng::Sprite::create(format("img/mental%02d.png", charaData.condition));
    face->setPosition(icon->getPositionX() + icon->getContentSize().width / 2 +
                          face->getContentSize().width / 2 + 10,
                      icon->getPositionY() + 12);
    panel->addChild(face);
    // Bounces from the start but stays hidden until selectAction finds the outing chosen.
    moodUpSprite = addSprite(
        panel, "img/mental_up.png",
        eng::Vec2(face->getPositionX() + face->getContentSize().width / 2, face->getPositionY()));
    moodUpSprite->setVisible(false);
    moodUpSprite->runAction(jumpInPlace(moodUpSprite->getPosition()));

    // Friendship: caption, level, gauge and balloon; the stat rows line up under it.
    eng::Label* friendlyCaption =
        addTopLeftLabel(panel, "亲密度", 28, COLOR_FRIENDLY,
                        eng::Vec2(name->getPositionX(), panelSize.height - 100 + captionOffset));
    // The width of the friendship caption sets the x of every level label on the panel, so the
    // levels stand in one column although the captions differ in length.
    const eng::Vec2 levelColumn(
        friendlyCaption->getPositionX() + friendlyCaption->getContentSize().width + 10, 0);
    addTopLeftLabel(panel, format("Lv.%d", charaData.friendly), 28, COLOR_TEXT,
                    eng::Vec2(levelColumn.x, friendlyCaption->getPositionY()));
    eng::Sprite* friendlyBase = eng::Sprite::create("img/gauge_min_zero.png");
    const eng::Size baseSize = friendlyBase->getContentSize();
    friendlyBase->setPosition(name->getPositionX() + baseSize.width / 2,
                              friendlyCaption->getPositionY() -
                                  friendlyCaption->getContentSize().height - baseSize.height / 2);
    panel->addChild(friendlyBase);
    // Added before the bar of the current value and therefore drawn beneath it, at the same place.
    // Only the part by which the preview is longer shows, as the gain to come.
    friendlyUpBar = addBar(panel, "img/gauge_mini01_up.png", friendlyBase->getPosition(), 0);
    friendlyUpBar->setName("friendlyUpBar");
    addBar(panel, "img/gauge_mini01_max.png", friendlyBase->getPosition(),
           ScenarioLayer::friendlyPercent(charaData.friendlyPer, charaData.friendly));
    eng::Sprite* friendlyBalloon = eng::Sprite::create("img/data_balloon.png");
    const eng::Size balloonSize = friendlyBalloon->getContentSize();
    friendlyBalloon->setPosition(
        friendlyBase->getPositionX() + baseSize.width / 2 - balloonSize.width / 2,
        friendlyBase->getPositionY() + baseSize.height / 2 + balloonSize.height / 2);
    friendlyBalloon->setName("friendlyBalloon");
    panel->addChild(friendlyBalloon);
    friendlyPlusLabel =
        GameLabel::create(format("+%d", getLessonFriendlyPerPt(selectKind)), 24, COLOR_PINK);
    friendlyPlusLabel->setPosition(balloonSize.width / 2, balloonSize.height / 2 + 5);
    friendlyBalloon->addChild(friendlyPlusLabel);

    // Describes one stat gauge, so that the three rows share a single piece of layout code.
    struct StatRow {
        const char* caption;
        const char* key;  // names the row's preview bar and balloon
        eng::Color3B colour;
        int picture;  // the number in "img/gauge_mini%02d_*.png"
        int stat;
        int gain;
        // Points at the layer's own field: the loop stores the nodes it creates there, and
        // showActionPt reads them from there later.
        eng::ProgressTimer** upBar;
        eng::Label** plusLabel;
    };
    const StatRow rows[] = {
        {"心灵", "sing", COLOR_SING, 2, charaData.sing, pt.sing, &singUpBar, &singPlusLabel},
        {"节奏", "dance", COLOR_DANCE, 3, charaData.dance, pt.dance, &danceUpBar, &dancePlusLabel},
        {"身体", "stady", COLOR_STADY, 4, charaData.stady, pt.stady, &stadyUpBar, &stadyPlusLabel},
    };
    // Each row hangs below the gauge of the row before it, starting from the friendship gauge. The
    // last line of the loop moves this on.
    const eng::Node* previousBase = friendlyBase;
    for (const StatRow& row : rows) {
        eng::Label* caption = addTopLeftLabel(
            panel, row.caption, 28, row.colour,
            eng::Vec2(name->getPositionX(), previousBase->getPositionY() -
                                                previousBase->getContentSize().height - 20 +
                                                static_cast<float>(captionOffset)));
        eng::Sprite* base = eng::Sprite::create("img/gauge_min_zero.png");
        base->setPosition(
            caption->getPositionX() + baseSize.width / 2,
            caption->getPositionY() - caption->getContentSize().height - baseSize.height / 2);
        panel->addChild(base);
        *row.upBar =
            addBar(panel, format("img/gauge_mini%02d_up.png", row.picture), base->getPosition(), 0);
        (*row.upBar)->setName(format("%sUpBar", row.key));
        // The record stores no level for these stats: it is worked out from the points each time,
        // unlike friendship, which keeps its level in charaData.friendly.
        const int lv = DataManager::getActionLv(row.stat);
        addBar(panel, format("img/gauge_mini%02d_max.png", row.picture), base->getPosition(),
               levelPercent(row.stat, lv));
        addTopLeftLabel(panel, format("Lv.%d", lv), 28, COLOR_TEXT,
                        eng::Vec2(levelColumn.x, caption->getPositionY()));
        eng::Sprite* balloon = addSprite(
            panel, "img/data_balloon.png",
            eng::Vec2(friendlyBalloon->getPositionX(),
                      base->getPositionY() + baseSize.height / 2 + balloonSize.height / 2));
        balloon->setName(format("%sBalloon", row.key));
        *row.plusLabel = GameLabel::create(format("+%d", row.gain), 24, COLOR_PINK);
        (*row.plusLabel)->setPosition(balloonSize.width / 2, balloonSize.height / 2 + 5);
        balloon->addChild(*row.plusLabel);
        previousBase = base;
    }

    MainCharaSprite* boy = MainCharaSprite::create(charaData.condition);
    // Creation can yield null; the screen then simply goes without the figure.
    if (boy) {
        boy->setCondition(charaData.condition);
        boy->charaFaceChangeCondition();
        boy->setAnchorPoint(eng::anchor::MiddleRight);
        boy->setPosition(panelSize.width + 5, panelSize.height / 3);
        panel->addChild(boy);
    }

    // Needs the preview bars and plus labels of all four gauges, so it can't move above the loop
    // that makes them.
    showActionPt();

    eng::Sprite* footer = eng::Sprite::create("img/base01.png");
    footer->setPosition(W / 2, footer->getContentSize().height / 2);
    baseLayer->addChild(footer);
    showActionMenu();
    eng::Sprite* hint = eng::Sprite::create();
    // The sprite has no picture: the rectangle alone gives it its size, a band as wide as the
    // screen and 50 high, which is then tinted and made see-through.
    hint->setTextureRect(eng::Rect(0, 0, W, 50));
    hint->setColor(eng::Color3B::GRAY);
    hint->setOpacity(100);
    hint->setPosition(W / 2, footer->getPositionY());
    baseLayer->addChild(hint, kTagStartHint, kTagStartHint);
    eng::Label* hintText = GameLabel::create("点击开始课程", 28, eng::Color3B::WHITE);
    hintText->setPosition(W / 2, 25);
    hint->addChild(hintText);
}

// Builds the row with sing drawn as the chosen button, so selectKind has to be kTagSing when this
// runs; otherwise the picture and the lesson started would differ.
void LessonLayer::showActionMenu() {
    singButton = eng::Sprite::create(kButtonPictures[0].selected);
    const eng::Size size = singButton->getContentSize();
    buttonLayer = eng::Layer::create();
    buttonLayer->setContentSize(eng::Size(4 * size.width, size.height));
    // Centres four buttons of equal width: on a screen 640 wide with buttons of 150, the row is
    // 600 wide and starts at 320 - 300 = 20.
    buttonLayer->setPosition(visibleSize.width / 2 - 2 * size.width, 200);
    baseLayer->addChild(buttonLayer);

    danceButton = eng::Sprite::create(kButtonPictures[1].normal);
    dashButton = eng::Sprite::create(kButtonPictures[2].normal);
    outingButton = eng::Sprite::create(kButtonPictures[3].normal);
    // Left to right in the order of kButtonPictures and of the tags counted up from kTagSing.
    eng::Sprite* const row[] = {singButton, danceButton, dashButton, outingButton};
    float x = 0;
    for (int i = 0; i < 4; ++i) {
        row[i]->setAnchorPoint(eng::anchor::BottomLeft);
        row[i]->setPosition(x, 0);
        // The button's tag is the lesson kind itself, and selectAction copies it into selectKind.
        // This relies on the tags for sing, dance, dash and outing being consecutive.
        buttonLayer->addChild(row[i], Config::kTagSing + i, Config::kTagSing + i);
        x += row[i]->getContentSize().width;
    }
    selectRect = singButton->getBoundingBox();
    singButton->setPositionY(kButtonRaise);

    arrow = eng::Sprite::create("img/lesson_arrow.png");
    arrow->setAnchorPoint(eng::anchor::MiddleTop);
    arrow->setPosition(singButton->getPositionX() + size.width / 2, singButton->getPositionY());
    buttonLayer->addChild(arrow, kTagArrow, kTagArrow);
    arrow->runAction(jumpInPlace(arrow->getPosition()));

    // Every touch is claimed, even one that starts beside the row: only then do its moves arrive,
    // and a finger may slide onto a button to choose it. Kept in a field so that onReturn can
    // disable it.
    rowListener = eng::EventListenerTouchOneByOne::create();
    rowListener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        onRowTouchBegan(toButtonLayer(touch->getLocation()));
        return true;
    };
    rowListener->onTouchMoved = [this](eng::Touch* touch, eng::Event*) {
        onRowTouchMoved(toButtonLayer(touch->getLocation()));
    };
    rowListener->onTouchEnded = [this](eng::Touch* touch, eng::Event*) {
        onRowTouchEnded(toButtonLayer(touch->getLocation()));
    };
    rowListener->onTouchCancelled = [this](eng::Touch*, eng::Event*) { onRowTouchCancelled(); };
    eng::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        rowListener, buttonLayer);
}

// Turns a touch point into the coordinates of the buttons by taking off the offsets of baseLayer
// and buttonLayer. With no origin offset and buttonLayer at (20, 200), a touch at (190, 230)
// becomes (170, 30). The lesson layer itself has to stand at (0, 0) for this to hold.
eng::Vec2 LessonLayer::toButtonLayer(const eng::Vec2& location) const {
    return location - visibleOrigin - buttonLayer->getPosition();
}

// Callers use the result without a null check, so selectKind and touchKind have to hold one of the
// four tags whenever a touch is handled.
eng::Sprite* LessonLayer::buttonOf(int kind) const {
    switch (kind) {
        case Config::kTagSing:
            return singButton;
        case Config::kTagDance:
            return danceButton;
        case Config::kTagDash:
            return dashButton;
        case Config::kTagOuting:
            return outingButton;
        default:
            return nullptr;
    }
}

// A touch on the chosen button arms a start; a touch elsewhere can only change the choice.
// Starting a lesson other than the chosen one thus takes two taps, one to select and one to start.
void LessonLayer::onRowTouchBegan(const eng::Vec2& point) {
    if (selectRect.containsPoint(point)) {
        // The grey look of a press is left out during the tutorial, where the press may be one
        // that starts nothing.
        if (dataManager->getTutorialState() > kTutorialLast)
            buttonOf(selectKind)->setColor(eng::Color3B::GRAY);
        touching = true;
        touchKind = selectKind;
    } else {
        selectAction(point);
        touching = false;
    }
}

// Leaving the rectangle disarms the press for good: coming back doesn't set `touching` again, so
// lifting the finger there starts nothing. From then on the choice follows the finger.
void LessonLayer::onRowTouchMoved(const eng::Vec2& point) {
    if (touching && !selectRect.containsPoint(point)) {
        buttonOf(selectKind)->setColor(eng::Color3B::WHITE);
        touching = false;
    }
    selectAction(point);
}

void LessonLayer::onRowTouchEnded(const eng::Vec2& point) {
    if (touching) {
        touching = false;
        // On a refusal there is no grey to clear: refusals only occur in tutorial states, and in
        // those the press was never tinted.
        if (tutorialAllowsStart()) {
            buttonOf(selectKind)->setColor(eng::Color3B::WHITE);
            actionStart();
            // A started lesson has removed the buttons along with the old baseLayer, so the code
            // below must not reach for them.
            return;
        }
    } else {
        buttonOf(touchKind)->setColor(eng::Color3B::WHITE);
        selectAction(point);
    }
    // Whatever the touch did, the rectangle that starts a lesson is the selected button's.
    selectRect = buttonOf(selectKind)->getBoundingBox();
}

void LessonLayer::onRowTouchCancelled() {
    // As a release outside every button: the press is dropped and nothing starts.
    buttonOf(touching ? selectKind : touchKind)->setColor(eng::Color3B::WHITE);
    touching = false;
    selectRect = buttonOf(selectKind)->getBoundingBox();
}

// In the tutorial just one lesson may start in each of three states: dash in 4, outing in 9, sing
// in 14. In the other states up to kTutorialLast none starts, and beyond it each may.
bool LessonLayer::tutorialAllowsStart() const {
    switch (dataManager->getTutorialState()) {
        case 4:
            return selectKind == Config::kTagDash;
        case 9:
            return selectKind == Config::kTagOuting;
        case 14:
            return selectKind == Config::kTagSing;
        default:
            return dataManager->getTutorialState() > kTutorialLast;
    }
}

// Makes the button under `point` the chosen one and refreshes whatever depends on the choice. A
// point outside all four leaves the choice as it is. The row still decides by selectRect whether a
// press starts a lesson, and that is updated only when the touch ends or is cancelled.
eng::Rect LessonLayer::selectAction(const eng::Vec2& point) {
    eng::Sprite* const row[] = {singButton, danceButton, dashButton, outingButton};
    for (int i = 0; i < 4; ++i) {
        eng::Sprite* button = row[i];
        if (!button->getBoundingBox().containsPoint(point))
            continue;
        // Moves call this again and again over the same button; without the check each one would
        // replay the sound and restart the arrow. Comparing floats exactly works because a
        // button's y is only ever set to 0 or kButtonRaise.
        if (button->getPositionY() != kButtonRaise) {
            // The running jump lands at the previous button's place and would pull the arrow back
            // there.
            arrow->stopAllActions();
            audioManager->playSound(AudioManager::kOpenSound);
            for (int j = 0; j < 4; ++j) {
                row[j]->setPositionY(j == i ? kButtonRaise : 0);
                row[j]->setTexture(j == i ? kButtonPictures[j].selected
                                          : kButtonPictures[j].normal);
            }
            moodUpSprite->setVisible(button->getTag() == Config::kTagOuting);
            arrow->setPositionX(button->getPositionX() + button->getContentSize().width / 2);
            arrow->runAction(eng::Sequence::create(
                {eng::DelayTime::create(1.f),
                 eng::RepeatForever::create(eng::JumpTo::create(
                     1.f, eng::Vec2(arrow->getPositionX(), button->getPositionY()), 10, 1))}));
            selectKind = button->getTag();
            // Has to follow the change of selectKind, from which the preview takes its gains.
            showActionPt();
        }
        return button->getBoundingBox();
    }
    return selectRect;
}

// Previews what the chosen lesson would add. The stat gains are the plain ones, before the success
// factor drawn in actionStart; the friendship gain is exact, as no such factor touches it.
void LessonLayer::showActionPt() {
    const Config::LessonPt pt = dataManager->getLessonPt(static_cast<Config::kTag>(selectKind));
    struct Preview {
        eng::Label* plusLabel;
        eng::ProgressTimer* upBar;
        int stat;
        int gain;
    };
    const Preview stats[] = {
        {singPlusLabel, singUpBar, charaData.sing, pt.sing},
        {dancePlusLabel, danceUpBar, charaData.dance, pt.dance},
        {stadyPlusLabel, stadyUpBar, charaData.stady, pt.stady},
    };
    for (const Preview& s : stats) {
        if (s.gain < 1) {
            // The label's parent is its balloon, so this hides both.
            s.plusLabel->getParent()->setVisible(false);
        } else {
            s.plusLabel->setString(format("+%d", s.gain));
            s.plusLabel->getParent()->setVisible(true);
        }
        // Measured against the level of the present value, not of the sum. With a level from 100
        // to 300, a stat of 290 and a gain of 20 give 105 percent, a full bar, and not the small
        // start of the next level. With a gain of 0 the preview equals the current bar and stays
        // hidden beneath it.
        s.upBar->setPercentage(
            levelPercent(eng::saturatingAdd(s.stat, s.gain), DataManager::getActionLv(s.stat)));
    }
    const int friendlyGain = getLessonFriendlyPerPt(selectKind);
    friendlyPlusLabel->setString(format("+%d", friendlyGain));
    friendlyPlusLabel->getParent()->setVisible(true);
    friendlyUpBar->setPercentage(ScenarioLayer::friendlyPercent(
        eng::saturatingAdd(charaData.friendlyPer, friendlyGain), charaData.friendly));
}

// An outing brings nearly twice the friendship of the other lessons. The fraction is cut off: from
// a base of 7 an outing gives 10 (10.5) and any other lesson 5 (5.6).
int LessonLayer::getLessonFriendlyPerPt(int kind) const {
    const float factor = kind == Config::kTagOuting ? 1.5f : 0.8f;
    return static_cast<int>(
        static_cast<float>(DataManager::getActionFriendlyPerPt(charaData.friendly)) * factor);
}

// Does nothing in the tutorial, which can't be left this way. Otherwise the layer slides down and
// out in 0.2 seconds and then removes itself.
void LessonLayer::onReturn() {
    if (dataManager->getTutorialState() <= kTutorialLast)
        return;
    // The screen is on its way out: neither the row nor the button may act again.
    returnMenu->setEnabled(false);
    rowListener->setEnabled(false);
    audioManager->playSound(AudioManager::kCloseSound);
    audioManager->playBgm(AudioManager::kMainBgm);
    dataManager->setLessonFlg(false);
    runAction(eng::Sequence::create(
        {eng::MoveTo::create(0.2f, eng::Vec2(getPositionX(), -getContentSize().height)),
         eng::RemoveSelf::create()}));
}

// --- Helpers -------------------------------------------------------------------------------------

void LessonLayer::strReplaceLesson(std::string& text, const std::string& from,
                                   const std::string& to) {
    MainCharaSprite::strReplaceTxt(text, from, to);
}

// --- The lesson run ------------------------------------------------------------------------------

void LessonLayer::actionStart() {
    // Goes from the status screen to the run. The order is fixed: spend the point, clear the
    // screen, remember the old record, draw the success, change and hand over the record, then
    // show the first page. The outcome is thus settled before the player sees any of it.
    audioManager->playSound(AudioManager::kEnterSound);
    // Spend first: without a point the status screen stays as it is and keeps working.
    if (!dataManager->useLessonNum()) {
        ENG_LOG_INFO("lesson: no stamina point left, the lesson does not start");
        return;
    }
    if (dataManager->getTutorialState() <= kTutorialLast && getParent()) {
        if (eng::Node* overlay = getParent()->getChildByTag(Config::kTagTutorialLayer))
            overlay->removeChildByTag(Config::kTagTutorialHand);
    }
    // Takes the whole status screen with it. The fields for its buttons, bars and labels must not
    // be used after this; showBeforeAfter puts new gauge nodes into some of them.
    removeChildByTag(kTagLessonBase);
    baseLayerCreate();

    // The result pages compare with this copy, so it has to be taken before the first change. It
    // also stays untouched when an outing's answer alters the mood later, which is why that change
    // shows up in the results.
    charaDataBefore = charaData;
    // Drawn ahead of the mood changes below, so the mood the lesson began with decides.
    successPer = getSuccessPer();
    const Config::LessonPt pt = dataManager->getLessonPt(static_cast<Config::kTag>(selectKind));
    // The float sum stays within about ±5e9, so truncating it to 64 bits is exact.
    auto grow = [this](int stat, int gain) {
        // The fraction is dropped after adding: a stat of 100 and a gain of 12 give 109 at factor
        // 0.8 (109.6) and 114 at 1.2 (114.4).
        return eng::saturateInt(static_cast<long long>(static_cast<float>(stat) +
                                                       static_cast<float>(gain) * successPer));
    };
    charaData.sing = grow(charaData.sing, pt.sing);
    charaData.dance = grow(charaData.dance, pt.dance);
    charaData.stady = grow(charaData.stady, pt.stady);
    // The item holds the mood still while its end time lies in the future, but never for an
    // outing, which is meant to change the mood.
    const bool moodKept =
        dataManager->useItemTime(Config::kItemConditionKeep) > eng::Clock::now() &&
        selectKind != Config::kTagOuting;
    if (!moodKept) {
        add(charaData.condition, pt.condition);
        add(charaData.conditionPer, pt.conditionPer);
    }
    add(charaData.friendlyPer, getLessonFriendlyPerPt(selectKind));
    add(charaData.lessonTotal, 1);
    // This tutorial lesson ends at the lowest mood level whatever was added above, so the lines
    // have to stay after the mood change and before the record is handed over.
    if (dataManager->getTutorialState() == 4) {
        charaData.condition = 1;
        charaData.conditionPer = 0;
    }
    // Only a value above the limit raises the flag; reaching it exactly does not. showHandOver
    // reads the flag at the end of the run.
    if (DataManager::getFriendlyPerPt(charaData.friendly) < charaData.friendlyPer)
        dataManager->setLvUpFlg(true);
    dataManager->charaDataUpdate(charaData);

    auto* listener = eng::EventListenerTouchOneByOne::create();
    // Asked when the finger goes down: while tapEnabled is false the touch is refused and onRunTap
    // isn't called for it.
    listener->onTouchBegan = [this](eng::Touch*, eng::Event*) { return tapEnabled; };
    listener->onTouchEnded = [this](eng::Touch*, eng::Event*) { onRunTap(); };
    eng::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, baseLayer);
    showLesson();
}

// Draws the factor for the stat gains: 0.8, 1.0 or 1.2. With r from 0 to 9, mood 1 gives 70, 30
// and 0 percent for the three, mood 2 gives 40, 50 and 10, mood 3 gives 30, 40 and 30, mood 4
// gives 10, 50 and 40. The tutorial fixes the result for moods 2 to 4, while mood 1 is drawn even
// there. showResultPage compares the factor with exactly 1.0f, so other values would need a look
// there too.
float LessonLayer::getSuccessPer() const {
    const int r = eng::Random::randC() % 10;
    const bool tutorial = dataManager->getTutorialState() <= kTutorialLast;
    switch (charaData.condition) {
        case 1:
            return r <= 6 ? 0.8f : 1.0f;
        case 2:
            if (tutorial)
                return 1.0f;
            return r <= 3 ? 0.8f : r <= 8 ? 1.0f : 1.2f;
        case 3:
            if (tutorial)
                return 1.2f;
            return r <= 2 ? 0.8f : r <= 6 ? 1.0f : 1.2f;
        default:  // 4: the record's mood level is always 1 to 4
            if (tutorial)
                return 1.2f;
            return r == 0 ? 0.8f : r <= 5 ? 1.0f : 1.2f;
    }
}

std::string LessonLayer::getLessonName() const {
    const uint32_t n = eng::Random::random32() % 5;
    switch (selectKind) {
        case Config::kTagSing:
            return kLessonNames[0][n];
        case Config::kTagDance:
            return kLessonNames[1][n];
        case Config::kTagDash:
            return kLessonNames[2][n];
        default:
            return "";
    }
}

void LessonLayer::onRunTap() {
    // The next page is handed over as a callback, so TalkWindow decides what the tap does before
    // the run moves on.
    TalkWindow::tap(baseLayer, this, kTapDelay, [this] { showLesson(); });
}

void LessonLayer::showLesson() {
    // Counts up first and builds afterwards, so code that wants step n next sets lessonStep to n -
    // 1, and a page that wants to be called again subtracts 1. The cap keeps an outing at 10.
    lessonStep = lessonStep + 1 > 10 ? 10 : lessonStep + 1;
    switch (lessonStep) {
        case 1:
            showLessonLine();
            break;
        case 2:
            showResultPage();
            break;
        case 3:
            showBeforeAfter();
            break;
        case 4:
            showTapStrip();
            break;
        case 5:
            showHandOver();
            break;
        case 10:
            showOutingEntry();
            break;
        default:  // 6 to 9 build nothing
            break;
    }
}

// First page of the run. An outing shares the background but then goes its own way, with a title
// and pages from its scenario.
void LessonLayer::showLessonLine() {
    eng::Sprite* background = eng::Sprite::create("img/scene_lesson01.jpg");
    background->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    baseLayer->addChild(background, kTagBackground, kTagBackground);
    if (selectKind == Config::kTagOuting) {
        showOutingStart();
        return;
    }
    addTitleBar(baseLayer, "课程", visibleSize, kTagTitle);

    const std::string first = dataManager->getActionChara(1, selectKind);
    eng::Sprite* picture = eng::Sprite::create(first);
    picture->setPosition(background->getPositionX(), background->getPositionY() + 80);
    baseLayer->addChild(picture, kTagPicture, kTagPicture);
    eng::Animation* animation = eng::Animation::create();
    animation->addSpriteFrame(eng::SpriteFrame::create(first, picture->getTextureRect()));
    // The second frame reuses the rectangle of the first picture, so both pictures need the same
    // size.
    animation->addSpriteFrame(eng::SpriteFrame::create(dataManager->getActionChara(2, selectKind),
                                                       picture->getTextureRect()));
    animation->setDelayPerUnit(0.5f);
    picture->runAction(eng::RepeatForever::create(eng::Animate::create(animation)));

    eng::Sprite* frame = TalkWindow::addStoryWindow(baseLayer, kRecord);
    TalkWindow::typeText(frame, getLessonName(), TalkWindow::storyTextOrigin(frame));
    TalkWindow::addNextMark(frame);
}

// Lists the gains, on one page or on two. When a second is needed, secondPage is set and the step
// is taken back, so the next tap enters here again.
void LessonLayer::showResultPage() {
    baseLayer->removeChildByTag(Config::kTagTalkLayer);
    // Picture, sound and confetti belong to the first page only; on the second they would start
    // over.
    if (!secondPage) {
        const bool outing = selectKind == Config::kTagOuting;
        std::string picture;
        bool particles = true;
        if (successPer > 1.0f) {
            picture = "img/result01.png";
            audioManager->playSound("se/08lesson_s_success.mp3");
        } else if (successPer == 1.0f) {
            picture = "img/result02.png";
            audioManager->playSound("se/09lesson_success.mp3");
        } else {
            picture = "img/result03.png";
            audioManager->playSound(outing ? "se/09lesson_success.mp3" : "se/10failure.mp3");
            particles = false;
        }
        if (particles)
            ScenarioLayer::addConfetti(baseLayer,
                                       eng::Vec2(visibleSize.width / 2, visibleSize.height / 2));
        eng::Sprite* result = eng::Sprite::create(picture);
        result->setAnchorPoint(eng::anchor::MiddleTop);
        result->setPosition(visibleSize.width / 2, visibleSize.height);
        // An outing gets no verdict: its picture stays hidden and a low factor plays the normal
        // success sound, though the confetti still depends on the factor.
        result->setVisible(!outing);
        result->setScale(2.0f);
        baseLayer->addChild(result, kTagResult, kTagResult);
        result->runAction(eng::ScaleTo::create(0.3f, 1.0f));
    }

    eng::Sprite* frame = TalkWindow::addStoryWindow(baseLayer, kRecord);

    // The gain lines, with the letters of each number to colour (counted as the label counts
    // its letters: UTF-16 units, line breaks included).
    struct Colouring {
        // Index of the first letter to colour within the whole text, not within its line.
        int first;
        int count;
        eng::Color3B colour;
    };
    std::string text;
    std::vector<Colouring> colouring;
    auto addLine = [&](const char* caption, int d) {
        if (d == 0)
            return;
        const std::string number = format("%d", d);
        // Has to run before the line is appended, as the length of the text so far is the line's
        // start. With a friendship gain of 12, the caption has 6 letters, so letters 6 and 7 are
        // coloured. The line takes 6 + 2 + 2 = 10, and the number after the next caption of 5
        // starts at 15.
        colouring.push_back(
            {utf16Length(text) + utf16Length(caption), utf16Length(number), COLOR_RED});
        text += caption + number + "！\n";
        ++lineCount;
    };
    if (!secondPage) {
        addLine("亲密度提升了", difference(charaData.friendlyPer, charaDataBefore.friendlyPer));
        addLine("心灵提升了", difference(charaData.sing, charaDataBefore.sing));
    }
    // Joins level and percent into one number, so a change across a level comes out right: from
    // level 2 at 80 to level 3 at 10 is 310 - 280 = 30. Level 2 at 110 gives 310 as well, so a
    // carry not yet made doesn't matter.
    auto moodValue = [](const Config::CharaData& r) {
        return static_cast<long long>(r.condition) * 100 + r.conditionPer;
    };
    const int m = eng::saturateInt(moodValue(charaData) - moodValue(charaDataBefore));
    if (m != 0) {
        // Fewer than two lines so far leave room for the rest on this page. The second visit
        // always gets here, since it skips the two lines above and starts from a count of 0.
        if (lineCount < 2) {
            secondPage = false;
            addLine("节奏提升了", difference(charaData.dance, charaDataBefore.dance));
            addLine("身体提升了", difference(charaData.stady, charaDataBefore.stady));
            const char* caption = m > 0 ? "心情提升了" : "心情降低了";
            const std::string number = format("%d", m);
            // One letter more than the number, for the percent sign; a minus sign is already part
            // of the number. For -30 that makes 4 letters.
            colouring.push_back({utf16Length(text) + utf16Length(caption), utf16Length(number) + 1,
                                 m > 0 ? COLOR_RED : COLOR_BLUE});
            text += caption + number + "%！";
        } else {
            secondPage = true;
            // Reset for the second visit, which would otherwise find the page full again and never
            // move on.
            lineCount = 0;
            // Back to 1, so the next tap raises it to 2 and shows this step again.
            lessonStep -= 1;
        }
    }

    LabelRPG* label = TalkWindow::addLabel(frame, TalkWindow::storyTextOrigin(frame), text);
    // Must happen before the reveal, which gives its own colour to letters still white and leaves
    // the others alone. Line breaks have no letter, hence the null check.
    for (const Colouring& c : colouring) {
        for (int i = c.first; i < c.first + c.count; ++i) {
            if (eng::Sprite* letter = label->getLetter(i))
                letter->setColor(c.colour);
        }
    }
    // The reveal makes letters opaque one after another, so the whole text has to be invisible
    // before it starts.
    label->setOpacity(0);
    label->showRunText(TalkWindow::kTypingInterval, COLOR_TEXT);
    TalkWindow::addNextMark(frame);
}

// Shows the four gauges in two columns with the old value drawn over the new one, so that the gain
// sticks out at the end of the bar.
void LessonLayer::showBeforeAfter() {
    eng::Sprite* frame =
        TalkWindow::addStoryWindow(baseLayer, kRecord, eng::Vec2(), kTagGaugeFrame);
    const float fw = frame->getContentSize().width;
    const float fh = frame->getContentSize().height;

    struct GaugeRow {
        const char* caption;
        eng::Color3B colour;
        int picture;
        int level;  // before the lesson
        float after;
        float before;
        int difference;
        eng::ProgressTimer** afterBar;
        eng::Label** plusLabel;
    };
    auto statRow = [&](const char* caption, const eng::Color3B& colour, int picture, int oldValue,
                       int newValue, eng::ProgressTimer** bar, eng::Label** label) {
        // The level of the old value is used for both bars. They share one scale that way, and a
        // lesson that passes the level's end shows a full bar instead of a shorter one.
        const int lv = DataManager::getActionLv(oldValue);
        return GaugeRow{caption,
                        colour,
                        picture,
                        lv,
                        levelPercent(newValue, lv),
                        levelPercent(oldValue, lv),
                        difference(newValue, oldValue),
                        bar,
                        label};
    };
    const GaugeRow rows[] = {
        {"亲密度", COLOR_FRIENDLY, 1, charaDataBefore.friendly,
         ScenarioLayer::friendlyPercent(charaData.friendlyPer, charaDataBefore.friendly),
         ScenarioLayer::friendlyPercent(charaDataBefore.friendlyPer, charaDataBefore.friendly),
         difference(charaData.friendlyPer, charaDataBefore.friendlyPer), &friendlyUpBar,
         &friendlyPlusLabel},
        statRow("心灵", COLOR_SING, 2, charaDataBefore.sing, charaData.sing, &singUpBar,
                &singPlusLabel),
        statRow("节奏", COLOR_DANCE, 3, charaDataBefore.dance, charaData.dance, &danceUpBar,
                &dancePlusLabel),
        statRow("身体", COLOR_STADY, 4, charaDataBefore.stady, charaData.stady, &stadyUpBar,
                &stadyPlusLabel),
    };

    // Friendship top left, sing bottom left, dance top right, stady bottom right.
    eng::Vec2 friendlyCaption, singCaption, danceCaption, danceBase, singBase;
    // The order of the rows matters: each place is worked out from corners stored by earlier
    // turns, sing and dance from friendship, stady from sing and dance.
    for (int i = 0; i < 4; ++i) {
        const GaugeRow& row = rows[i];
        eng::Label* caption = GameLabel::create(row.caption, 28, row.colour);
        caption->setAnchorPoint(eng::anchor::BottomLeft);
        frame->addChild(caption);
        eng::Sprite* base = eng::Sprite::create("img/gauge_min_zero.png");
        const eng::Size b = base->getContentSize();
        const float ch = caption->getContentSize().height;
        switch (i) {
            case 0:
                base->setPosition(fw / 2 - b.width / 2 - 9, fh / 2 + b.height / 2 - 10);
                friendlyCaption = eng::Vec2(base->getPositionX() - b.width / 2,
                                            base->getPositionY() + b.height / 2);
                caption->setPosition(friendlyCaption);
                break;
            case 1:
                singCaption = eng::Vec2(friendlyCaption.x, fh / 2 - ch - 55);
                caption->setPosition(singCaption);
                singBase = eng::Vec2(singCaption.x + b.width / 2, singCaption.y - b.height / 2);
                base->setPosition(singBase);
                break;
            case 2:
                danceCaption = eng::Vec2(fw / 2 + 9, friendlyCaption.y);
                caption->setPosition(danceCaption);
                danceBase = eng::Vec2(danceCaption.x + b.width / 2, danceCaption.y - b.height / 2);
                base->setPosition(danceBase);
                break;
            default:
                caption->setPosition(danceCaption.x, singCaption.y);
                base->setPosition(danceBase.x, singBase.y);
                break;
        }
        frame->addChild(base);
        eng::Label* level = GameLabel::create(format("Lv.%d", row.level), 28, COLOR_TEXT);
        level->setAnchorPoint(eng::anchor::BottomLeft);
        level->setPosition(caption->getPositionX() + caption->getContentSize().width + 10,
                           caption->getPositionY());
        frame->addChild(level);
        *row.afterBar = addBar(frame, format("img/gauge_mini%02d_up.png", row.picture),
                               base->getPosition(), row.after);
        // Added after the bar for the new value, so it covers that one up to the old value.
        addBar(frame, format("img/gauge_mini%02d_max.png", row.picture), base->getPosition(),
               row.before);
        if (row.difference != 0) {
            eng::Sprite* balloon = eng::Sprite::create("img/data_balloon.png");
            const eng::Size s = balloon->getContentSize();
            balloon->setPosition(base->getPositionX() + b.width / 2 - s.width / 2,
                                 base->getPositionY() + b.height / 2 + s.height / 2);
            frame->addChild(balloon);
            *row.plusLabel = GameLabel::create(format("+%d", row.difference), 24, COLOR_PINK);
            (*row.plusLabel)->setPosition(s.width / 2, s.height / 2 + 5);
            balloon->addChild(*row.plusLabel);
        }
    }
}

void LessonLayer::showTapStrip() {
    // The strip goes onto the talk layer of the page before, so a step that leaves one has to come
    // first.
    eng::Node* talk = baseLayer->getChildByTag(Config::kTagTalkLayer);
    eng::LayerColor* strip =
        eng::LayerColor::create(eng::Color4B(80, 80, 80, 100), visibleSize.width, 40);
    strip->setPosition(0, 150);
    talk->addChild(strip, kTagTapStrip, kTagTapStrip);
    eng::Label* label = GameLabel::create("点击前进", 28, eng::Color3B::WHITE);
    label->setPosition(visibleSize.width / 2, 20);
    strip->addChild(label);
    // In the tutorial the run gets no further than this strip, as showHandOver keeps stepping
    // back, so the flag has to be set here.
    if (dataManager->getTutorialState() <= kTutorialLast)
        dataManager->setTutoFlg(true);
}

// Ends the run. A level-up comes first: if stamina has run out as well, only the level story is
// started here. With neither, the flags alone pass on that lessons go on and a reload is due.
void LessonLayer::showHandOver() {
    if (dataManager->getTutorialState() <= kTutorialLast) {
        // From 5 back to 4, so each further tap arrives here again and finds the run unchanged for
        // as long as the tutorial lasts.
        lessonStep -= 1;  // the home scene's tutorial takes over from here
        return;
    }
    // One hand-over per run: later taps reach nothing.
    tapEnabled = false;
    if (dataManager->getLvUpFlg()) {
        startLevelStory();
    } else if (dataManager->getLessonNum() < 1) {
        dataManager->setLessonFlg(false);
        startStaminaOutStory();
    } else {
        dataManager->setLessonFlg(true);
        dataManager->setReloadFlg(true);
    }
}

void LessonLayer::startLevelStory() {
    ScenarioLayer* player = ScenarioLayer::create();
    player->setPosition(0, 0);
    addChild(player, Config::kTagScenarioLayer, Config::kTagScenarioLayer);
    player->maxFriendly(true);
}

void LessonLayer::startStaminaOutStory() {
    SmallLayer* popup = SmallLayer::addTo(this, Config::kTagSmallLayerSub, eng::Vec2(0, 0));
    popup->setName(ScenarioLayer::kHostMovieSmall);
    ScenarioLayer* player = ScenarioLayer::create();
    player->setPosition(0, 0);
    popup->addChild(player, Config::kTagScenarioLayer, Config::kTagScenarioLayer);
    const int boy = dataManager->getMainChara();
    player->setScenario(format("scenario/%d/movie.plist", boy), boy, false);
    // The fade gets 1.1 seconds before the story begins. The callbacks hold the player as a plain
    // pointer, so it has to stay in the popup until the last of them has run.
    runAction(
        eng::Sequence::create({eng::CallFunc::create([player] { player->runFadeWhite(true); }),
                               eng::DelayTime::create(1.1f),
                               eng::CallFunc::create([player] { player->showScenario(); })}));
}

// --- The outing ----------------------------------------------------------------------------------

void LessonLayer::showOutingStart() {
    // Dialogue 0 is the fallback, for the tutorial and for a record without toys given. Testing
    // for at least 1 also keeps the remainder below from dividing by zero. With 3 toys given, k is
    // 0, 1 or 2.
    int k = 0;
    if (dataManager->getTutorialState() > kTutorialLast && charaData.getItemNum >= 1)
        k = eng::Random::randC() % charaData.getItemNum;
    const int boy = dataManager->getMainChara();
    const std::vector<Config::ScenarioData> pages =
        Config::readScenarioPages(format("scenario/%d/scenario%02d.plist", boy, k), boy);
    outingPages.insert(outingPages.end(), pages.begin(), pages.end());
    // A save file can hold any number of toys given; only ten dialogues have a title.
    addTitleBar(baseLayer, k >= 0 && k < 10 ? SCENARIO_TITLE[k] : "", visibleSize, kTagTitle);
    // showLesson raises this to 10, the step that plays dialogue entries.
    lessonStep = 9;
    showLesson();
}

// Plays the entry at the front of the queue. A plain line removes itself and waits for a tap; a
// question stays in front until onOutingAnswer takes it away.
void LessonLayer::showOutingEntry() {
    if (outingPages.empty()) {
        // Dialogue over: showLesson raises this to 2, and the run goes on with the results as
        // after any lesson.
        lessonStep = 1;
        showLesson();
        return;
    }
    // A reference into the queue: it dangles as soon as the front is erased, so that has to remain
    // the last thing done with the entry.
    const Config::ScenarioData& entry = outingPages.front();
    const bool hasChoices = !entry.select.empty();

    eng::Node* talk = baseLayer->getChildByTag(Config::kTagTalkLayer);
    // A plain line gets a new window. A question keeps the one on show, so the line it refers to
    // can still be read behind the buttons.
    if (!hasChoices && talk) {
        baseLayer->removeChildByTag(Config::kTagTalkLayer);
        talk = nullptr;
    }
    eng::Node* frame = nullptr;
    if (!talk) {
        frame = TalkWindow::addStoryFrame(baseLayer);
        talk = baseLayer->getChildByTag(Config::kTagTalkLayer);
    } else {
        frame = TalkWindow::findFrame(baseLayer);
        // A question with words of its own takes the place of the line shown.
        if (frame && !entry.words.empty()) {
            frame->removeChildByTag(Config::kTagTalkLabel);
            frame->removeChildByName(kOutingSpeaker);
        }
    }

    const int number = dataManager->getMainChara() + 1;
    // Null until an entry with a face has put the figure on stage; after that the same sprite
    // serves the whole outing.
    auto* boy = dynamic_cast<MainCharaSprite*>(baseLayer->getChildByTag(kTagPicture));
    std::string speaker;
    if (entry.chara.empty()) {
        if (boy)
            boy->colorOpacity(true);
    } else {
        if (boy) {
            boy->colorOpacity(false);
            // The last face is remembered so that the picture is changed only when it differs.
            // With main character 0 and a face "x", the name asked for is "01_x".
            if (outingFace != entry.chara) {
                boy->charaFaceChange(format("%02d_%s", number, entry.chara.c_str()));
                outingFace = entry.chara;
            }
        } else {
            boy = MainCharaSprite::createNormal(entry.chara, number,
                                                dataManager->getCharaData().nowCostume);
            if (boy) {
                boy->setPosition(visibleSize.width / 2, visibleSize.height / 2 - 100);
                boy->setName("mainChara");
                baseLayer->addChild(boy, kTagPicture, kTagPicture);
                outingFace = entry.chara;
            }
        }
        speaker = charaData.name;
    }
    if (eng::Label* label = TalkWindow::addSpeaker(frame, speaker))
        label->setName(kOutingSpeaker);

    if (!entry.words.empty()) {
        // Works on a copy, and puts the nickname in before typing starts, since typing shows
        // growing pieces of the text and would otherwise type the placeholder.
        std::string words = entry.words;
        strReplaceLesson(words, "%s", audioManager->getNickname());
        TalkWindow::typeText(frame, words, TalkWindow::storyTextOrigin(frame));
    }

    if (!hasChoices) {
        TalkWindow::addNextMark(frame);
        // From 10 back to 9, so the next tap brings the next entry.
        lessonStep -= 1;
        outingPages.erase(outingPages.begin());
        return;
    }

    // With taps off, only a button can move the dialogue on; onOutingAnswer turns them on again.
    tapEnabled = false;
    std::vector<eng::MenuItem*> buttons;
    const float W = visibleSize.width;
    const float H = visibleSize.height;
    for (size_t i = 0; i < entry.select.size(); ++i) {
        const std::string choice = entry.select[i].asValueMap().count("text")
                                       ? entry.select[i].asValueMap().at("text").asString()
                                       : "";
        // Called twice per button, since a node can have only one parent and the normal and the
        // pressed look each need a sprite and label of their own.
        auto picture = [&choice](bool pressed) {
            eng::Sprite* sprite = eng::Sprite::create("img/talk.png");
            if (pressed)
                SmallLayer::pressedLook(sprite);
            eng::Label* label = GameLabel::create(choice, 38, eng::Color3B::WHITE);
            const eng::Size s = sprite->getContentSize();
            label->setPosition(s.width / 2, s.height / 2 - 8);
            sprite->addChild(label);
            return sprite;
        };
        eng::MenuItemSprite* button = eng::MenuItemSprite::create(
            picture(false), picture(true), [this](eng::MenuItem*) { onOutingAnswer(); });
        const float h = button->getContentSize().height;
        button->setAnchorPoint(eng::anchor::MiddleTop);
        // Stacks the choices downwards from four fifths of the height. On a screen 1000 high with
        // buttons of 100 their tops are at 800, 670 and 540.
        button->setPosition(W / 2, H / 5 * 4 - (h + 30) * static_cast<float>(i));
        // Counts down, so an upper choice is drawn over the ones below it.
        const int tag = kTagChoiceTop - static_cast<int>(i);
        button->setTag(tag);
        button->setLocalZOrder(tag);
        buttons.push_back(button);
    }
    eng::Menu* menu = eng::Menu::create();
    for (eng::MenuItem* button : buttons)
        menu->addChild(button, button->getLocalZOrder(), button->getTag());
    menu->setName("Btn");
    menu->setPosition(0, 0);
    talk->addChild(menu);
}

void LessonLayer::onOutingAnswer() {
    audioManager->playSound(AudioManager::kOpenSound);
    // Looked up now, not held: the talk layer of the question may be gone by the time a late
    // press arrives, and a choice counts once.
    eng::Node* talk = baseLayer->getChildByTag(Config::kTagTalkLayer);
    eng::Node* menu = talk ? talk->getChildByName("Btn") : nullptr;
    if (!menu || outingPages.empty())
        return;
    // At least 1 here: the menu exists only while a question with choices is at the front, and
    // both are removed together below.
    const int choices = static_cast<int>(outingPages.front().select.size());
    // The button pressed plays no part; the outcome is drawn from 1 to the number of choices.
    answerNo = eng::Random::randC() % choices + 1;
    // Outcome 1 adds 100 percent of mood, 2 adds 75, 3 adds 50 and 4 adds 25.
    add(charaData.conditionPer, (5 - answerNo) * 25);
    dataManager->charaDataUpdate(charaData);
    lessonStep -= 1;
    outingPages.erase(outingPages.begin());
    std::vector<Config::ScenarioData> branch;
    // Keeps the pages numbered for this outcome, in their order, and drops all others. If none
    // match, the queue is empty and the outing ends with the next step.
    for (Config::ScenarioData& page : outingPages) {
        if (page.no == answerNo)
            branch.push_back(std::move(page));
    }
    outingPages = std::move(branch);
    // Only the buttons go. The window stays until the next plain line replaces it.
    talk->removeChild(menu);
    tapEnabled = true;
    showLesson();
}
