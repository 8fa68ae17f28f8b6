// The game's shared constants: the records and enums every screen passes around, and the palette.
// Records pass by value. The palette constants have internal linkage, so each source file that
// includes this header holds its own copy.
#pragma once

#include <string>
#include <vector>

#include "engine/Types.h"
#include "engine/Value.h"

namespace Config {

// --- Records -------------------------------------------------------------------------------------

// One boy's record. The defaults are those of a boy never raised (DataManager::initCharaData).
struct CharaData {
    std::string name;
    int friendly = 0;       // friendship level
    int friendlyPer = 0;    // friendship points toward the next level
    int condition = 2;      // mood level, 1 to 4
    int conditionPer = 50;  // mood points inside the level, 0 to 100
    int sing = 0;           // shown as "心灵", at most 3000
    int dance = 0;          // shown as "节奏", at most 3000
    int stady = 0;          // shown as "身体", at most 3000
    int lessonTotal = 0;    // lessons taken
    int getItemNum = 0;     // toys given to this boy
    int getCostume = 0;     // highest costume unlocked, 0 to 3
    int nowCostume = 0;     // costume worn
};

// The gains of one lesson (DataManager::getLessonPt).
struct LessonPt {
    int condition = 0;     // mood level change
    int conditionPer = 0;  // mood point change
    int sing = 0;
    int dance = 0;
    int stady = 0;
};

// One page of a story as a scenario file holds it. The integers have defined defaults; the page
// reader sets all three on every page it reads.
struct ScenarioData {
    std::string bgm;          // music file; "" keeps the music that plays
    std::string bg;           // "img/" + bg + ".jpg", or "black", or "white"; "" keeps the picture
    std::string name;         // speaker name
    int charaNumber = 0;      // 1 to 3: boy 0 to 2; 0 or less: chara is a plain picture
    std::string chara;        // face key, picture stem, "delete" or "friendly_max"; "" keeps it
    int charaCos = -1;        // costume; negative: the one the boy wears
    std::string words;        // the line typed out
    std::string voice;        // clip file name under "voice/"
    eng::ValueVector select;  // choices of a question page: dictionaries with "text"
    int no = 0;               // branch number, counted from 1
};

// The pages of the scenario file `path`, in file order. A page without "charaNumber" gets
// `defaultChara` + 1; a page without "no" keeps the branch of the page before it in the file
// (0 on a first page). A missing file, or one whose root is not an array, holds no pages; an
// element that is not a dictionary reads as a page without keys (and is logged).
std::vector<ScenarioData> readScenarioPages(const std::string& path, int defaultChara);

// The one rule for integers read from the game's files: stores the integer reading of
// `map[key]` into `field` and answers true. A number beyond 32 bits, a word or a container has
// none: `field` keeps its value and a warning names `file` and the key. An absent key, or one
// that holds nothing, changes nothing and answers false quietly.
bool readInt(const eng::ValueMap& map, const std::string& key, int& field, const std::string& file);

// The text of `map[key]` as the game's files hold it; "" when the key is absent.
std::string textOf(const eng::ValueMap& map, const std::string& key);

// --- Enums ---------------------------------------------------------------------------------------

// The three usable items; at most 9 of each are owned. The enums hold any int, so a stray value
// reaches the rules' checks intact.
enum GameItem : int {
    kItemToyFever = 0,       // toys drop every second for 30 s
    kItemHandFever = 1,      // opens the petting screen in fever mode
    kItemConditionKeep = 2,  // for 300 s lessons other than the outing keep the mood
};

// The four lesson kinds, equal to the node tags of the lesson buttons.
enum kTag : int {
    kTagSing = 30,
    kTagDance = 31,
    kTagDash = 32,
    kTagOuting = 33,
};

// --- Node tags shared by screens (a node's tag is also its z-order) -----------------------------

constexpr int kTagOpeningScene = 6;     // the opening layer, told apart at a story's end
constexpr int kTagLessonLayer = 23;     // lesson screen on the home scene
constexpr int kTagShopLayer = 38;       // shop on the home scene
constexpr int kTagAlbumLayer = 40;      // album on the home scene
constexpr int kTagTitleBar = 42;        // the title bar "img/title_base01.png"
constexpr int kTagProfileContent = 44;  // a boy's profile: content layer
constexpr int kTagProfileCard = 45;     // a boy's profile: card layer
constexpr int kTagShutterLayer = 58;    // petting screen
constexpr int kTagTutorialLayer = 61;   // tutorial overlay on the home scene
constexpr int kTagTutorialHand = 62;    // its hand pointer
constexpr int kTagSmallLayer = 64;      // a popup on the screen that opened it
constexpr int kTagSmallLayerSub = 65;   // a popup over another popup or over a full-screen layer
constexpr int kTagTalkLayer = 68;       // talk window layer, holding the frame named "waku"
constexpr int kTagTalkLabel = 69;       // the typed label inside "waku"
constexpr int kTagScenarioLayer = 73;   // a scenario player inside the layer that hosts it
constexpr int kTagTalkTapAction = 94;   // action tag of the delay-then-step a tap starts
constexpr int kTagFadeWhite = 96;       // the white flash on the running scene's root layer

// The grey every change of scene fades through.
constexpr eng::Color3B kFadeColor{200, 200, 200};

}  // namespace Config

// --- Palette -------------------------------------------------------------------------------------

constexpr eng::Color3B COLOR_TEXT{80, 94, 102};
constexpr eng::Color3B COLOR_RED{255, 115, 107};
constexpr eng::Color3B COLOR_BLUE{115, 163, 255};
constexpr eng::Color3B COLOR_PINK{255, 50, 120};
constexpr eng::Color3B COLOR_CHARA0{245, 130, 60};
constexpr eng::Color3B COLOR_CHARA1{60, 150, 205};
constexpr eng::Color3B COLOR_CHARA2{90, 200, 118};
constexpr eng::Color3B COLOR_FRIENDLY{255, 120, 135};
constexpr eng::Color3B COLOR_SING{255, 160, 96};
constexpr eng::Color3B COLOR_DANCE{0, 200, 140};
constexpr eng::Color3B COLOR_STADY{33, 165, 255};
