// ActionLayer: the stage after a friendship level-up, a tap-timing minigame in a scene of its own.
//
// A pointer circles a ring; a star waits on it; a tap while the pointer covers the star is a hit
// (the gauge fills and the pointer turns back), a tap beside it or a star the pointer passes is a
// miss (the gauge drains; a pass costs nothing for a second after a hit). At time-up a gauge of
// at least 70 % clears the stage: the boy keeps his new level (and at levels 2 to 4 a costume is
// unlocked); otherwise the level is taken back. The result is saved at once, and the next touch
// hands it to a scenario player, which later sends the player home through replaceGameScene.
//
// The gauge is judged on its logical value, an integer percent changed at once by each hit, miss
// or pass; the bar only animates toward it. The layer is named "Action": the scenario player
// tells the stage apart by that name. Main thread only.
#pragma once

#include "Config.h"
#include "engine/Event.h"
#include "engine/Layer.h"

class AudioManager;
class DataManager;

namespace eng {
class Sprite;
class Texture2D;
}  // namespace eng

class ActionLayer : public eng::Layer {
public:
    // Node tags (each also the node's z-order).
    static constexpr int kTagRing = 50;
    static constexpr int kTagStar = 51;
    static constexpr int kTagCarrier = 52;
    static constexpr int kTagGauge = 53;
    static constexpr int kTagPauseButton = 54;
    static constexpr int kTagStartMenu = 55;
    static constexpr int kTagTimeGauge = 56;
    static constexpr int kTagHitParticle = 85;
    static constexpr int kTagGaugeMove = 1;  // action tag of the bar's move toward the gauge

    static constexpr int kClearGauge = 70;  // percent at time-up that clears the stage

    // By friendship level - 1, levels 1 to 5.
    static const float ACTION_SPEED[5];
    static const int ACTION_POINT[5];
    static const int ACTION_POINT_DOWN[5];

    // The stage's numbers for a boy's record.
    struct Params {
        float limitTime;
        float turnTime;  // one half turn of the pointer; never below one frame
        int actionPoint;
        int actionPointDown;
    };
    static Params paramsFor(const Config::CharaData& record);

    // The result rule on the raised boy's record (cleared: costume unlocked at levels 2 to 4;
    // failed: the level taken back), stored with the stage marker at 1 and saved.
    static void applyResult(bool cleared);

    // A new scene holding a new stage. Should the stage fail to build, the stage counts as
    // failed and the scene is a new home scene.
    static eng::Scene* createScene();
    static ActionLayer* create();
    bool init() override;
    ~ActionLayer() override;

    void gameStart();
    void update(float dt) override;
    void showTime();
    void showObj();
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    void showPauseBtn();
    void showPauseWindow();
    void endAction();
    // Back to a new home scene; a second call does nothing.
    void replaceGameScene();

    // --- State, for the screen's tests --------------------------------------------------------
    int getGauge() const { return gauge; }
    float getPlayTime() const { return playTime; }
    int getHitCount() const { return hitCount; }
    bool isCleared() const { return clearFlg; }
    bool isTimeUp() const { return timeUpFlg; }
    const Params& getParams() const { return params; }

private:
    template <class T, class... Args>
    friend T* eng::createObject(Args&&... args);  // create() builds through the private constructor
    ActionLayer() = default;

    // Where the pointer stands now, in the layer's coordinates.
    eng::Vec2 pointerPosition() const;
    // Changes the logical gauge by `delta` (clamped to 0 .. 100) and moves the bar toward it.
    void moveGauge(int delta);
    void miss();
    void hit(eng::Node* star);
    void turnPointer(float degrees);
    void startDance();
    void timeUp();
    void resumeGame();
    void openHowTo();

    eng::Size visibleSize;
    eng::Vec2 visibleOrigin;
    DataManager* dataManager = nullptr;
    AudioManager* audioManager = nullptr;
    float playTime = 0;
    int hitCount = 0;
    eng::EventListenerTouchOneByOne* touchListener = nullptr;
    bool clearFlg = false;
    bool timeUpFlg = false;
    bool starInFlg = false;
    float graceTime = 0;
    Params params{};
    int gauge = 0;  // the logical gauge, percent
    bool homeRequested = false;
    eng::Sprite* dancer = nullptr;
    eng::Texture2D* dancerStart = nullptr;
};
