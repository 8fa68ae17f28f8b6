// ShutterLayer: the petting screen. The player strokes the raised boy's head: a drag over the
// head that lasts 2 s in total completes a stroke, which shows a line, raises friendship by half
// the level's lesson reward and, by mode, spends the stroke counter or raises the mood.
//
// Modes (the argument of create is the home mode):
// - home, create(true): the home scene's tap on the boy; strokes spend the counter (at most 5,
//   one back every 600 s while this screen runs, a video refills it); a return button leaves.
// - fever, create(false) with the hand-fever flag set (openFever): after a start button, 10.5 s
//   of free strokes; the first stroke completed after that ends it.
// - tutorial, create(false) during the tutorial: one stroke, then the closing line.
// - praise, create(false) otherwise: an opening line, one stroke, then the closing line.
// Outside home mode each stroke adds 30 mood points.
//
// The layer swallows every touch, so nothing below it is touched. Its update runs while the
// screen is open; it stops at each completed stroke and starts again (home: 2 s later; fever:
// at once; tutorial and praise: never). A level-up at a stroke replaces the scene with the
// level-up story 1.3 s later; until then return, the video button and strokes do nothing.
// Always added at tag and z-order Config::kTagShutterLayer. Main thread only.
#pragma once

#include <string>

#include "Config.h"
#include "engine/Layer.h"
#include "engine/Value.h"

namespace eng {
class Button;
class Label;
class ProgressTimer;
class Sprite;
}  // namespace eng

class AudioManager;
class DataManager;
class MainCharaLwfNode;

class ShutterLayer : public eng::Layer {
public:
    // --- Node tags (tag = z-order) --------------------------------------------------------------
    static constexpr int kTagContent = 24;     // on the layer
    static constexpr int kTagReturnMenu = 60;  // on the layer (home mode)
    static constexpr int kTagRoom = 7;         // in the content layer from here on
    static constexpr int kTagSparkle = 8;
    static constexpr int kTagFace = 10;
    static constexpr int kTagMeter = 14;  // the stroke meter's pieces (home mode)
    static constexpr int kTagHeader = 19;
    static constexpr int kTagStartMenu = 55;
    static constexpr int kTagHintHand = Config::kTagTutorialHand;
    static constexpr int kTagTalkBase = 64;
    static constexpr int kTagTvMenu = 66;
    static constexpr int kTagMoviePopup = 67;
    static constexpr int kTagMovieFrame = 68;
    static constexpr int kTagHearts = 86;
    static constexpr int kTagHand = 88;
    static constexpr int kTagFeverFrame = 92;
    static constexpr int kTagFeverTimer = 93;
    static constexpr int kTagHeartFrame = 14;       // in the hand cursor
    static constexpr int kTagHeartGauge = 56;       // in the hand cursor
    static constexpr int kTagFriendlyPicture = 59;  // on the talk base layer
    // --- Action tags ----------------------------------------------------------------------------
    static constexpr int kActionHeartFill = 89;
    static constexpr int kActionHeartDrain = 90;
    static constexpr int kActionFeverTimer = 91;

    // Face states of charaFacePath.
    enum Face {
        kFaceIdle = 1,
        kFacePetted = 2,
        kFaceTapped = 3,
        kFaceFeverDone = 4,
        kFaceDone = 5
    };

    static constexpr float kStrokeSeconds = 2.0f;
    static constexpr float kFeverSeconds = 10.5f;

    // --- Creation -------------------------------------------------------------------------------
    static ShutterLayer* create(bool home);
    virtual bool init(bool home);
    ~ShutterLayer() override;
    // The hand-fever item's petting screen: raises the hand-fever flag and adds the screen in
    // fever mode to `host` (a layer at the visible origin, such as the shop) at
    // Config::kTagShutterLayer, placed at minus the origin. Null when it can't be made.
    static ShutterLayer* openFever(eng::Node* host);

    // --- The stroke model -----------------------------------------------------------------------
    void update(float dt) override;
    void setTouchEvent();

    // --- Faces ----------------------------------------------------------------------------------
    void showChara();
    // "lwf/<name>/<name>.lwf" of the raised boy's costume and `state` (fever shows 5 as 4).
    std::string charaFacePath(int state) const;
    // Shows that face unless it is shown already; a face that can't be loaded keeps the old one.
    void charaFaceChanges(const char* path);
    void showPlusFriendly(int points);

    // --- Talk, meter and the video window -------------------------------------------------------
    eng::Layer* createBaseLayer();
    eng::Layer* createTalkSprite(std::string name, std::string text);
    std::string getFeverTalk(bool start) const;
    // Replaces every `from` by `to`, left to right; inserted text is not searched again. An empty
    // `from` changes nothing.
    static void strReplaceShutter(std::string& text, const std::string& from,
                                  const std::string& to);
    // The line a talk list offers: an entry drawn with rand() among its first five, or an empty
    // dictionary for an empty list.
    static eng::ValueMap drawLine(const eng::ValueVector& list);
    void showHappy();
    void showMeter();
    void ShowMovieWindow();

    static const std::string BEGIN_TALK[3];
    static const std::string END_TALK[3];

private:
    template <class T, class... Args>
    friend T* eng::createObject(Args&&... args);  // create() builds through the private constructor
    ShutterLayer();

    void startFever();
    void completeStroke();
    void continueHome();
    void refillStep();
    // The meter's count (the first child of "rest", when present) shows the stroke counter.
    void showNadeCount();
    void refreshMovieWindow();
    void closeMovieWindow();
    // Speaks an entry of a talk list: its words in the talk window and its voice.
    void speakLine(const eng::ValueVector& list);
    void tapReaction();
    void onDragEnded(bool tapped, const eng::Vec2& at);
    void playLevelUpStory();
    eng::ProgressTimer* heartGauge() const;

    eng::Size visibleSize;
    eng::Vec2 visibleOrigin;
    DataManager* dataManager;
    AudioManager* audioManager;
    eng::Layer* contentLayer = nullptr;
    MainCharaLwfNode* faceNode = nullptr;
    eng::Rect headRect;
    eng::Sprite* handSprite = nullptr;
    Config::CharaData charaData;
    eng::Sprite* headerSprite = nullptr;
    float strokeTime = 0.f;
    float tickTime = 0.f;
    bool nadeFlg = true;
    bool feverFlg = false;
    bool homeFlg = false;
    bool closeFlg = false;
    bool dragFlg = false;
    float holdTime = 0.f;
    float effectTime = 0.f;
    bool touchFlg = false;
    eng::ValueVector tapTalkList;
    eng::ValueVector nadeTalkList;
    float movieTime = 0.f;
    float movieCoolTime = 3600.f;
    eng::Label* movieTimeLabel = nullptr;
    eng::Button* movieButton = nullptr;
    eng::Sprite* movieWaitSprite = nullptr;
    bool lvUpPending = false;  // the level-up story is about to replace the scene
};
