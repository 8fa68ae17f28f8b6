// GameScene: the home scene, the hub every other screen opens on.
//
// A plain layer in a scene of its own: the room with the raised boy, the header (friendship,
// mood, level, star coins) and the footer (album, shop, lesson with its badge and countdown),
// the settings and share buttons, and the layers of the other screens as its children. Those
// screens report back only through flags and counters of DataManager, which update() polls
// every frame. A home scene is never reused: a fresh one replaces the running scene whenever
// the game wants the hub rebuilt.
//
// The custom event "ADOK" (the daily video was watched) has exactly one listener at a time: the
// newest home scene's, bound to that scene's life, so no event can reach a scene that is gone.
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "Config.h"
#include "engine/Event.h"
#include "engine/Layer.h"
#include "engine/Lifeline.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/Types.h"

class AudioManager;
class SmallLayer;
class DataManager;

class GameScene : public eng::Layer {
public:
    // --- Node tags (each child is added with its tag as z-order) ------------------------------
    // Children of the home scene; the screens opened on it use the shared Config::kTag… tags
    // (lesson 23, shop 38, album 40, petting 58, tutorial overlay 61, popups 64).
    static constexpr int kTagRoomBg = 7;
    static constexpr int kTagFeverParticle = 8;  // toy-fever sparkles
    static constexpr int kTagCornerMenu = 9;     // settings and share buttons
    static constexpr int kTagChara = 10;         // the boy, a MainCharaSprite
    static constexpr int kTagToy = 13;           // every toy in the room
    static constexpr int kTagFooter = 15;
    static constexpr int kTagHeader = 19;
    static constexpr int kTagPromoMenu = 20;  // the cross-promotion icon's menu
    static constexpr int kTagChick = 21;
    static constexpr int kTagSettingLayer = 36;
    static constexpr int kTagDailyMovieWindow = 37;
    // Inside the footer: the menu of its three buttons and the lesson badge.
    static constexpr int kTagFooterMenu = 16;
    static constexpr int kTagLessonBadge = 18;
    // On the lesson button's normal picture while no lesson is left: the countdown label.
    static constexpr int kTagLessonCountdown = 17;
    // Inside the header: the star-coin gauge, whose first child is the coin label.
    static constexpr int kTagCoinGauge = 20;
    // In the tutorial overlay: the friendship picture of the gift steps.
    static constexpr int kTagTutorialPicture = 63;

    // Toy slots: toys are named "toy%02d" with their slot, 0 to kToySlots - 1.
    static constexpr int kToySlots = 15;

    // --- Creation -----------------------------------------------------------------------------
    // A new scene holding one new home scene (added without tag).
    static eng::Scene* createScene();
    // Null when init fails.
    static GameScene* create();
    bool init() override;
    ~GameScene() override;

    // The home scene's copy of the raised boy's record.
    virtual Config::CharaData getCharaData() const;
    virtual void setCharaData(Config::CharaData data);

    // --- Frame loop and events ----------------------------------------------------------------
    void update(float dt) override;
    // The daily video reward: grants an item now and raises the notice flag 1 s later.
    void QuibADOK(eng::EventCustom* event);

    // --- Opening the other screens ------------------------------------------------------------
    // The lesson screen while stamina is left, else the stamina video offer.
    void showLessonWindow();
    void showAlbumWindow();
    void showShopWindow();
    void showSettingWindow();

    // --- Builders, called once by init in this order ------------------------------------------
    void showBg();         // room, settings and share buttons
    void showFooter();     // album, shop and lesson buttons, lesson badge and countdown
    void showHeader();     // placed from the footer: friendship gauge, mood, level, coins
    void showMain();       // the boy and charaRect
    void showAdDorv();     // the cross-promotion icon, when the bridge asks for it
    void setTouchEvent();  // a tap on the boy opens the petting screen

    // --- Coins, share and the daily video -----------------------------------------------------
    // The rising "+n" at the coin gauge.
    void showPlusCoin(int n);
    // The coin gauge's label shows DataManager's coins again.
    void refreshCoinLabel();
    // Renders the screen into "screenshot.jpg", then opens the daily-video window.
    void saveScreenShot();
    // The writable directory followed by "screenshot.jpg".
    std::string getScreenShotFilePath();
    void showScreenShotWindow();

    // --- Toys, tutorial, talk -----------------------------------------------------------------
    // Lays the saved toys out again in their slots.
    void setRestToy();
    // The lowest free toy slot, or -1 when all are taken.
    int toyCheck();
    // One toy tick: sparkles while toy fever lasts, the main music back at the first tick after
    // it, and a toy in the lowest free slot when due.
    void dropToy();
    // Runs the step of the current tutorial state and advances it (GameSceneTutorial.cpp).
    // States without a step (35 and above) stay as they are.
    void showTutorial();
    // A talk window in the tutorial overlay, replacing the one it holds: `picture` beside the
    // typed `text`.
    void createTalkSprite(const std::string& picture, const std::string& text);
    // What runs the tutorial step of `state`.
    enum class TutorialTrigger {
        Init,          // GameScene::init of a new home scene
        OverlayTap,    // the overlay's tap rule
        LessonButton,  // the footer's lesson button
        ShopButton,    // showShopWindow
        Report,        // another screen's tutorial flag (lesson run, petting, shop, story)
        NoToyLeft,     // the frame loop, once every toy of the room is picked up
        RewardButton,  // the reward window's receive button
        Never,         // no step runs at this state
    };
    static TutorialTrigger tutorialTrigger(int state);

    // --- State (read by the screens opened on the home scene and by tests) --------------------
    eng::Size visibleSize;
    eng::Vec2 visibleOrigin;
    DataManager* dataManager = nullptr;
    AudioManager* audioManager = nullptr;
    eng::Rect charaRect;                          // catches taps on the boy
    eng::Node* header = nullptr;                  // child at kTagHeader
    eng::MenuItemSprite* lessonButton = nullptr;  // the footer's lesson button
    float toyTimer = 0.f;                         // seconds toward the next toy tick
    float secondTimer = 0.f;                      // seconds toward the next one-second tick
    bool tapEnabled = false;                      // the tutorial overlay advances on taps
    int lastTutoState = -1;                       // tutorial state at the last advancing tap
    int restToyCount = 0;                         // toys setRestToy lays out
    bool feverShown = false;                      // this scene shows a toy fever
    Config::CharaData charaData;

private:
    template <class T, class... Args>
    friend T* eng::createObject(Args&&... args);  // create() builds through the private constructor
    GameScene();

    // Frame-loop steps that read better apart.
    void secondTick();
    void lessonStaminaTick();
    // A popup at the visible origin, at Config::kTagSmallLayer.
    SmallLayer* addPopup();
    // The friendship bar's percentage for a record.
    static float friendlyPercent(const Config::CharaData& data);
    // The fever's sparkles at kTagFeverParticle, started again whenever they have run out.
    void showFeverSparkles();
    // A toy (placed, named for `slot`, added at kTagToy); `counted` raises the saved toy count.
    void addToy(int slot, bool counted);
    // Where a new toy lands: a random point of the room's floor band, moved aside off the boy.
    eng::Vec2 toyPlace() const;
    static constexpr float kToyAside = 110;
    // The chick's visit: beyond the right edge, at kTagChick, on its flight.
    void showChick();
    void closeScreenShotWindow(eng::Node* popup);

    // The tutorial's pieces (GameSceneTutorial.cpp).
    struct TutorialStep;
    static const TutorialStep kTutorialSteps[];
    eng::LayerColor* tutorialOverlay();  // made, with its sheet and touch rule, when missing
    void onTutorialTap();
    void tutorialClear();  // no talk window, overlay clear
    void tutorialDim();
    void tutorialTalk(int chick, const char* text);
    // The hand, placed by `place` from its own size, in the overlay at tag 62, jumping.
    eng::Sprite* tutorialHand(const std::function<eng::Vec2(eng::Size)>& place,
                              bool mirrored = false);
    // (F.x - F.w/2 + B.x + B.w/2, F.y + L.y) for the footer button B.
    eng::Vec2 footerHandPlace(const char* button) const;
    void setFooterButtonEnabled(const char* button, bool enabled);
    void replaceForTutorial();  // the next state on a new home scene
    void showTutorialIntro();
    void showTutorialReward();

    eng::Lifeline lifeline;  // the screenshot callback runs only while the scene lives
};
