// SelectScene: the boy selection after the opening. The three boys stand side by side; a tap opens
// a boy's profile view (portrait, name plate, the five profile lines of "plist/vandrel.plist", his
// voice) with a button to raise him and one to look at another boy. Raising him asks to confirm;
// yes makes him the raised boy, marks the opening as done and fades to the home scene.
//
// The choice lives in memory only until the tutorial ends (DataManager::save writes nothing
// before). At most one profile view and one confirmation exist at a time, and yes acts once.
// The buttons' frames come from the sheet "img/tutorial.plist" that the title scene loaded.
// Main thread only.
#pragma once

#include "engine/Layer.h"
#include "engine/Types.h"

class AudioManager;
class DataManager;

class SelectScene : public eng::Layer {
public:
    static constexpr int kTagCharaDetail = 43;  // the profile view, also its z-order

    static eng::Scene* createScene();
    static SelectScene* create();
    bool init() override;

    // The profile view of boy 0, 1 or 2, at kTagCharaDetail.
    void showCharaDetail(int boy);
    // The confirmation for that boy, at Config::kTagSmallLayerSub over the profile view.
    void showCharaWindow(int boy);

private:
    template <class T, class... Args>
    friend T* eng::createObject(Args&&... args);  // create() builds through the private constructor
    SelectScene();

    void choose(int boy);

    eng::Size visibleSize;
    eng::Vec2 visibleOrigin;
    DataManager& dataManager;
    AudioManager& audioManager;
};
