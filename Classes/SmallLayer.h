// SmallLayer: the modal popup base of the whole game, and the window frame every popup window
// is drawn with.
//
// The popup is a black colour layer at alpha 90 over the design area. Its touch listener, bound
// to its place in the scene graph, claims and swallows every touch while the popup is in the
// running scene, so only nodes drawn above it (its own windows and buttons among them) can be
// touched. Openers place it at the visible origin and add it at Config::kTagSmallLayer or
// Config::kTagSmallLayerSub; windows close by removing that tag from the popup's parent.
//
// The window frame is built step by step with the static helpers below, one per step, in
// popup coordinates (origin at the visible origin). A helper whose picture or font can't be
// loaded yields null, and the placing helpers pass over null nodes.
//
// The window operations draw one window into a popup that is already placed and added to its
// parent. Notice and offer windows close their own popup; the stage's result windows hand back
// to the scenario player that is their popup's parent. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Config.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"

class SmallLayer : public eng::LayerColor {
public:
    static SmallLayer* create();
    bool init() override;
    // A new popup at `position` in `parent`, added at `tag` (tag and z-order); null if it
    // cannot be made.
    static SmallLayer* addTo(eng::Node* parent, int tag, const eng::Vec2& position);
    // Claims and swallows every touch while `node` is in the running scene, so only nodes drawn
    // above it can be touched: the popup's own rule, also kept by the full-screen pages.
    static void swallowTouches(eng::Node* node);
    // Pop-in: grows this popup to full size in 0.2 s, then dims the screen under it (alpha 90).
    // Openers hide it first (scale 0, alpha 0) so that it grows from nothing.
    void popIn();

    // --- The windows ----------------------------------------------------------------------------
    static constexpr int kTagMovieFrame = 82;  // the stamina offer's frame, named "MovieWaku"
    static constexpr int kTagMoviePlate = 83;
    static constexpr int kTagMovieTitle = 84;

    // Stamina-refill video offer (home scene at 64, or inside the lesson run's "MovieSmall").
    void showMovieWindow();
    // Review request, after a level-2 clear (scenario player at 65).
    void showReviewWindow();
    // Login-bonus notice of the granted `item` (home scene at 64).
    void showGetItemWindow(Config::GameItem item);
    // Video-reward notice of the reward kind DataManager holds (home scene at 64).
    void showGetMovieItemWindow();
    // The stage's how-to (stage layer at 65).
    void showActionDescWindow();
    // Stage result windows (scenario player at 65): level up, not cleared, new boy unlocked.
    void showActionClearWindow();
    void showActionNotClearWindow();
    void showNewCharaWindow();
    // Windows nothing in the game opens: the promotion popup (nothing to draw), a congratulation
    // notice, and the sponsor-video offer of a hand-fever `item` or of coins (home scene at 64).
    void showPopUpWindow();
    void showMsgWindow();
    void showMobMovieWindow(bool item);

    // --- The window frame -----------------------------------------------------------------------
    static constexpr float kFrameWidth = 560;
    using ButtonAction = std::function<void(eng::MenuItem* sender)>;

    // Frame: the nine-slice window of `height` (and `width`), centred on the visible area. The
    // caller adds it (to the popup, with its own tag and name where a window needs them).
    static eng::Scale9Sprite* createFrame(float height, float width = kFrameWidth);
    // Title plate: centred on the top edge of `frame`, added to `parent`, which is the frame
    // itself or the frame's parent. A tag of -1 adds it untagged; any other is also its z-order.
    static eng::Sprite* addTitlePlate(eng::Node* parent, const eng::Node* frame, int tag = -1);
    // Title: the window's title on the plate, a child of the plate's parent.
    static eng::Label* addTitle(const eng::Node* plate, const std::string& title, int tag = -1);
    // The frame of a window of `height` with its plate and title, all children of this popup.
    eng::Scale9Sprite* addWindowFrame(float height, const std::string& title);
    // Boy question: a frame of 700 titled `title`, the picture of `boy` 20 under the plate and
    // `question` 20 under the picture, all children of `popup`; the caller adds the buttons.
    struct BoyQuestion {
        eng::Scale9Sprite* frame;
        eng::Sprite* picture;
        eng::Label* question;
    };
    static BoyQuestion addBoyQuestion(eng::Node* popup, int boy, const std::string& title,
                                      const std::string& question);
    // Its answers: `yes` right and `no` left of the picture's centre line, 10 apart from it,
    // their bottoms 20 under the question.
    static void placeBoyAnswers(const BoyQuestion& window, eng::Node* yes, eng::Node* no);
    // Body text: wrapped and centred under `picture` (a child of `frame`), 10 below its bottom.
    static eng::Label* addBodyText(eng::Node* frame, const eng::Node* picture,
                                   const std::string& text);
    // Button: a menu item of `picture`, pressed in grey at 0.95; a press plays `sound` (nothing
    // when it is empty), then runs `action` with the item.
    static eng::MenuItemSprite* createButton(const std::string& picture, const std::string& sound,
                                             ButtonAction action);
    // Disabled button: `picture` plain in both states.
    static eng::MenuItemSprite* createDisabledButton(const std::string& picture);
    // The same button from the sprite frame `frame` of a loaded sheet.
    static eng::MenuItemSprite* createFrameButton(const std::string& frame,
                                                  const std::string& sound, ButtonAction action);
    // Pressed look: `image` (may be null) in grey at 0.95, as a button shows while held.
    static eng::Sprite* pressedLook(eng::Sprite* image);
    // Buttons: one menu at (0, 0) holding the window's buttons, added to `frame`.
    static eng::Menu* addButtonMenu(eng::Node* frame, const std::vector<eng::MenuItem*>& buttons);
    // Two buttons: decline and accept side by side, 20 apart, centred 20 under `text`.
    static void placeButtonPair(eng::Node* decline, eng::Node* accept, const eng::Node* text);
    // One button: its top centred `gap` under the lowest element `above`.
    static void placeButtonUnder(eng::Node* button, const eng::Node* above, float gap = 10);
    // Height: that of `node`, 0 for a null node (a picture that can't be loaded takes no room).
    static float heightOf(const eng::Node* node);

private:
    // A button of `normal` and `pressed` that plays `sound` (if any), then runs `action`.
    static eng::MenuItemSprite* soundButton(eng::Sprite* normal, eng::Sprite* pressed,
                                            const std::string& sound, ButtonAction action);

    template <class T, class... Args>
    friend T* eng::createObject(Args&&... args);  // create() builds through the private constructor
    SmallLayer() = default;

    // Removes this popup when it sits at `tag` on its parent (a popup elsewhere stays).
    void closeAt(int tag);
    // A notice of `height` and `title`: `picture` (none: the shine alone) with the shine over
    // it, `text` under them and a receive button that closes the popup at 64.
    void showReceiveWindow(float height, const std::string& title, const std::string& picture,
                           const std::string& text);
    // Removes this popup from its parent, the scenario player, and opens `open` in a new popup
    // at the visible origin at tag 65 there.
    void replaceOnParent(void (SmallLayer::*open)());
};
