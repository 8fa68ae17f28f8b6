/*
 * Builds the home screen and keeps it in step with the data manager. init puts up the background,
 * footer, header and character in that order, then the touch listener, the toys and any popup that
 * is due. From then on update runs each frame: it polls one-shot flags in the data manager, clears
 * those it finds raised and acts on them, and drives the once-a-second work on lessons, toys and
 * the chick. The scene works on its own charaData, which two footer buttons hand back to the data
 * manager. Nodes are found again by tag or name, so missing pictures are skipped.
 */
#include "GameScene.h"

#include <algorithm>
#include <cmath>

#include "AlbumLayer.h"
#include "AudioManager.h"
#include "DataManager.h"
#include "GameLabel.h"
#include "LayerScene.h"
#include "LessonLayer.h"
#include "LoginBonus.h"
#include "MainCharaSprite.h"
#include "MobCharaSprite.h"
#include "ObjSprite.h"
#include "Quibmanager.h"
#include "SettingLayer.h"
#include "ShopLayer.h"
#include "ShutterLayer.h"
#include "SmallLayer.h"
#include "TalkWindow.h"
#include "engine/Action.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Random.h"
#include "engine/RenderTexture.h"
#include "engine/Saturate.h"
#include "engine/Scale9Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/StringFormat.h"
#include "engine/Texture2D.h"

namespace {

using GameLabel::kFont;
// The name of the event that carries the daily video's answer; the constructor removes old
// listeners and adds the new one under it, so both must use the same text.
constexpr const char* kAdok = "ADOK";
// saveScreenShot loads this sheet and its texture for the logo; the close button of the window
// that follows drops both again.
constexpr const char* kShareSheet = "img/share.plist";
constexpr const char* kShareTexture = "img/share.png";
// getScreenShotFilePath and saveToFile both build on this name, so the texture dropped from the
// cache is the one belonging to the file being written.
constexpr const char* kScreenShotFile = "screenshot.jpg";
constexpr int kTutorialDone = 34;  // tutorial states above this mean the tutorial is finished

}  // namespace

// --- Creation ------------------------------------------------------------------------------------

GameScene::GameScene() {
    eng::Director* director = eng::Director::getInstance();
    visibleSize = director->getVisibleSize();
    visibleOrigin = director->getVisibleOrigin();
    dataManager = DataManager::getInstance();
    audioManager = AudioManager::getInstance();
    // The scene's working data: the header and character are built from it, and update refreshes
    // it when the data manager raises a flag.
    charaData = dataManager->getCharaData();

    // The newest home scene holds the only "ADOK" listener; it is bound to this scene, so it
    // goes with it and never calls a scene that is gone.
    Quibmanager* bridge = Quibmanager::getInstance();
    eng::EventDispatcher& dispatcher = director->getEventDispatcher();
    if (bridge->adokListenerNum == 0)
        bridge->adokListenerNum = 1;
    else
        dispatcher.removeCustomEventListeners(kAdok);
    dispatcher.addCustomEventListener(
        eng::EventListenerCustom::create(kAdok, [this](eng::EventCustom* e) { QuibADOK(e); }),
        this);
}

GameScene::~GameScene() = default;

eng::Scene* GameScene::createScene() {
    return LayerScene::create<GameScene>();
}

GameScene* GameScene::create() {
    return eng::createObject<GameScene>();
}

Config::CharaData GameScene::getCharaData() const {
    return charaData;
}

// Replaces the scene's data alone: nothing on the screen is redrawn, and the data manager gets the
// new values when the album or lesson button passes them to charaDataUpdate.
void GameScene::setCharaData(Config::CharaData data) {
    charaData = std::move(data);
}

bool GameScene::init() {
    if (!eng::Layer::init())
        return false;
    // Seeds the C generator from the clock, so two home scenes built at the same clock value start
    // the same sequence.
    eng::Random::seedC(static_cast<unsigned>(eng::Clock::now()));

    // Music paused for a stamina video comes back with the home scene its reward builds.
    audioManager->resumeBgm();
    // Main music starts here unless the lesson window opens at once. With the flag set but no
    // lesson left, the music plays and no window opens.
    if (dataManager->getLessonFlg() && dataManager->getLessonNum() > 0)
        showLessonWindow();
    else
        audioManager->playBgm(AudioManager::kMainBgm);

    showBg();
    // The footer must come before the header: showHeader looks it up by tag to place the
    // friendship gauge, and without it builds no header at all.
    showFooter();
    showHeader();
    showMain();
    if (Quibmanager::getInstance()->adIconFlg)
        showAdDorv();
    setTouchEvent();

    // A tutorial left at one of these states is taken up again when the home scene is built.
    // States 6 and 11 need the lesson window under the tutorial, so it opens first. Other states
    // start nothing here; update handles state 23 and steps that wait for a report.
    switch (dataManager->getTutorialState()) {
        case 6:
        case 11:
            showLessonWindow();
            showTutorial();
            break;
        case 0:
        case 16:
        case 21:
            showTutorial();
            break;
        default:
            break;
    }

    // Comes after showMain, because toyPlace needs charaRect and the character node to keep the
    // toys off him.
    setRestToy();

    if (LoginBonus::getInstance()->isLoginBonus() &&
        dataManager->getTutorialState() > kTutorialDone) {
        // The bonus is added and saved before the popup is made, so the player keeps the item even
        // when the popup can't be created.
        const Config::GameItem item = LoginBonus::getInstance()->addItem();
        dataManager->save();
        if (SmallLayer* popup = addPopup())
            popup->showGetItemWindow(item);
    }
    if (dataManager->getMovieGiveFlg()) {
        // Cleared before the popup opens, so one raised flag gives one popup and a rebuilt home
        // scene doesn't show it again.
        dataManager->setMovieGiveFlg(false);
        if (SmallLayer* popup = addPopup())
            popup->showGetMovieItemWindow();
    }

    scheduleUpdate();
    return true;
}

// --- Frame loop ----------------------------------------------------------------------------------

void GameScene::update(float dt) {
    toyTimer += dt;
    secondTimer += dt;

    // Both tutorial checks below use the state read here, even when the first of them has just
    // called showTutorial.
    const int tutorialState = dataManager->getTutorialState();
    // All toys share kTagToy, so finding no child with that tag means the last toy is gone, which
    // is what state 23 waits for.
    if (tutorialState == 23 && !getChildByTag(kTagToy))
        showTutorial();
    if (dataManager->getTutoFlg()) {
        dataManager->setTutoFlg(false);
        // Only a step that waits for a report takes one; a stray flag advances nothing.
        if (tutorialTrigger(tutorialState) == TutorialTrigger::Report)
            showTutorial();
        else
            ENG_LOG_DEBUG("tutorial: flag ignored at state %d", tutorialState);
    }
    if (dataManager->getReloadFlg()) {
        // Cleared before the scene is replaced: the flag lives in the data manager, and the new
        // scene's update would otherwise find it still set and replace itself again.
        dataManager->setReloadFlg(false);
        eng::Director::getInstance()->replaceScene(GameScene::createScene());
        // The new home scene takes over every other flag.
        return;
    }
    if (dataManager->getCharaDataGet()) {
        dataManager->setCharaDataGet(false);
        charaData = dataManager->getCharaData();
        // showHeader gives the bar the name "timer". A header or bar that was never made is
        // skipped, while the data is refreshed all the same.
        if (auto* bar = header ? header->getChildByName<eng::ProgressTimer*>("timer") : nullptr)
            bar->setPercentage(friendlyPercent(charaData));
    }
    if (dataManager->getSnsItemTimeFlg()) {
        dataManager->setSnsItemTimeFlg(false);
        if (SmallLayer* popup = addPopup())
            popup->showGetMovieItemWindow();
    }
    if (dataManager->getCostumeChangeFlg()) {
        dataManager->setCostumeChangeFlg(false);
        // Takes over the costume alone, so other values held in the scene's data are not
        // overwritten.
        charaData.nowCostume = dataManager->getCharaData().nowCostume;
        if (auto* boy = getChildByTag<MainCharaSprite*>(kTagChara)) {
            boy->charaBodyChange();
            boy->charaFaceMove();
        }
    }
    if (dataManager->getCoinGetFlg()) {
        auto* boy = getChildByTag<MainCharaSprite*>(kTagChara);
        // He speaks when the clock value divides by 5, so about one coin gain in five: at 1005 he
        // talks, at 1006 he doesn't.
        if (boy && eng::Clock::now() % 5 == 0)
            boy->showTalk();
        // Shows the gain as a rising number, then refreshCoinLabel writes the new total into the
        // gauge.
        showPlusCoin(dataManager->coinPrice());
        dataManager->setCoinGetFlg(false);
        refreshCoinLabel();
    }
    if (dataManager->getRestToyFlg()) {
        dataManager->setRestToyFlg(false);
        setRestToy();
    }
    if (secondTimer >= 1.f)
        secondTick();
    // toyTimer runs on while the tutorial or an empty item count holds the drops back. Taking off
    // all whole seconds afterwards prevents a burst: at 7.3 there is one dropToy call and 0.3
    // stays, not seven calls in a row.
    if (dataManager->getTutorialState() > kTutorialDone && charaData.getItemNum >= 1 &&
        toyTimer >= 1.f) {
        dropToy();
        toyTimer -= std::floor(toyTimer);
    }
}

void GameScene::secondTick() {
    const int now = eng::Clock::now();
    // The chick comes when the clock value at a tick divides by 150, such as 300 or 450. A tick
    // that doesn't fall on such a value skips the visit, and a chick still on the screen blocks
    // the next.
    if (dataManager->getTutorialState() > kTutorialDone && now % 150 == 0 &&
        !getChildByTag(kTagChick))
        showChick();
    lessonStaminaTick();
    // Keeps the fraction so ticks stay close to one a second; after a long frame the lost whole
    // seconds are dropped, not made up.
    secondTimer -= std::floor(secondTimer);
}

void GameScene::lessonStaminaTick() {
    // With three or more lessons there is nothing to refill or count down. The button is missing
    // when showFooter lacked a picture.
    if (dataManager->getLessonNum() > 2 || !lessonButton)
        return;
    const int now = eng::Clock::now();
    eng::Node* footer = getChildByTag(kTagFooter);
    eng::Node* badge = footer ? footer->getChildByTag(kTagLessonBadge) : nullptr;
    if (now >= dataManager->getLessonNumTime()) {
        // Must look at the count before addLessonNum raises it: leaving zero is the moment to swap
        // the pictures. The video sign, the countdown and the dashes are children of the old
        // pictures and go with them.
        if (dataManager->getLessonNum() <= 0) {
            lessonButton->setNormalImage(eng::Sprite::create("img/b_lesson.png"));
            lessonButton->setSelectedImage(eng::Sprite::create("img/b_lesson.png"));
            if (badge)
                badge->setVisible(true);
        }
        // One lesson is due at the set time and one more for each full 3600 after it: 7300 past
        // the time gives 7300 / 3600 + 1 = 3. The subtraction runs in long long so it can't
        // overflow an int, and saturateInt brings the result back into range.
        dataManager->addLessonNum(eng::saturateInt(
            (static_cast<long long>(now) - dataManager->getLessonNumTime()) / 3600 + 1));
        // The count is the one child showFooter gives the badge, hence the front child; the cast
        // and the empty check cover a label that was never made.
        if (badge && !badge->getChildren().empty()) {
            if (auto* count = dynamic_cast<eng::Label*>(badge->getChildren().front()))
                count->setString(std::to_string(dataManager->getLessonNum()));
        }
        return;
    }
    // The countdown hangs on the normal picture made by showFooter. A picture swapped in by the
    // refill above has no child with this tag, so the lookup gives null and nothing is written.
    if (dataManager->getLessonNum() <= 0 && lessonButton->getNormalImage()) {
        if (auto* countdown =
                lessonButton->getNormalImage()->getChildByTag<eng::Label*>(kTagLessonCountdown))
            countdown->setString(dataManager->restLessonTime());
    }
}

// Turns the points within a level into the gauge's percentage: 30 of 120 gives 25. A level that
// needs 0 points gives an empty bar instead of a division by zero.
float GameScene::friendlyPercent(const Config::CharaData& data) {
    const int points = DataManager::getFriendlyPerPt(data.friendly);
    if (points == 0)
        return 0.f;
    return static_cast<float>(data.friendlyPer) / static_cast<float>(points) * 100.f;
}

// --- The daily video reward ---------------------------------------------------------------------

void GameScene::QuibADOK(eng::EventCustom*) {
    // The Java side may answer one video twice; the first grant restarts the wait.
    if (!dataManager->isSnsItem()) {
        ENG_LOG_INFO("daily video: a repeated answer is dropped; the reward is not due");
        return;
    }
    // Restarts the wait before anything is granted, so a second answer fails the isSnsItem test
    // above.
    dataManager->setSnsItemTime();
    // The delayed step captures the data manager, not the scene. One second later it raises the
    // flag that update turns into the reward popup.
    DataManager* data = dataManager;
    runAction(eng::Sequence::create({eng::DelayTime::create(1.f), eng::CallFunc::create([data] {
                                         data->setSnsItemTimeFlg(true);
                                     })}));
    // An even chance between two items. The item is added now, ahead of the popup, and the flag
    // value goes with it: 4 with the toy fever, 5 with the condition item.
    if (eng::Random::random32() % 2 == 0) {
        dataManager->setAdMovieItemFlg(4);
        dataManager->addItem(Config::kItemToyFever);
    } else {
        dataManager->setAdMovieItemFlg(5);
        dataManager->addItem(Config::kItemConditionKeep);
    }
}

// --- Opening the other screens -------------------------------------------------------------------

void GameScene::showLessonWindow() {
    if (dataManager->getLessonNum() > 0) {
        LessonLayer* lesson = LessonLayer::create();
        if (!lesson) {
            ENG_LOG_ERROR("home: the lesson screen could not be made");
            return;
        }
        lesson->setPosition(0, 0);
        addChild(lesson, Config::kTagLessonLayer, Config::kTagLessonLayer);
    } else if (SmallLayer* popup = addPopup()) {
        popup->showMovieWindow();
    }
}

void GameScene::showAlbumWindow() {
    AlbumLayer* album = AlbumLayer::create();
    if (!album)
        return;
    // Starts one full height below the visible area and slides up to its lower edge in 0.2 s; the
    // shop does the same.
    album->setPosition(visibleOrigin.x, visibleOrigin.y - album->getContentSize().height);
    addChild(album, Config::kTagAlbumLayer, Config::kTagAlbumLayer);
    album->runAction(eng::MoveTo::create(0.2f, eng::Vec2(album->getPositionX(), visibleOrigin.y)));
}

void GameScene::showShopWindow() {
    ShopLayer* shop = ShopLayer::create();
    if (!shop)
        return;
    shop->setPosition(visibleOrigin.x, visibleOrigin.y - shop->getContentSize().height);
    addChild(shop, Config::kTagShopLayer, Config::kTagShopLayer);
    shop->runAction(eng::MoveTo::create(0.2f, eng::Vec2(shop->getPositionX(), visibleOrigin.y)));
    // During the tutorial, opening the shop is itself a step, so the tutorial is called once the
    // shop is on the screen.
    if (dataManager->getTutorialState() <= kTutorialDone)
        showTutorial();
}

void GameScene::showSettingWindow() {
    SettingLayer* layer = SettingLayer::create();
    if (!layer)
        return;
    layer->setPosition(visibleOrigin);
    addChild(layer, kTagSettingLayer, kTagSettingLayer);
}

// The one place where the home scene makes its shared popup layer. The result can be null, so
// callers test it before showing any content.
SmallLayer* GameScene::addPopup() {
    return SmallLayer::addTo(this, Config::kTagSmallLayer, visibleOrigin);
}

// --- Builders ------------------------------------------------------------------------------------

void GameScene::showBg() {
    const float ox = visibleOrigin.x, oy = visibleOrigin.y;
    const float w = visibleSize.width, h = visibleSize.height;
    if (eng::Sprite* room = eng::Sprite::create("img/scene_room01.jpg")) {
        room->setPosition(ox + w / 2, oy + h / 2);
        addChild(room, kTagRoomBg, kTagRoomBg);
    }

    eng::MenuItemSprite* setting =
        SmallLayer::createButton("img/b_setting.png", AudioManager::kOpenSound,
                                 [this](eng::MenuItem*) { showSettingWindow(); });
    eng::MenuItemSprite* share = SmallLayer::createButton(
        "img/b_share.png", AudioManager::kOpenSound, [this](eng::MenuItem*) {
            // The share button stays visible during the tutorial, but a tap does nothing until the
            // state has passed kTutorialDone.
            if (dataManager->getTutorialState() > kTutorialDone)
                saveScreenShot();
        });
    // The two buttons come as a pair: share is placed from setting's position, so if either is
    // missing the corner menu is left out and the room picture stays.
    if (!setting || !share)
        return;
    setting->setPosition(ox + w - setting->getContentSize().width / 2 - 10, oy + h - 180);
    share->setPosition(setting->getPositionX(), setting->getPositionY() - 120);
    eng::Menu* menu = eng::Menu::create({setting, share});
    // With the menu at the origin, the button positions worked out above count as positions in the
    // scene.
    menu->setPosition(0, 0);
    addChild(menu, kTagCornerMenu, kTagCornerMenu);
}

void GameScene::showMain() {
    MainCharaSprite* boy = MainCharaSprite::create(charaData.condition);
    if (!boy)
        return;
    // The anchor must be the middle, since charaRect below treats the position as the sprite's
    // centre.
    boy->setAnchorPoint(eng::anchor::Middle);
    boy->setPosition(visibleOrigin.x + visibleSize.width / 2,
                     visibleOrigin.y + visibleSize.height / 2 + 60);
    addChild(boy, kTagChara, kTagChara);
    const eng::Vec2& p = boy->getPosition();
    const eng::Size& s = boy->getContentSize();
    // The area that opens petting and that toys avoid, slightly smaller than the sprite. For a 300
    // x 500 sprite centred at (320, 628) it starts at (175, 378) and measures 280 x 480, leaving
    // margins of 5 on the left, 15 on the right, 20 on top and none below.
    charaRect = eng::Rect(p.x - s.width / 2 + 5, p.y - s.height / 2, s.width - 20, s.height - 20);
}

void GameScene::showHeader() {
    eng::Node* footer = getChildByTag(kTagFooter);
    eng::Sprite* bar = eng::Sprite::create("img/header.png");
    if (!bar || !footer)
        return;
    bar->setAnchorPoint(eng::anchor::MiddleTop);
    bar->setPosition(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height);
    addChild(bar, kTagHeader, kTagHeader);
    // Set once the bar is in the scene. Until then, or without the bar, the coin and friendship
    // refreshes find no header and do nothing.
    header = bar;

    eng::Sprite* gauge = eng::Sprite::create("img/friend_gauge.png");
    if (!gauge)
        return;
    const eng::Size g = gauge->getContentSize();
    const eng::Size f = footer->getContentSize();
    // Puts the gauge's left edge 85 in from the footer's: a footer of width 640 at x 320 and a
    // gauge 200 wide give 320 - 320 + 100 + 85 = 185.
    gauge->setPosition(footer->getPositionX() - f.width / 2 + g.width / 2 + 85, 0);
    header->addChild(gauge);
    const eng::Vec2 gp = gauge->getPosition();

    if (eng::Sprite* mood =
            eng::Sprite::create(eng::format("img/mental%02d.png", charaData.condition))) {
        mood->setPosition(gp.x - g.width / 2 + mood->getContentSize().width / 2, gp.y);
        header->addChild(mood);
    }
    if (eng::Sprite* blank = eng::Sprite::create("img/gauge_min_zero.png")) {
        blank->setPosition(gp.x + 33, gp.y - 1);
        header->addChild(blank);
        if (eng::ProgressTimer* friendly =
                eng::ProgressTimer::create(eng::Sprite::create("img/gauge_mini01_max.png"))) {
            friendly->setType(eng::ProgressTimer::Type::BAR);
            // Midpoint (0, 0) with change rate (1, 0) makes the bar fill from left to right at
            // full height.
            friendly->setMidpoint(eng::Vec2(0, 0));
            friendly->setBarChangeRate(eng::Vec2(1, 0));
            friendly->setPercentage(friendlyPercent(charaData));
            // update finds the bar by this name; a changed name would leave the gauge at its first
            // value.
            friendly->setName("timer");
            friendly->setPosition(blank->getPosition());
            header->addChild(friendly);
        }
    }
    if (eng::Label* caption = GameLabel::create("亲密度", 23, COLOR_FRIENDLY)) {
        caption->setPosition(gp.x - 50, gp.y + 24);
        header->addChild(caption);
        if (eng::Label* level =
                GameLabel::create(eng::format("Lv.%d", charaData.friendly), 23, COLOR_TEXT)) {
            // Assumes labels anchored at the middle: a caption 70 wide at x 100 ends at 135, and a
            // level text 50 wide centred at 170 starts at 145, so they don't touch.
            level->setPosition(caption->getPositionX() + caption->getContentSize().width,
                               caption->getPositionY());
            header->addChild(level);
        }
    }
    if (eng::Sprite* coins = eng::Sprite::create("img/star_gauge.png")) {
        const eng::Size c = coins->getContentSize();
        coins->setPosition(gp.x + g.width / 2 + c.width / 2, 0);
        header->addChild(coins, kTagCoinGauge, kTagCoinGauge);
        if (eng::Label* label =
                eng::Label::createWithTTF(std::to_string(dataManager->getCoin()), kFont, 23)) {
            // Anchored on the right so that a longer number grows to the left and keeps its
            // distance from the gauge's edge. The label must stay the gauge's first child, because
            // refreshCoinLabel takes the front one.
            label->setAnchorPoint(eng::anchor::MiddleRight);
            label->setPosition(c.width - 20, c.height / 2 - 1);
            coins->addChild(label);
        }
    }
}

void GameScene::showFooter() {
    const int lessons = dataManager->getLessonNum();
    eng::Sprite* footer = eng::Sprite::create("img/footer.png");
    if (!footer)
        return;
    footer->setAnchorPoint(eng::anchor::MiddleBottom);
    footer->setPosition(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y);
    addChild(footer, kTagFooter, kTagFooter);

    eng::MenuItemSprite* album = SmallLayer::createButton(
        "img/b_menu.png", AudioManager::kOpenSound, [this](eng::MenuItem*) {
            // Hands the scene's data to the data manager before the album opens; the lesson button
            // does this too once the tutorial is over.
            dataManager->charaDataUpdate(charaData);
            showAlbumWindow();
        });
    eng::MenuItemSprite* shop = SmallLayer::createButton(
        "img/b_shop.png", AudioManager::kOpenSound, [this](eng::MenuItem*) { showShopWindow(); });
    eng::MenuItemSprite* lesson =
        SmallLayer::createButton(lessons >= 1 ? "img/b_lesson.png" : "img/b_lesson_limit.png",
                                 AudioManager::kOpenSound, [this](eng::MenuItem*) {
                                     if (dataManager->getTutorialState() <= kTutorialDone)
                                         showTutorial();
                                     else
                                         dataManager->charaDataUpdate(charaData);
                                     showLessonWindow();
                                 });
    // A missing button leaves the footer bare and lessonButton unset, which makes
    // lessonStaminaTick return at once.
    if (!album || !shop || !lesson)
        return;
    album->setAnchorPoint(eng::anchor::MiddleLeft);
    album->setPosition(7, footer->getContentSize().height);
    album->setName("albumBtn");
    shop->setAnchorPoint(eng::anchor::MiddleLeft);
    shop->setPosition(album->getPositionX() + album->getContentSize().width, album->getPositionY());
    shop->setName("shopBtn");
    lesson->setAnchorPoint(eng::anchor::MiddleLeft);
    lesson->setPosition(shop->getPositionX() + shop->getContentSize().width, album->getPositionY());
    lesson->setName("lessonBtn");
    // Kept so that lessonStaminaTick can swap the pictures and update the countdown without
    // searching for the button.
    lessonButton = lesson;
    eng::Menu* menu = eng::Menu::create({album, shop, lesson});
    menu->setPosition(0, 0);
    footer->addChild(menu, kTagFooterMenu, kTagFooterMenu);

    const eng::Size l = lesson->getContentSize();
    if (eng::Sprite* badge = eng::Sprite::create("img/new.png")) {
        badge->setAnchorPoint(eng::anchor::TopRight);
        badge->setPosition(lesson->getPositionX() + l.width + 10,
                           lesson->getPositionY() + l.height / 2 + 10);
        // The badge is built even with no lesson left, only hidden, so lessonStaminaTick can
        // simply show it when the first lesson comes back.
        badge->setVisible(lessons >= 1);
        footer->addChild(badge, kTagLessonBadge, kTagLessonBadge);
        if (eng::Label* count =
                GameLabel::create(std::to_string(lessons), 20, eng::Color3B::WHITE)) {
            count->setAnchorPoint(eng::anchor::Middle);
            count->setPosition(badge->getContentSize().width / 2,
                               badge->getContentSize().height / 2);
            badge->addChild(count);
        }
    }

    // With no lesson left both pictures show the video sign; the normal one also counts down.
    eng::Node* normal = lesson->getNormalImage();
    eng::Node* selected = lesson->getSelectedImage();
    const eng::Size p = normal->getContentSize();
    eng::Sprite* sign = eng::Sprite::create("img/b_lesson_tv.png");
    if (sign) {
        const eng::Size s = sign->getContentSize();
        sign->setPosition(s.width / 2, p.height - s.height / 2);
        sign->setVisible(lessons <= 0);
        normal->addChild(sign);
        // One round is 30 swings of 0.2 s, 0.1 s to stand upright again and 10 s of rest, 16.1 s
        // in all. The repeat count is the largest 32-bit unsigned value, so in practice it never
        // ends.
        eng::FiniteTimeAction* wobble = eng::Sequence::create(
            {eng::Repeat::create(eng::Sequence::create({eng::RotateTo::create(0.1f, 2),
                                                        eng::RotateTo::create(0.1f, -2)}),
                                 30),
             eng::RotateTo::create(0.1f, 0), eng::DelayTime::create(10)});
        sign->runAction(eng::Repeat::create(wobble, 4294967295u));
    }
    // A node can have one parent, so the pressed picture needs its own sprite. It takes its place
    // from the first sign and is left out when that one is missing.
    if (eng::Sprite* copy = eng::Sprite::create("img/b_lesson_tv.png"); copy && selected && sign) {
        copy->setPosition(sign->getPosition());
        copy->setVisible(lessons <= 0);
        selected->addChild(copy);
    }
    const eng::Vec2 countdownAt(p.width / 2 + 22, p.height / 2 + 6);
    if (eng::Label* countdown =
            GameLabel::create(dataManager->restLessonTime(), 26, eng::Color3B::WHITE)) {
        countdown->setAnchorPoint(eng::anchor::Middle);
        countdown->setPosition(countdownAt);
        countdown->setVisible(lessons <= 0);
        // lessonStaminaTick finds the label by this tag and rewrites its text on each tick while
        // no lesson is left.
        normal->addChild(countdown, kTagLessonCountdown, kTagLessonCountdown);
    }
    // The tick updates the normal picture alone, so the pressed one shows fixed dashes in place of
    // a time that would go stale.
    if (eng::Label* dashes = GameLabel::create("--:--", 26, eng::Color3B::WHITE);
        dashes && selected) {
        dashes->setAnchorPoint(eng::anchor::Middle);
        dashes->setPosition(countdownAt);
        dashes->setVisible(lessons <= 0);
        selected->addChild(dashes);
    }
}

void GameScene::showAdDorv() {
    eng::Sprite* normal = eng::Sprite::create("img/ad.png");
    eng::Sprite* selected = eng::Sprite::create("img/ad.png");
    if (!normal || !selected)
        return;
    // The pressed picture is drawn smaller, 0.6 against 0.7, so the icon shrinks under the finger;
    // the two scales need two sprites.
    normal->setScale(0.7f);
    selected->setScale(0.6f);
    eng::MenuItemSprite* icon = eng::MenuItemSprite::create(normal, selected, [](eng::MenuItem*) {
        Quibmanager::getInstance()->QuibManagerCallJni("taptap");
    });
    icon->setPosition(visibleOrigin.x + visibleSize.width / 2 - 150,
                      visibleOrigin.y + visibleSize.height - 230);
    eng::Menu* menu = eng::Menu::create({icon});
    menu->setPosition(0, 0);
    addChild(menu, kTagPromoMenu, kTagPromoMenu);
}

void GameScene::setTouchEvent() {
    auto* listener = eng::EventListenerTouchOneByOne::create();
    // Touches are passed on, so this listener over the whole scene doesn't keep them from other
    // listeners.
    listener->setSwallowTouches(false);
    // The touch must be accepted at its start, or the end, where all the tests are made, would not
    // be reported.
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    listener->onTouchEnded = [this](eng::Touch* touch, eng::Event*) {
        if (dataManager->getTutorialState() <= kTutorialDone)
            return;
        // While the toy fever's end still lies ahead of the clock, a tap on the character opens no
        // petting screen.
        if (dataManager->useItemTime(Config::kItemToyFever) > eng::Clock::now())
            return;
        if (!charaRect.containsPoint(touch->getLocation()))
            return;
        ShutterLayer* petting = ShutterLayer::create(true);
        if (!petting) {
            ENG_LOG_ERROR("home: the petting screen could not be made");
            return;
        }
        addChild(petting, Config::kTagShutterLayer, Config::kTagShutterLayer);
    };
    eng::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, this);
}

// --- Coins, share and the daily video ------------------------------------------------------------

void GameScene::showPlusCoin(int n) {
    eng::Node* gauge = header ? header->getChildByTag(kTagCoinGauge) : nullptr;
    if (!gauge)
        return;
    // The glyph after "9" in the number map is the plus sign.
    eng::Label* label = eng::Label::createWithCharMap("img/number.png", 25, 25, '0');
    if (!label)
        return;
    // The map starts at '0', so ':' is its eleventh cell, right after '9'; a gain of 25 is written
    // as ":25" and drawn as +25.
    label->setString(":" + std::to_string(n));
    label->setAnchorPoint(eng::anchor::BottomRight);
    const eng::Size c = gauge->getContentSize();
    label->setPosition(gauge->getPositionX() + c.width / 2 - 22,
                       gauge->getPositionY() + c.height / 2 - 10);
    header->addChild(label);
    // The label drifts up 5 units in 0.8 s and then removes itself, so quick gains may overlap but
    // leave nothing behind in the header.
    label->runAction(eng::Sequence::create(
        {eng::MoveTo::create(0.8f, eng::Vec2(label->getPositionX(), label->getPositionY() + 5)),
         eng::RemoveSelf::create()}));
}

void GameScene::refreshCoinLabel() {
    eng::Node* gauge = header ? header->getChildByTag(kTagCoinGauge) : nullptr;
    if (gauge && !gauge->getChildren().empty()) {
        if (auto* label = dynamic_cast<eng::Label*>(gauge->getChildren().front()))
            label->setString(std::to_string(dataManager->getCoin()));
    }
}

std::string GameScene::getScreenShotFilePath() {
    const std::string path = eng::FileUtils::getInstance().getWritablePath() + kScreenShotFile;
    ENG_LOG_DEBUG("スクショ: %s", path.c_str());
    return path;
}

void GameScene::saveScreenShot() {
    // The logo is looked up by frame name, so its sheet must be loaded first. Without the logo the
    // picture is still taken.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kShareSheet, kShareTexture);
    // The file at this path is about to be written again; a texture kept under the same key would
    // still show the previous shot.
    eng::TextureCache::getInstance().removeTextureForKey(getScreenShotFilePath());
    eng::Sprite* logo = eng::Sprite::createWithSpriteFrameName("logo01.png");

    eng::Director* director = eng::Director::getInstance();
    const eng::Size win = director->getWinSize();
    eng::RenderTexture* target =
        eng::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (!target)
        return;
    target->setPosition(win.width / 2, win.height / 2);
    // Drawing between begin and end goes into the target. The running scene comes first and the
    // logo after it, so the logo lies on top at the bottom centre.
    target->begin();
    if (logo)
        logo->setPosition(win.width / 2, logo->getContentSize().height / 2);
    if (eng::Scene* running = director->getRunningScene())
        target->visit(running);
    if (logo)
        target->visit(logo);
    target->end();

    // The save answers through a callback, and the home scene may be gone by then. The callback
    // holds this token and checks it before it touches the scene.
    std::weak_ptr<const void> alive = lifeline.watch();
    target->saveToFile(kScreenShotFile, [this, alive](eng::RenderTexture*, const std::string&) {
        if (!alive.expired())
            showScreenShotWindow();
    });
}

void GameScene::showScreenShotWindow() {
    SmallLayer* popup = SmallLayer::addTo(this, kTagDailyMovieWindow, visibleOrigin);
    if (!popup)
        return;
    // Starts with no size and no opacity; popIn is called at the very end, when all the content is
    // in place.
    popup->setScale(0);
    popup->setOpacity(0);

    eng::Scale9Sprite* frame = SmallLayer::createFrame(530);
    if (!frame)
        return;
    frame->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    popup->addChild(frame);
    const eng::Size f = frame->getContentSize();
    if (eng::Sprite* plate = SmallLayer::addTitlePlate(popup, frame))
        SmallLayer::addTitle(plate, "每日视频奖励");

    eng::Label* body =
        eng::Label::createWithTTF(eng::TTFConfig(kFont, 30), "每天观看一次视频可获得道具！",
                                  eng::TextHAlignment::Center, 500);
    // The picture and the button are placed by the text's height as well. With a frame 530 high
    // and a half height of 15, the text sits at 450, the picture at 315 and the button at 105;
    // with no text the half height counts as 0.
    const float bodyHalf = body ? body->getContentSize().height / 2 : 0.f;
    if (body) {
        body->setColor(COLOR_PINK);
        body->setAnchorPoint(eng::anchor::Middle);
        body->setPosition(f.width / 2, f.height - bodyHalf - 65);
        frame->addChild(body);
    }
    if (eng::Sprite* picture = eng::Sprite::create("img/pop_movie.png")) {
        picture->setPosition(f.width / 2, f.height - bodyHalf - 200);
        frame->addChild(picture);
    }
    // The receive button is there only when the reward is due; otherwise the window shows just the
    // text and the picture.
    if (dataManager->isSnsItem()) {
        eng::MenuItemSprite* receive = SmallLayer::createButton(
            "img/b_receive.png", AudioManager::kOpenSound, [this, popup](eng::MenuItem* sender) {
                // Asked again at the tap, since the wait may have been restarted while the window
                // was open.
                if (!dataManager->isSnsItem())
                    return;
                // The wait starts again only when "ADOK" comes back: one request per window.
                sender->setEnabled(false);
                Quibmanager::getInstance()->QuibManagerCallJni("dailymovie");
                closeScreenShotWindow(popup);
            });
        if (receive) {
            receive->setPosition(f.width / 2, f.height - bodyHalf - 410);
            SmallLayer::addButtonMenu(frame, {receive});
        }
    }
    eng::MenuItemSprite* close = SmallLayer::createButton(
        "img/b_close.png", AudioManager::kCloseSound, [this, popup](eng::MenuItem*) {
            closeScreenShotWindow(popup);
            // Drops the share sheet and its texture that saveScreenShot loaded; the next shot
            // loads them again.
            eng::TextureCache::getInstance().removeTextureForKey(kShareTexture);
            eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kShareSheet);
        });
    if (close) {
        // The button hangs on the popup, not the frame, so its place is worked out from the
        // frame's position: at the right end of the top edge.
        close->setPosition(frame->getPositionX() + f.width / 2 - close->getContentSize().width / 2,
                           frame->getPositionY() + f.height / 2);
        SmallLayer::addButtonMenu(popup, {close});
    }

    popup->popIn();
}

// The popup leaves the scene after the 0.2 s shrink rather than at once, so the button whose
// callback made this call is not removed while the callback runs.
void GameScene::closeScreenShotWindow(eng::Node* popup) {
    popup->setOpacity(0);
    popup->runAction(
        eng::Sequence::create({eng::ScaleTo::create(0.2f, 0.f), eng::RemoveSelf::create()}));
}

// --- Toys, tutorial, talk ------------------------------------------------------------------------

int GameScene::toyCheck() {
    for (int slot = 0; slot < kToySlots; ++slot) {
        if (!getChildByName(eng::format("toy%02d", slot)))
            return slot;
    }
    return -1;
}

// Brings the stored number of toys back onto the screen. A number above the slots is cut to
// kToySlots and stored again. Slots already filled are skipped, so a second call makes no doubles,
// and the toys go in uncounted because the stored number already includes them.
void GameScene::setRestToy() {
    restToyCount = dataManager->getToyNum();
    if (restToyCount > kToySlots - 1) {
        restToyCount = kToySlots;
        dataManager->toyNumSet(kToySlots);
    }
    for (int slot = 0; slot < restToyCount; ++slot) {
        if (!getChildByName(eng::format("toy%02d", slot)))
            addToy(slot, false);
    }
}

void GameScene::dropToy() {
    // The fever's time decides its end, not the sparkles, which may be gone or never made.
    const bool fever = dataManager->useItemTime(Config::kItemToyFever) > eng::Clock::now();
    if (fever) {
        showFeverSparkles();
    } else if (feverShown) {
        // feverShown makes this branch run once per fever, so the main music is not started again
        // on every later call.
        feverShown = false;
        removeChildByTag(kTagFeverParticle);
        audioManager->playBgm(AudioManager::kMainBgm);
    }
    const int slot = toyCheck();
    // Two limits hold: the stored number and the free slots on the screen. Either one being full
    // stops the drop.
    if (dataManager->getToyNum() > kToySlots - 1 || slot < 0)
        return;
    // During the fever every call drops a toy; otherwise a call does so when the clock value
    // divides by 5, such as 1005 but not 1006.
    if (fever || eng::Clock::now() % 5 == 0)
        addToy(slot, true);
}

void GameScene::showFeverSparkles() {
    // Set before the particles are made, so that dropToy still ends the fever and brings the main
    // music back when they can't be created.
    feverShown = true;
    auto* sparkles = getChildByTag<eng::ParticleSystem*>(kTagFeverParticle);
    if (!sparkles) {
        sparkles = eng::ParticleSystem::create("effect/particle_texture_kira.plist");
        if (!sparkles)
            return;
        sparkles->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        addChild(sparkles, kTagFeverParticle, kTagFeverParticle);
    }
    // The definition's duration may be shorter than the fever.
    if (!sparkles->isActive())
        sparkles->resetSystem();
}

void GameScene::addToy(int slot, bool counted) {
    ObjSprite* toy = ObjSprite::create();
    if (!toy)
        return;
    // A new toy raises the stored number, one restored by setRestToy doesn't. This comes after the
    // null check, so a toy that could not be made is not counted, and the addition stops at the
    // int limit.
    if (counted)
        dataManager->toyNumSet(eng::saturatingAdd(dataManager->getToyNum(), 1));
    toy->setPosition(toyPlace());
    // The name marks the slot as taken and must keep the format that toyCheck and setRestToy
    // search for. The tag is the same for all toys.
    toy->setName(eng::format("toy%02d", slot));
    addChild(toy, kTagToy, kTagToy);
}

eng::Vec2 GameScene::toyPlace() const {
    const float ox = visibleOrigin.x, oy = visibleOrigin.y;
    // The remainder runs from 0 to 339, so with an origin of 0 the toy lands between 240 and 579.
    const float y = std::floor(static_cast<float>(eng::Random::random32() % 340) + oy + 240);
    // At least 1, because the width is the divisor of the remainder below and must not be 0.
    const auto width = static_cast<uint32_t>(std::max(1.f, visibleSize.width));
    float x = ox + static_cast<float>(eng::Random::random32() % width);
    if (charaRect.containsPoint(eng::Vec2(x, y))) {
        const eng::Node* boy = getChildByTag(kTagChara);
        const float boyX = boy ? boy->getPositionX() : charaRect.getMidX();
        // Moves the toy away from the character's centre: right of it goes further right, while
        // left of it or exactly on it goes left. With no character node the middle of charaRect
        // stands in.
        x += x > boyX ? kToyAside : -kToyAside;
    }
    return eng::Vec2(x, y);
}

void GameScene::showChick() {
    MobCharaSprite* chick = MobCharaSprite::create(this);
    if (!chick)
        return;
    // Starts half its width beyond the right edge, so it is just out of sight when anim begins.
    chick->setPosition(visibleOrigin.x + visibleSize.width + chick->getContentSize().width / 2,
                       visibleOrigin.y + visibleSize.height - 170);
    addChild(chick, kTagChick, kTagChick);
    chick->anim();
}

void GameScene::createTalkSprite(const std::string& picture, const std::string& text) {
    // The talk window lives inside the tutorial overlay, so without one there is nowhere to put it
    // and the call ends with a log line.
    eng::Node* overlay = getChildByTag(Config::kTagTutorialLayer);
    if (!overlay) {
        ENG_LOG_DEBUG("home: no tutorial overlay for the talk window");
        return;
    }
    eng::Layer* layer = TalkWindow::addLayer(overlay, visibleOrigin);
    eng::Scale9Sprite* frame = SmallLayer::createFrame(230);
    if (!frame)
        return;
    frame->setPosition(visibleSize.width / 2, visibleSize.height / 4);
    const eng::Size& f = frame->getContentSize();
    if (eng::Sprite* speaker = eng::Sprite::create(picture)) {
        // Anchored at its left middle, the speaker lines up with the frame's left edge and has its
        // centre 20 above the frame's top.
        speaker->setAnchorPoint(eng::Vec2(0.f, 0.5f));
        speaker->setPosition(frame->getPositionX() - f.width / 2,
                             frame->getPositionY() + f.height / 2 + 20);
        layer->addChild(speaker);
    }
    TalkWindow::addFrame(layer, frame);
    TalkWindow::typeText(frame, text, eng::Vec2(20, f.height - 40), 500);
    TalkWindow::addNextMark(frame, [this] {
        // At state 18 this callback leaves tapEnabled as it is; at other states it lets the player
        // tap on.
        if (dataManager->getTutorialState() != 18)
            tapEnabled = true;
    });
}
