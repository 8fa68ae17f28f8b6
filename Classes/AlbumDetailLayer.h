// AlbumDetailLayer: a boy's profile page, opened from his icon in the album and slid in from the
// top. It shows his portrait in the costume he wears, his name plate and his profile card; the
// switch turns the card over to his friendship level and three stats with their gauges. Four
// costume buttons, two by two, show the costumes he has unlocked; choosing one dresses the
// portrait and stores the choice at once (DataManager::charaCostumeUpdate, which raises the
// home scene's costume-change flag and saves).
//
// Everything, both cards included, is built once in init; the switch only changes visibility.
// The page swallows every touch, so the album under it cannot be touched while it is open.
// Main thread only.
#pragma once

#include "Config.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Types.h"

class AudioManager;
class DataManager;

class AlbumDetailLayer : public eng::LayerColor {
public:
    // Tags (also z-orders) in the content layer (Config::kTagProfileContent), beside the
    // profile card at Config::kTagProfileCard.
    static constexpr int kTagStatsCard = 46;
    static constexpr int kTagCostumeMenu = 47;
    static constexpr int kTagCostumeFrame = 49;  // named "select"

    // The page of boy 0, 1 or 2; null when the colour layer cannot be made.
    static AlbumDetailLayer* create(int boy);
    virtual bool init(int boy);

    // The friendship gauge's percentage: the points of the level against its threshold.
    static float friendlyPercent(const Config::CharaData& data);
    // A stat's level, 1 to 20, and its gauge's percentage inside the level (full at level 20).
    static int statLevel(int points);
    static float statPercent(int points);

private:
    template <class T, class... Args>
    friend T* eng::createObject(Args&&... args);  // create() builds through the private constructor
    AlbumDetailLayer();

    void showStatsCard(const eng::Node* card);
    void onReturn();
    void onSwitch();
    void onCostume(eng::MenuItem* button, int costume);

    eng::Size visibleSize;
    eng::Vec2 visibleOrigin;
    AudioManager& audioManager;
    DataManager& dataManager;
    int charaNum = 0;
    Config::CharaData charaData;
    eng::Layer* contentLayer = nullptr;
    int statOffset = 15;
    eng::Vec2 portraitPosition;  // where "charaSprite" stands, also when it must be made later
};
