// LessonLayer: the lesson screen, the lesson it runs and the outing's dialogue.
//
// The home scene opens it at Config::kTagLessonLayer while a stamina point is left. It shows the
// raised boy's status over a row of four lesson buttons: a first tap on a button selects it and
// previews its gains, a release on the selected button starts that lesson (actionStart). The same
// object then plays the lesson as a tap-driven run of steps (showLesson): the lesson picture and
// its line (for the outing, a dialogue read from "scenario/<boy>/scenario<k>.plist"), the result
// page, the gauges before and after, a tap strip and the hand-over to what comes next (the next
// lesson through the home scene's reload, the level story, or the stamina-out story).
//
// The save data changes only in actionStart and in an outing answer. The working record keeps
// the raw sums of the lesson so the pages show the raw gains; DataManager stores it normalised.
// The layer claims and swallows every touch, so nothing under it reacts. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "AudioManager.h"
#include "Config.h"
#include "DataManager.h"
#include "engine/Event.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

class LessonLayer : public eng::LayerColor {
public:
    // --- Tags used by this screen alone (each node's z-order is its tag) -------------------------
    static constexpr int kTagLessonBase = 24;   // the base layer holding the current screen
    static constexpr int kTagBackground = 25;   // the run's background
    static constexpr int kTagPicture = 27;      // the lesson picture; the boy in the outing
    static constexpr int kTagTitle = 28;        // the run's title bar
    static constexpr int kTagArrow = 34;        // the arrow under the selected button
    static constexpr int kTagGaugeFrame = 70;   // the frame of the before-and-after page
    static constexpr int kTagTapStrip = 72;     // the tap-to-continue strip
    static constexpr int kTagChoiceTop = 78;    // the first choice button; the next at 77, …
    static constexpr int kTagResult = 87;       // the result picture
    static constexpr int kTagStartHint = 1000;  // the strip with the start hint

    // Titles of the outing dialogues, by dialogue number.
    static const std::string SCENARIO_TITLE[10];

    // --- Creation --------------------------------------------------------------------------------
    static LessonLayer* create();
    ~LessonLayer() override;
    bool init() override;

    // --- The status screen -----------------------------------------------------------------------
    void baseLayerCreate();
    void showLessonScreen();
    void showActionMenu();
    // Selects the button under `point` (button-layer coordinates) and answers its box; over no
    // button nothing changes and the answer is the current selection rectangle.
    eng::Rect selectAction(const eng::Vec2& point);
    void showActionPt();
    int getLessonFriendlyPerPt(int kind) const;

    // --- The lesson run --------------------------------------------------------------------------
    void actionStart();
    float getSuccessPer() const;
    void showLesson();
    std::string getLessonName() const;

    // Replaces every `from` in `text` by `to`; inserted text is never searched again.
    static void strReplaceLesson(std::string& text, const std::string& from, const std::string& to);

    // --- State, for the screens and tests that look in -------------------------------------------
    int getSelectKind() const { return selectKind; }
    const eng::Rect& getSelectRect() const { return selectRect; }
    int getLessonStep() const { return lessonStep; }
    float getSuccessPerValue() const { return successPer; }
    const Config::CharaData& getWorkingRecord() const { return charaData; }
    size_t getOutingPagesLeft() const { return outingPages.size(); }
    int getAnswerNo() const { return answerNo; }

private:
    template <class T, class... Args>
    friend T* eng::createObject(Args&&... args);  // create() builds through the private constructor
    LessonLayer();

    // Status screen pieces.
    eng::Sprite* buttonOf(int kind) const;
    void onRowTouchBegan(const eng::Vec2& point);
    void onRowTouchMoved(const eng::Vec2& point);
    void onRowTouchEnded(const eng::Vec2& point);
    void onRowTouchCancelled();
    bool tutorialAllowsStart() const;
    void onReturn();
    // Turns a touch location into the button layer's coordinates.
    eng::Vec2 toButtonLayer(const eng::Vec2& location) const;

    // Lesson run pieces.
    void onRunTap();
    void showLessonLine();
    void showResultPage();
    void showBeforeAfter();
    void showTapStrip();
    void showHandOver();
    void startLevelStory();
    void startStaminaOutStory();

    // Outing pieces.
    void showOutingStart();
    void showOutingEntry();
    void onOutingAnswer();

    eng::Size visibleSize;
    eng::Vec2 visibleOrigin;
    AudioManager* audioManager = nullptr;
    DataManager* dataManager = nullptr;
    Config::CharaData charaData;
    Config::CharaData charaDataBefore;
    eng::Layer* baseLayer = nullptr;
    eng::Rect selectRect;
    int selectKind = Config::kTagSing;
    int touchKind = Config::kTagSing;
    eng::Sprite* singButton = nullptr;
    eng::Sprite* danceButton = nullptr;
    eng::Sprite* dashButton = nullptr;
    eng::Sprite* outingButton = nullptr;
    eng::Sprite* arrow = nullptr;
    eng::Label* friendlyPlusLabel = nullptr;
    eng::Label* singPlusLabel = nullptr;
    eng::Label* dancePlusLabel = nullptr;
    eng::Label* stadyPlusLabel = nullptr;
    eng::ProgressTimer* friendlyUpBar = nullptr;
    eng::ProgressTimer* singUpBar = nullptr;
    eng::ProgressTimer* danceUpBar = nullptr;
    eng::ProgressTimer* stadyUpBar = nullptr;
    eng::Sprite* moodUpSprite = nullptr;
    bool touching = false;
    bool tapEnabled = true;
    int lessonStep = 0;
    float successPer = 0.f;
    int lineCount = 0;
    bool secondPage = false;
    int answerNo = 0;
    std::vector<Config::ScenarioData> outingPages;
    int captionOffset = 12;

    // The button layer and its listener, and the return menu: switched off once return is
    // pressed, so nothing starts on a screen that is sliding away.
    eng::Layer* buttonLayer = nullptr;
    eng::EventListenerTouchOneByOne* rowListener = nullptr;
    eng::Menu* returnMenu = nullptr;
    // The outing boy's face as last applied (the sprite itself keeps the face it was made with).
    std::string outingFace;
};
