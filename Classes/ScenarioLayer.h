// ScenarioLayer: the scenario player. Plays a story page by page over the whole screen (a
// background, the speaking boy or a picture, the speaker's name, the line typed out, a voice,
// music), takes taps to finish the typing and advance, has a skip button, and routes at the
// story's end by its host (the opening by tag 6; "AlbumSmall", "MovieSmall", "Action", "Shop" by
// name; any other host makes it remove itself).
//
// Two uses: a scene of its own (createScene), or a layer a host adds at Config::kTagScenarioLayer
// (73). A host creates the player, adds it, calls setScenario one or more times, then
// showScenario, or runs the flash start (runFadeWhite(true), 1.1 s, showScenario).
//
// The player claims touches only while its taps are enabled. A story end routes once: a tap
// advance and the skip button landing in the same frames do not route twice. Main thread only.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "Config.h"
#include "engine/Layer.h"
#include "engine/Lifeline.h"
#include "engine/Types.h"

class AudioManager;
class DataManager;

class ScenarioLayer : public eng::LayerColor {
public:
    // Tags (also z-orders) in the content layer; the popup base sits on the player itself at
    // Config::kTagSmallLayerSub, the flash at Config::kTagFadeWhite on its scene's root layer.
    static constexpr int kTagHeader = 19;           // the friendship header of a gift story
    static constexpr int kTagParticle = 26;         // paper confetti
    static constexpr int kTagScenarioChara = 66;    // "mainChara" or "charaSprite"
    static constexpr int kTagFriendlyPicture = 67;  // "img/friendly.png"
    static constexpr int kTagResultPicture = 79;    // the stage result
    static constexpr int kTagFriendlyDown = 80;     // "img/friendly_down.png"
    static constexpr int kTagSkipMenu = 81;

    // Host names the routing reads.
    static constexpr const char* kHostAlbumSmall = "AlbumSmall";
    static constexpr const char* kHostMovieSmall = "MovieSmall";
    static constexpr const char* kHostAction = "Action";
    static constexpr const char* kHostShop = "Shop";

    // --- Creation -------------------------------------------------------------------------------
    static ScenarioLayer* create();
    // A new scene holding a new player. `levelStory`: the raised boy's level story, shown at once
    // (maxFriendly(false)); else his talk before the stage ("begin" file, the stage after it).
    static eng::Scene* createScene(bool levelStory);
    bool init() override;

    // --- Pages ----------------------------------------------------------------------------------
    // Appends the pages of `file` (a page without "charaNumber" is boy `defaultChara`); under a
    // host named "MovieSmall" hides the skip menu; sets continueToAction (the last call wins).
    // Call after adding the player to its host.
    void setScenario(const std::string& file, int defaultChara, bool continueAction);
    // Shows the front page, or ends the story when no page is left.
    void showScenario();
    // The skip button at the top right (tag 81); replaces any earlier one.
    void showSkipBtn();
    // Replaces every `from` in `text` by `to`, left to right; inserted text is never searched
    // again.
    static void strReplace(std::string& text, const std::string& from, const std::string& to);
    // The file a voice clip plays for the form-of-address setting `gender`; "" for no voice. Story
    // pages and the petting screen's lines follow the same rule.
    static std::string voiceFile(const std::string& voice, int gender);
    // The white flash over the player's scene for 2 s; taps are off during it and `enableTaps`
    // after it.
    void runFadeWhite(bool enableTaps);

    // --- Story flow -----------------------------------------------------------------------------
    // The end of a story: routes by host and state.
    void endScenario();
    // The raised boy's story of his friendship level (told once), or his talk before the stage.
    void maxFriendly(bool withFlash);
    // After the stage: the result page, then (when cleared) the boy's "end" story.
    void finishAction(bool cleared);
    // The friendship gauge after a gift story.
    void friendlyAction();
    // Leaves the stage (host "Action") or leaves the host and reloads the home scene.
    void actionEndReplace();
    // The raised boy's last story, after the stage of level 5.
    void showLastStory();
    // The ending; at its end the last page stays under a dim layer.
    void showEnding();

    // --- Pieces the lesson run shares ------------------------------------------------------------
    // A confetti burst at `at` in `parent` (tag and z-order 26), gone when it has played out.
    static void addConfetti(eng::Node* parent, const eng::Vec2& at);
    // The friendship gauge's fill: `points` over the threshold of level `lv`, in percent; a level
    // without a threshold shows a full bar.
    static float friendlyPercent(int points, int lv);

    // --- State ----------------------------------------------------------------------------------
    const std::deque<Config::ScenarioData>& getPages() const { return pages; }
    bool isTapEnabled() const { return tapEnabled; }
    bool isContinueToAction() const { return continueToAction; }
    eng::Node* getContentLayer() const { return contentLayer; }

private:
    template <class T, class... Args>
    friend T* eng::createObject(Args&&... args);  // create() builds through the private constructor
    ScenarioLayer() = default;

    // setScenario's pages already read: appends them, hides the skip menu under "MovieSmall" and
    // sets continueToAction.
    void queuePages(std::vector<Config::ScenarioData> filePages, bool continueAction);
    void showPage(const Config::ScenarioData& page);
    void showBackground(const std::string& bg);
    // Character and name of the page; returns the name text.
    std::string showCharacter(const Config::ScenarioData& page);
    void addCharaPicture(const std::string& chara);
    void playPageVoice(const std::string& voice);
    void onTapEnded();
    void onSkip();
    // The flash start: flash, then the front page under the white screen.
    void runFlashStart();
    // Empties the queue, clears the content layer and queues `file` behind a flash (the last
    // story and the ending).
    void restartWith(const std::string& file);
    eng::Node* host() const;
    bool hostNamed(const char* name) const;
    // The scene this player is in (null outside a scene).
    eng::Scene* ownScene() const;

    eng::Size visibleSize;
    eng::Vec2 visibleOrigin;
    AudioManager* audioManager = nullptr;
    DataManager* dataManager = nullptr;
    eng::Layer* contentLayer = nullptr;
    bool continueToAction = false;
    bool friendlyShown = false;
    bool actionCleared = false;
    bool endingShown = false;
    bool lastStoryShown = false;
    std::deque<Config::ScenarioData> pages;
    bool tapEnabled = false;
    // Set when a story end has routed, cleared when a page shows again.
    bool endRouted = false;
    // The face last applied to "mainChara".
    std::string shownFace;
    eng::Lifeline lifeline;  // watched by the flash, which outlives the player when it leaves
};
