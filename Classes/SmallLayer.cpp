/*
 * Builds the game's small popups: a dimmed layer that swallows touches and carries a frame with a
 * title plate, pictures, text and buttons. A popup is put on a node with addTo, then one show
 * method fills it from the top down, placing pieces by the bounds of the one above. Button
 * callbacks set flags in DataManager, ask Quibmanager for a video, close the popup, or, on the
 * result windows, hand control back to the ScenarioLayer underneath or swap in the next window
 * through replaceOnParent. Those callbacks hold a bare pointer to the popup, so its removal is
 * their last step unless they retain it first.
 */
#include "SmallLayer.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "AudioManager.h"
#include "Config.h"
#include "DataManager.h"
#include "GameLabel.h"
#include "MainCharaSprite.h"
#include "Quibmanager.h"
#include "ScenarioLayer.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/StringFormat.h"

namespace {

// Wrap width of addBodyText; in a frame 560 wide it leaves 30 free on either side.
constexpr float kBodyTextWidth = 500;
constexpr uint8_t kDimOpacity = 90;  // the popup's own alpha
constexpr float kPopSeconds = 0.2f;

// The windows: frame height and title.
struct WindowLook {
    float height;
    const char* title;
};
constexpr WindowLook kMovieWindow{540, "体力回复"};
constexpr WindowLook kReviewWindow{550, "评价"};
constexpr WindowLook kGetItemWindow{510, "登录奖励"};
constexpr WindowLook kGetMovieItemWindow{480, "奖励"};
constexpr WindowLook kActionDescWindow{800, "游戏玩法"};
constexpr WindowLook kActionClearWindow{700, "升级"};
// 40 less than with a costume, because the text is then one line instead of two.
constexpr float kActionClearPlainHeight = 660;  // no costume added
constexpr WindowLook kActionNotClearWindow{570, "过关的诀窍"};
constexpr WindowLook kNewCharaWindow{700, "角色解放"};
// The notice and the offer nothing opens take their sizes and looks from their nearest siblings:
// the login-bonus notice and the stamina offer.
constexpr WindowLook kMsgWindow{510, "恭喜"};
constexpr WindowLook kMobMovieWindow{540, "爷爷大送礼"};
// Laid over an item's picture, and shown alone when a notice has no item.
constexpr const char* kShine = "img/pop_krkr.png";
constexpr const char* kItemGotText = "得到了道具。";
constexpr const char* kLoginBonusText = "登录奖励！\n得到了道具。";
// The sponsor offer's text: the stamina offer's first line, then what the video gives.
constexpr const char* kVideoOfferLead = "将电视（短视频）看完，\n";

// The video-reward notice by reward kind (the item itself was granted before).
struct MovieReward {
    int kind;
    const char* picture;
    const char* text;  // null: the coin amount and "星之币入手。"
    float height;
};
constexpr const char* kCoinsGotText = "星之币入手。";  // after the amount
// Searched by the kind from getAdMovieItemFlg; showMobMovieWindow sets 2 for its item offer and 3
// for its coin offer. The null text of kind 3 makes the notice build its line from the amount, so
// 50 reads "50星之币入手。".
constexpr MovieReward kMovieRewards[] = {
    {2, "img/item02_b.png", kItemGotText, 480},
    {3, "img/pop_coin.png", nullptr, 540},
    {4, "img/item01_b.png", kItemGotText, 480},
    {5, "img/item03_b.png", kItemGotText, 480},
};

// A picture centred at x 280, `top` below the frame's top edge.
eng::Sprite* addPictureUnderTop(eng::Node* frame, const std::string& file, float top) {
    eng::Sprite* picture = eng::Sprite::create(file);
    if (!picture)
        return nullptr;
    // The picture is placed by its centre, hence the half height. In a frame 510 high, a picture
    // 200 high with `top` 30 gets y = 510 - 100 - 30 = 380, so its upper edge is at 480.
    const eng::Size& size = frame->getContentSize();
    picture->setPosition(size.width / 2, size.height - picture->getContentSize().height / 2 - top);
    frame->addChild(picture);
    return picture;
}

// A video offer's picture with its top 20 under the frame's top edge, and `text` under it.
eng::Label* addVideoOffer(eng::Node* frame, const std::string& text) {
    eng::Sprite* picture = eng::Sprite::create("img/pop_movie.png");
    if (picture) {
        picture->setAnchorPoint(eng::Vec2(0.5f, 1.f));
        picture->setPosition(SmallLayer::kFrameWidth / 2, frame->getContentSize().height - 20);
        frame->addChild(picture);
    }
    // If the picture failed to load, null goes on to addBodyText, which then centres the text in
    // the frame.
    return SmallLayer::addBodyText(frame, picture, text);
}

// The lowest of the nodes a button hangs under (the text, or the picture when there is none).
const eng::Node* lowest(const eng::Node* text, const eng::Node* picture) {
    // Both may be null, and so may the result; placeButtonUnder accepts that and leaves the button
    // where it is.
    return text ? text : picture;
}

// The result windows hand back to the scenario player their popup sits on.
ScenarioLayer* scenarioPlayer(eng::Node* parent) {
    // The cast also yields null for a null parent, so a popup that has already left its parent
    // ends in the warning and not in a call.
    auto* player = dynamic_cast<ScenarioLayer*>(parent);
    if (!player)
        ENG_LOG_WARN("result window: its popup is not on a scenario player");
    return player;
}

// Does nothing but log when the popup sits on another kind of node. The button callbacks make this
// their last step, so nothing in them depends on the popup after the player has taken over.
void actionEndReplace(eng::Node* parent) {
    if (ScenarioLayer* player = scenarioPlayer(parent))
        player->actionEndReplace();
}

// Called after the popup has been removed, so the caller has to fetch the parent beforehand and
// pass it in.
void showLastStory(eng::Node* parent) {
    if (ScenarioLayer* player = scenarioPlayer(parent))
        player->showLastStory();
}

// Tagged nodes sit at their tag as z-order; untagged ones at 0.
void addTagged(eng::Node* parent, eng::Node* child, int tag) {
    // A tag of -1 means untagged. Used as a z-order it would put the node behind its siblings at
    // 0, such as the frame it belongs on.
    parent->addChild(child, tag == -1 ? 0 : tag, tag);
}

}  // namespace

SmallLayer* SmallLayer::create() {
    return eng::createObject<SmallLayer>();
}

// The tag doubles as the z-order and is what closeAt later compares, so it must match the tag the
// chosen window closes at. Returns null, with nothing added, when the parent is null or the popup
// can't be made. The popup is still empty afterwards; the caller has to run a show method on it.
SmallLayer* SmallLayer::addTo(eng::Node* parent, int tag, const eng::Vec2& position) {
    SmallLayer* popup = create();
    if (!popup || !parent)
        return nullptr;
    popup->setPosition(position);
    parent->addChild(popup, tag, tag);
    return popup;
}

bool SmallLayer::init() {
    if (!initWithColor(eng::Color4B(0, 0, 0, kDimOpacity)))
        return false;
    swallowTouches(this);
    return true;
}

// Returning true claims the touch as it begins, and swallowing then keeps it from listeners behind
// the node. Buttons drawn above the node are asked first, so they still work.
void SmallLayer::swallowTouches(eng::Node* node) {
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    eng::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, node);
}

// Grows the popup to full size from whatever scale the caller has set; one already at scale 1 does
// not visibly move. The dimming is set when the scaling ends, so a caller may start from a
// different opacity.
void SmallLayer::popIn() {
    runAction(eng::Sequence::create({eng::ScaleTo::create(kPopSeconds, 1.f),
                                     eng::CallFunc::create([this] { setOpacity(kDimOpacity); })}));
}

// --- The window frame ----------------------------------------------------------------------------

eng::Scale9Sprite* SmallLayer::createFrame(float height, float width) {
    // The 180 x 180 picture is cut into nine parts of 60 x 60. Only the middle row and column
    // stretch, so the corners keep their shape at any window size.
    eng::Scale9Sprite* frame = eng::Scale9Sprite::create(
        "img/window_waku.png", eng::Rect(0, 0, 180, 180), eng::Rect(60, 60, 60, 60));
    if (!frame)
        return nullptr;
    frame->setContentSize(eng::Size(width, height));
    // The centre is taken from the visible size without the visible origin. The popup itself has
    // to stand at the origin, as replaceOnParent places it, or the frame is off centre.
    eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    frame->setPosition(visible.width / 2, visible.height / 2);
    return frame;
}

eng::Sprite* SmallLayer::addTitlePlate(eng::Node* parent, const eng::Node* frame, int tag) {
    eng::Sprite* plate = eng::Sprite::create("img/window_title.png");
    if (!plate || !parent || !frame)
        return nullptr;
    // The plate is centred on the frame's top edge, in the coordinates of the node that receives
    // it. Inside a frame 560 x 540 that is (280, 540); beside the frame it comes from the frame's
    // bounding box, which is in their common parent's coordinates.
    if (parent == frame) {
        const eng::Size& size = frame->getContentSize();
        plate->setPosition(size.width / 2, size.height);
    } else {
        eng::Rect box = frame->getBoundingBox();
        plate->setPosition(box.getMidX(), box.getMaxY());
    }
    addTagged(parent, plate, tag);
    return plate;
}

// The title becomes the plate's sibling at the same position, so the plate must already have a
// parent. A null plate gives null, which lets callers nest addTitlePlate directly in this call.
eng::Label* SmallLayer::addTitle(const eng::Node* plate, const std::string& title, int tag) {
    eng::Label* label = GameLabel::create(title, 40, eng::Color3B::WHITE);
    if (!label || !plate || !plate->getParent())
        return nullptr;
    label->setPosition(plate->getPosition());
    addTagged(plate->getParent(), label, tag);
    return label;
}

// Stacks plate, picture and question downwards and returns the pieces that placeBoyAnswers needs
// to put the two answers below them. `boy` counts from 0 while the picture files count from 1, so
// boy 0 shows mini_chara01_5.png.
SmallLayer::BoyQuestion SmallLayer::addBoyQuestion(eng::Node* popup, int boy,
                                                   const std::string& title,
                                                   const std::string& question) {
    eng::Scale9Sprite* frame = createFrame(700);
    popup->addChild(frame);
    eng::Sprite* plate = addTitlePlate(popup, frame);
    addTitle(plate, title);

    eng::Sprite* picture = eng::Sprite::create(eng::format("img/mini_chara%02d_5.png", boy + 1));
    // With the anchor on the upper edge, y is the picture's top: 20 under the plate's lower edge,
    // whatever the picture's height.
    picture->setAnchorPoint(eng::Vec2(0.5f, 1.f));
    picture->setPosition(plate->getPositionX(),
                         plate->getPositionY() - plate->getContentSize().height / 2 - 20);
    popup->addChild(picture);

    eng::Label* label = GameLabel::create(question, 30, COLOR_TEXT, eng::Vec2(0.5f, 1.f));
    label->setPosition(plate->getPositionX(),
                       picture->getPositionY() - picture->getContentSize().height - 20);
    popup->addChild(label);
    return {frame, picture, label};
}

void SmallLayer::placeBoyAnswers(const BoyQuestion& window, eng::Node* yes, eng::Node* no) {
    yes->setAnchorPoint(eng::Vec2(0.f, 0.f));
    // The question hangs from its top and the button stands on its bottom, so both heights are
    // subtracted. With the question at y 400 and 60 high and a button 80 high, y = 400 - 60 - 80 -
    // 20 = 240; the button's top is at 320, 20 under the text.
    yes->setPosition(window.picture->getPositionX() + 10,
                     window.question->getPositionY() - window.question->getContentSize().height -
                         yes->getContentSize().height - 20);
    no->setAnchorPoint(eng::Vec2(1.f, 0.f));
    // Shares the lower edge of `yes` and ends 10 left of the middle, which leaves a gap of 20
    // between the two.
    no->setPosition(window.picture->getPositionX() - 10, yes->getPositionY());
}

eng::Label* SmallLayer::addBodyText(eng::Node* frame, const eng::Node* picture,
                                    const std::string& text) {
    eng::Label* label = eng::Label::createWithTTF(eng::TTFConfig(GameLabel::kFont, 30), text,
                                                  eng::TextHAlignment::Center, kBodyTextWidth);
    if (!label || !frame)
        return nullptr;
    label->setColor(COLOR_TEXT);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Size& size = frame->getContentSize();
    float y = size.height / 2;  // without a picture the text takes the middle
    // The label is placed by its centre. Under a picture whose lower edge is at 300, a label 60
    // high gets y = 300 - 30 - 10 = 260, so its top is 10 below the picture. The height is known
    // only after wrapping, so more lines push the centre down and keep the gap.
    if (picture)
        y = picture->getBoundingBox().getMinY() - label->getContentSize().height / 2 - 10;
    label->setPosition(size.width / 2, y);
    frame->addChild(label);
    return label;
}

// The picture is loaded twice because the normal and pressed looks are separate sprites, and only
// the pressed one is greyed and shrunk.
eng::MenuItemSprite* SmallLayer::createButton(const std::string& picture, const std::string& sound,
                                              ButtonAction action) {
    return soundButton(eng::Sprite::create(picture), pressedLook(eng::Sprite::create(picture)),
                       sound, std::move(action));
}

// Has no callback and no pressed look: it shows the picture in a button's place and does not
// react.
eng::MenuItemSprite* SmallLayer::createDisabledButton(const std::string& picture) {
    eng::MenuItemSprite* button =
        eng::MenuItemSprite::create(eng::Sprite::create(picture), eng::Sprite::create(picture));
    if (button)
        button->setEnabled(false);
    return button;
}

// Like createButton, but `frame` names a sprite frame from a loaded sheet instead of a picture
// file.
eng::MenuItemSprite* SmallLayer::createFrameButton(const std::string& frame,
                                                   const std::string& sound, ButtonAction action) {
    return soundButton(eng::Sprite::createWithSpriteFrameName(frame),
                       pressedLook(eng::Sprite::createWithSpriteFrameName(frame)), sound,
                       std::move(action));
}

eng::Sprite* SmallLayer::pressedLook(eng::Sprite* image) {
    if (image) {
        image->setColor(eng::Color3B::GRAY);
        image->setScale(0.95f);
    }
    return image;
}

eng::MenuItemSprite* SmallLayer::soundButton(eng::Sprite* normal, eng::Sprite* pressed,
                                             const std::string& sound, ButtonAction action) {
    // The callback keeps its own copies of sound and action, since the arguments are gone by the
    // time of a press. The sound comes first because the action may remove the popup and this
    // button with it. An empty sound name is silent, and a missing action leaves just the sound.
    return eng::MenuItemSprite::create(normal, pressed, [sound, action](eng::MenuItem* sender) {
        if (!sound.empty())
            AudioManager::getInstance()->playSound(sound);
        if (action)
            action(sender);
    });
}

eng::Menu* SmallLayer::addButtonMenu(eng::Node* frame, const std::vector<eng::MenuItem*>& buttons) {
    eng::Menu* menu = eng::Menu::create();
    if (!menu || !frame)
        return nullptr;
    // A button that could not be made is skipped, so the window still opens with the others.
    for (eng::MenuItem* button : buttons) {
        if (button)
            menu->addChild(button);
    }
    // With the menu at the frame's lower left corner, button positions worked out in frame
    // coordinates hold unchanged.
    menu->setPosition(0, 0);
    frame->addChild(menu);
    return menu;
}

// A missing node counts as 0, so layout sums can use it without a check.
float SmallLayer::heightOf(const eng::Node* node) {
    return node ? node->getContentSize().height : 0.f;
}

void SmallLayer::placeButtonPair(eng::Node* decline, eng::Node* accept, const eng::Node* text) {
    if (!text)
        return;
    // Both buttons hang by their upper inner corners. For a text centred at x 280 with its lower
    // edge at 200, decline ends at x 270, accept starts at x 290, and both tops are at 180. Either
    // may be null; the other keeps its place.
    eng::Rect box = text->getBoundingBox();
    float y = box.getMinY() - 20;
    if (decline) {
        decline->setAnchorPoint(eng::Vec2(1.f, 1.f));
        decline->setPosition(box.getMidX() - 10, y);
    }
    if (accept) {
        accept->setAnchorPoint(eng::Vec2(0.f, 1.f));
        accept->setPosition(box.getMidX() + 10, y);
    }
}

void SmallLayer::placeButtonUnder(eng::Node* button, const eng::Node* above, float gap) {
    if (!button || !above)
        return;
    // Uses the bounding box, so the result doesn't depend on the anchor of `above`; both nodes
    // must share a parent for the coordinates to match.
    eng::Rect box = above->getBoundingBox();
    button->setAnchorPoint(eng::Vec2(0.5f, 1.f));
    button->setPosition(box.getMidX(), box.getMinY() - gap);
}

// --- The windows ---------------------------------------------------------------------------------

eng::Scale9Sprite* SmallLayer::addWindowFrame(float height, const std::string& title) {
    // The frame is a child of the popup, as are the plate and title, while callers add the
    // contents to the frame itself, in coordinates from its lower left corner.
    eng::Scale9Sprite* frame = createFrame(height);
    if (!frame)
        return nullptr;
    addChild(frame);
    addTitle(addTitlePlate(this, frame), title);
    return frame;
}

// Leaves the popup alone if it has no parent or was added under another tag. The removal may
// destroy the popup, so nothing in a callback may touch it after this call.
void SmallLayer::closeAt(int tag) {
    if (getParent() && getTag() == tag)
        removeFromParent();
}

void SmallLayer::replaceOnParent(void (SmallLayer::*open)()) {
    // Read before the removal, which clears it; the next popup goes on the same node.
    eng::Node* player = getParent();
    if (!player)
        return;
    retain();  // this button's popup goes with the removal; the callback still runs on it
    removeFromParent();
    // The old popup is gone before the new one is added, so the two never share the tag on the
    // parent. `open` is the show method to run on the new one.
    if (SmallLayer* next = addTo(player, Config::kTagSmallLayerSub,
                                 eng::Director::getInstance()->getVisibleOrigin()))
        (next->*open)();
    // Balances the retain with a delay: an immediate release could destroy the popup and the
    // button callback that is still running.
    autorelease();
}

void SmallLayer::showMovieWindow() {
    const float height = kMovieWindow.height;
    eng::Scale9Sprite* frame = createFrame(height);
    if (!frame)
        return;
    frame->setName("MovieWaku");
    // Name and tags let the frame be found from outside. Unlike in addWindowFrame, plate and title
    // go inside the frame, so addTitlePlate takes its parent == frame case.
    addChild(frame, kTagMovieFrame, kTagMovieFrame);
    addTitle(addTitlePlate(frame, frame, kTagMoviePlate), kMovieWindow.title, kTagMovieTitle);

    eng::Label* text = addVideoOffer(frame, "将电视（短视频）看完，\n弟弟的体力就能回满！");
    eng::MenuItemSprite* decline =
        createButton("img/b_bad.png", AudioManager::kCloseSound, [this](eng::MenuItem*) {
            DataManager::getInstance()->setReloadFlg(true);
            AudioManager::getInstance()->resumeBgm();  // paused by an accept before
            closeAt(Config::kTagSmallLayer);
        });
    eng::MenuItemSprite* accept =
        createButton("img/b_good.png", AudioManager::kEnterSound, [this](eng::MenuItem* sender) {
            // Disabled before the request, so a second press can't ask for another video.
            sender->setEnabled(false);
            AudioManager::getInstance()->pauseBgm();
            Quibmanager::getInstance()->QuibManagerCallJni("recoverymovie");
            closeAt(Config::kTagSmallLayer);
        });
    placeButtonPair(decline, accept, text);
    addButtonMenu(frame, {decline, accept});
}

void SmallLayer::showReviewWindow() {
    const float height = kReviewWindow.height;
    eng::Scale9Sprite* frame = addWindowFrame(height, kReviewWindow.title);
    if (!frame)
        return;
    eng::Sprite* picture = nullptr;
    // Both pictures hang from the same point, the second over the first. The first one that loads
    // gives the text its place, so the layout holds with either file missing.
    for (const char* file : {"img/pop_review.png", "img/pop_krkr.png"}) {
        eng::Sprite* layer = eng::Sprite::create(file);
        if (!layer)
            continue;
        layer->setAnchorPoint(eng::Vec2(0.5f, 1.f));
        layer->setPosition(kFrameWidth / 2, height - 30);
        frame->addChild(layer);
        if (!picture)
            picture = layer;
    }
    eng::Label* text = addBodyText(
        frame, picture, "非常感谢您的支持！\n如果可以的话，请对我们这款游戏进行评价吧！");
    // One press hands back; the other button goes dead with it.
    eng::MenuItemSprite* decline =
        createButton("img/b_bad.png", AudioManager::kCloseSound, [this](eng::MenuItem* sender) {
            // The cast relies on addButtonMenu having put the button directly into a Menu.
            static_cast<eng::Menu*>(sender->getParent())->setEnabled(false);
            actionEndReplace(getParent());
        });
    eng::MenuItemSprite* accept =
        createButton("img/b_good.png", AudioManager::kOpenSound, [this](eng::MenuItem* sender) {
            static_cast<eng::Menu*>(sender->getParent())->setEnabled(false);
            DataManager* data = DataManager::getInstance();
            // Stored before control goes back to the player. A flag other than 0 stops
            // showActionClearWindow from opening this window again; declining leaves the flag as
            // it was, so the question can return.
            data->setReviewFlg(1);
            data->save();
            actionEndReplace(getParent());
        });
    placeButtonPair(decline, accept, text);
    addButtonMenu(frame, {decline, accept});
}

// Only shows the item and grants nothing. Item values count from 0 and picture files from 1, so
// value 0 shows item01_b.png.
void SmallLayer::showGetItemWindow(Config::GameItem item) {
    showReceiveWindow(kGetItemWindow.height, kGetItemWindow.title,
                      eng::format("img/item%02d_b.png", item + 1), kLoginBonusText);
}

void SmallLayer::showReceiveWindow(float height, const std::string& title,
                                   const std::string& picture, const std::string& text) {
    eng::Scale9Sprite* frame = addWindowFrame(height, title);
    if (!frame)
        return;
    // An empty `picture` means there is no item: the shine becomes the main picture, and the check
    // below keeps it from being added a second time.
    eng::Sprite* shown = addPictureUnderTop(frame, picture.empty() ? kShine : picture, 30);
    if (eng::Sprite* shine = eng::Sprite::create(kShine); shine && shown && !picture.empty()) {
        shine->setPosition(shown->getPositionX(), shown->getPositionY() - 15);
        frame->addChild(shine);
    }
    eng::Label* label = addBodyText(frame, shown, text);
    // Two notices can share tag 64 on the home scene: each closes its own popup.
    eng::MenuItemSprite* receive =
        createButton("img/b_receive.png", AudioManager::kOpenSound,
                     [this](eng::MenuItem*) { closeAt(Config::kTagSmallLayer); });
    placeButtonUnder(receive, lowest(label, shown));
    addButtonMenu(frame, {receive});
}

void SmallLayer::showGetMovieItemWindow() {
    DataManager* data = DataManager::getInstance();
    const int kind = data->getAdMovieItemFlg();
    const MovieReward* reward = nullptr;
    for (const MovieReward& row : kMovieRewards) {
        if (row.kind == kind)
            reward = &row;
    }
    if (!reward)
        ENG_LOG_WARN("video reward of unknown kind %d", kind);
    // An unknown kind still opens a window, with the default height, so the player gets a button
    // to close it.
    const float height = reward ? reward->height : kGetMovieItemWindow.height;
    eng::Scale9Sprite* frame = addWindowFrame(height, kGetMovieItemWindow.title);
    if (!frame)
        return;
    eng::Sprite* picture = nullptr;
    eng::Label* text = nullptr;
    if (reward) {
        picture = addPictureUnderTop(frame, reward->picture, 30);
        // A null text in the table means coins, and the line starts with the stored amount.
        text = addBodyText(frame, picture,
                           reward->text ? std::string(reward->text)
                                        : std::to_string(data->getAdMovieNum()) + kCoinsGotText);
    }
    eng::MenuItemSprite* ok =
        createButton("img/b_ok.png", AudioManager::kOpenSound,
                     [this](eng::MenuItem*) { closeAt(Config::kTagSmallLayer); });
    if (const eng::Node* above = lowest(text, picture)) {
        placeButtonUnder(ok, above, 15);
    } else if (ok) {  // nothing to show: the button alone in the middle
        ok->setPosition(kFrameWidth / 2, height / 2);
    }
    addButtonMenu(frame, {ok});
}

void SmallLayer::showActionDescWindow() {
    const float height = kActionDescWindow.height;
    eng::Scale9Sprite* frame = addWindowFrame(height, kActionDescWindow.title);
    if (!frame)
        return;
    eng::Sprite* howto = addPictureUnderTop(frame, "img/howto.png", 30);
    if (eng::Sprite* tips = eng::Sprite::create("img/howto_tips01.png"); tips && howto) {
        float howtoBottom = howto->getBoundingBox().getMinY();
        // The 16 lifts the tips into the picture above: with that picture's lower edge at 300 and
        // tips 100 high, the centre is 300 - 50 + 16 = 266 and the top edge 316.
        tips->setPosition(kFrameWidth / 2, howtoBottom - tips->getContentSize().height / 2 + 16);
        frame->addChild(tips);
    }
    // Closes at the sub tag, unlike the reward and offer windows, so this window has to be added
    // under kTagSmallLayerSub.
    eng::MenuItemSprite* close =
        createButton("img/b_close.png", AudioManager::kCloseSound,
                     [this](eng::MenuItem*) { closeAt(Config::kTagSmallLayerSub); });
    if (close)
        close->setPosition(kFrameWidth - close->getContentSize().width / 2, height);
    addButtonMenu(frame, {close});
}

void SmallLayer::showActionClearWindow() {
    DataManager* data = DataManager::getInstance();
    Config::CharaData record = data->getCharaData();
    // Levels 2 to 4 bring a costume; any other level gets the shorter window and the one-line
    // text.
    const bool costumeAdded = record.friendly >= 2 && record.friendly <= 4;
    if (costumeAdded) {
        // The record may hold any number: dress him only in a costume that exists.
        record.nowCostume = std::clamp(record.getCostume, 0, 3);
        // Stored before the boy's sprite is created below, so the sprite can already be made from
        // the new costume.
        data->charaDataUpdate(record);
    }
    const float height = costumeAdded ? kActionClearWindow.height : kActionClearPlainHeight;
    eng::Scale9Sprite* frame = addWindowFrame(height, kActionClearWindow.title);
    if (!frame)
        return;
    MainCharaSprite* boy = MainCharaSprite::create(4);
    if (boy) {
        boy->setPosition(kFrameWidth / 2, height - boy->getContentSize().height / 2 - 40);
        frame->addChild(boy);
    } else {
        ENG_LOG_WARN("level-up window: the boy's picture is missing");
    }
    eng::Label* text = addBodyText(
        frame, boy, costumeAdded ? "亲密度等级提升了！\n追加了新的服装。" : "亲密度等级提升了！");
    // The record is captured by value, so the press acts on the level this window announced. Level
    // 5 leads to the last story, level 2 to the review request while its flag is 0, and level 3 to
    // the new character unless nextCharaOK() holds. Everything else, such as level 4, returns to
    // the player.
    eng::MenuItemSprite* ok = createButton(
        "img/b_ok.png", AudioManager::kOpenSound, [this, record](eng::MenuItem* sender) {
            sender->setEnabled(false);  // the next window or the return home starts once
            DataManager* data = DataManager::getInstance();
            if (record.friendly == 5) {
                // The parent has to be fetched before the removal, since the popup no longer knows
                // it afterwards.
                eng::Node* player = getParent();
                retain();  // the callback still runs on this popup
                removeFromParent();
                showLastStory(player);
                autorelease();
            } else if (record.friendly == 2 && data->getReviewFlg() == 0) {
                replaceOnParent(&SmallLayer::showReviewWindow);
            } else if (record.friendly == 3 && !data->nextCharaOK()) {
                replaceOnParent(&SmallLayer::showNewCharaWindow);
            } else {
                actionEndReplace(getParent());
            }
        });
    placeButtonUnder(ok, lowest(text, boy));
    addButtonMenu(frame, {ok});
}

void SmallLayer::showActionNotClearWindow() {
    eng::Scale9Sprite* frame =
        addWindowFrame(kActionNotClearWindow.height, kActionNotClearWindow.title);
    if (!frame)
        return;
    eng::Sprite* picture = addPictureUnderTop(frame, "img/howto_tips02.png", 40);
    eng::MenuItemSprite* ok =
        createButton("img/b_ok.png", AudioManager::kOpenSound, [this](eng::MenuItem* sender) {
            sender->setEnabled(false);
            actionEndReplace(getParent());
        });
    // There is no text here, so the button hangs directly from the picture.
    placeButtonUnder(ok, picture);
    addButtonMenu(frame, {ok});
}

void SmallLayer::showNewCharaWindow() {
    eng::Scale9Sprite* frame = addWindowFrame(kNewCharaWindow.height, kNewCharaWindow.title);
    if (!frame)
        return;
    DataManager* data = DataManager::getInstance();
    // Counts from 0, as getCharaData takes it; the picture file's number is one higher. This
    // window only announces the character and changes no record.
    const int next = data->nextChara();
    eng::Sprite* picture =
        addPictureUnderTop(frame, eng::format("img/mini_chara%02d_5.png", next + 1), 40);
    const std::string words =
        "「" + data->getCharaData(next).name + "」解放了。\n可以在相册变更角色。";
    // No wrap width is given, so the lines break only where the text says so.
    eng::Label* text = eng::Label::createWithTTF(eng::TTFConfig(GameLabel::kFont, 30), words,
                                                 eng::TextHAlignment::Left);
    if (text) {
        text->setColor(COLOR_TEXT);
        text->setAnchorPoint(eng::Vec2(0.5f, 1.f));
        // Without the picture the text starts at half the window's height, y 350, and runs down
        // from there.
        float top = picture ? picture->getBoundingBox().getMinY() - 20 : kNewCharaWindow.height / 2;
        text->setPosition(kFrameWidth / 2, top);
        frame->addChild(text);
    }
    eng::MenuItemSprite* ok =
        createButton("img/b_ok.png", AudioManager::kCloseSound, [this](eng::MenuItem* sender) {
            sender->setEnabled(false);
            actionEndReplace(getParent());
        });
    placeButtonUnder(ok, lowest(text, picture));
    addButtonMenu(frame, {ok});
}

void SmallLayer::showPopUpWindow() {}

void SmallLayer::showMsgWindow() {
    // No item to show: the login-bonus notice's shine alone, and its text without the line that
    // names the login bonus.
    showReceiveWindow(kMsgWindow.height, kMsgWindow.title, "", kItemGotText);
}

// One window for two offers: with `item` true the video gives an item, otherwise coins. The kind
// stored on accept is the one showGetMovieItemWindow later looks up.
void SmallLayer::showMobMovieWindow(bool item) {
    eng::Scale9Sprite* frame = addWindowFrame(kMobMovieWindow.height, kMobMovieWindow.title);
    if (!frame)
        return;
    DataManager* data = DataManager::getInstance();
    // The coin video pays the amount shown here. It is drawn anew after each payment, but not
    // saved: the first offer of a run draws its own.
    int coins = data->getAdMovieNum();
    // Only the coin offer needs an amount, so the item offer draws none.
    if (!item && coins <= 0)
        coins = Quibmanager::drawAdMovieNum();
    eng::Label* text = addVideoOffer(
        frame, std::string(kVideoOfferLead) +
                   (item ? std::string(kItemGotText) : std::to_string(coins) + kCoinsGotText));
    eng::MenuItemSprite* decline =
        createButton("img/b_bad.png", AudioManager::kCloseSound,
                     [this](eng::MenuItem*) { closeAt(Config::kTagSmallLayer); });
    // `coins` is captured by value, so the amount stored on accept is the one the text showed,
    // even if DataManager's has changed since.
    eng::MenuItemSprite* accept = createButton(
        "img/b_good.png", AudioManager::kEnterSound, [this, item, coins](eng::MenuItem* sender) {
            sender->setEnabled(false);
            DataManager* data = DataManager::getInstance();
            if (item) {
                // Kind and, for coins, amount are stored before the video is requested, so they
                // are in place whenever its result arrives.
                data->setAdMovieItemFlg(2);
                Quibmanager::getInstance()->QuibManagerCallJni("yazimovie1");
            } else {
                data->setAdMovieItemFlg(3);
                data->setAdMovieNum(coins);
                Quibmanager::getInstance()->QuibManagerCallJni("yazimovie2");
            }
            closeAt(Config::kTagSmallLayer);
        });
    placeButtonPair(decline, accept, text);
    addButtonMenu(frame, {decline, accept});
}
