// AlbumLayer: the album the home scene opens over itself at Config::kTagAlbumLayer. It lists the
// three boys (icon, name, five hearts for the friendship level, a button to raise him instead of
// the current boy, a button to his gift stories) and the eleven stories of the game with the day
// each was seen; a seen story can be replayed. A boy's icon opens his profile page.
//
// A boy is open when he is the raised boy, or he or the boy after him (boy (i + 1) mod 3) has
// reached friendship level 3; only an open boy's buttons work. Raising a boy raised before saves
// and reloads the home scene; raising one for the first time plays his first gift story in a
// popup named "AlbumSmall", whose end reloads the home scene.
//
// Built once in init from the data at that moment; it closes by its return button (slide down,
// then removal) or goes with the home scene on a reload. It swallows every touch. Main thread
// only.
#pragma once

#include <string>
#include <vector>

#include "Config.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Types.h"

class AudioManager;
class DataManager;

class AlbumLayer : public eng::LayerColor {
public:
    // Tags (also z-orders) on the album, beside the shared title bar (42), popups (64, 65) and
    // scenario player (73).
    static constexpr int kTagAlbumScroll = 41;
    static constexpr int kTagAlbumDetail = 43;
    static constexpr int kTagStoryWindow = 48;

    static constexpr int kStories = 11;
    static constexpr int kGiftStories = 9;

    static AlbumLayer* create();
    bool init() override;

    // Whether boy `boy` can be looked at and raised, by the records `list` and the raised boy.
    static bool isOpen(const std::vector<Config::CharaData>& list, int mainChara, int boy);

    // The profile page of the boy, slid in from the top at kTagAlbumDetail.
    void showDetail(eng::MenuItem* sender, int boy);
    // The confirmation for raising the boy, at Config::kTagSmallLayer.
    void showCharaChangeWindow(int boy);
    // Makes the boy the raised one (his first gift story when he was never raised).
    void mainChange(int boy);
    // The boy's gift stories, at kTagStoryWindow.
    void showCharaStoryWindow(int boy);

private:
    template <class T, class... Args>
    friend T* eng::createObject(Args&&... args);  // create() builds through the private constructor
    AlbumLayer();

    // The three boys' rows under `heading`; answers the bottom of the last icon.
    float showBoyRows(const eng::Node* heading, const std::vector<Config::CharaData>& list);
    void showStoryRows(const eng::Node* heading);
    // A scenario player on `host` at Config::kTagScenarioLayer playing `file`, after starting
    // `bgm` unless it is empty (replays leave the music to the story's pages).
    void playStory(eng::Node* host, const std::string& file, int defaultChara,
                   const std::string& bgm);

    eng::Size visibleSize;
    eng::Vec2 visibleOrigin;
    AudioManager& audioManager;
    DataManager& dataManager;
    eng::Layer* contentLayer = nullptr;
};
