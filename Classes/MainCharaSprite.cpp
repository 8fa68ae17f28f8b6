/*
 * Puts a boy together from a body sprite and one face child, which the other methods find again by
 * its tag. The idle, condition and story faces all work on that child: charaFaceMove and
 * charaFaceChange remove it and add a new one, while charaFaceChangeCondition only swaps its
 * texture. showTalk ties the small form together: it shows the condition face and the balloon,
 * then lets an action on the body hide the balloon and bring the idle face back. File names are
 * built from the raised boy's record at the moment of each call.
 */
#include "MainCharaSprite.h"

#include <algorithm>
#include <new>

#include "AudioManager.h"
#include "Config.h"
#include "DataManager.h"
#include "GameLabel.h"
#include "engine/Action.h"
#include "engine/Animation.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/StringFormat.h"

namespace {

using eng::format;

constexpr float kFaceFrameDelay = 0.18f;
// Only the first entries of a talk file are ever drawn.
constexpr size_t kTalkDraws = 10;
const eng::Color3B kDimColor{200, 200, 200};

// The main boy's number as the records read it, so no name is built from a stray value.
int mainChara() {
    return DataManager::charaIndex(DataManager::getInstance()->getMainChara());
}

}  // namespace

// --- Creation ------------------------------------------------------------------------------------

MainCharaSprite* MainCharaSprite::create(int condition) {
    MainCharaSprite* sprite = new (std::nothrow) MainCharaSprite();
    if (!sprite || !sprite->initWithFile(smallBodyFile())) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    sprite->condition = condition;
    // The list is read once, for the condition given here; setCondition later changes the face but
    // not the lines. Index 0 with condition 3 reads scenario/0/toy03.plist.
    sprite->talkList = eng::FileUtils::getInstance().getValueVectorFromFile(
        format("scenario/%d/toy%02d.plist", mainChara(), condition));
    sprite->charaFaceMove();

    const eng::Size& body = sprite->getContentSize();
    eng::Sprite* balloon = eng::Sprite::create("img/top_balloon.png");
    // A missing balloon or label still yields a usable sprite, since showTalk checks for both.
    if (!balloon)
        return sprite;
    balloon->setAnchorPoint(eng::Vec2(0.5f, 0.f));
    balloon->setPosition(body.width / 2, body.height - 25);
    balloon->setVisible(false);
    sprite->addChild(balloon, kZTalkBalloon, kTagTalkBalloon);

    eng::Label* label = GameLabel::create("", 26, COLOR_TEXT);
    if (!label)
        return sprite;
    const eng::Size& b = balloon->getContentSize();
    label->setPosition(b.width / 2, b.height / 2 + 6);
    label->setName("fLabel");
    balloon->addChild(label);
    return sprite;
}

MainCharaSprite* MainCharaSprite::createNormal(const std::string& face, int number, int costume) {
    MainCharaSprite* sprite = new (std::nothrow) MainCharaSprite();
    if (!sprite || !sprite->initWithFile(format("img/boy%02d_body%d.png", number, costume))) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    sprite->nowFile = face;
    sprite->nowNumber = number;
    sprite->charaFaceChange(format("%02d_%s", number, face.c_str()));
    return sprite;
}

// --- Faces and body ------------------------------------------------------------------------------

void MainCharaSprite::charaFaceMove() {
    // The old face must go first: lookups by tag expect a single face child.
    removeFace();
    eng::Sprite* face = addFace(smallFaceFile(0));
    if (!face)
        return;

    // The second frame takes the face's own rectangle: the face pictures share one size.
    eng::Animation* animation = eng::Animation::createWithSpriteFrames(
        {face->getSpriteFrame(),
         eng::SpriteFrame::create(smallFaceFile(3), face->getTextureRect())},
        kFaceFrameDelay, 1);
    animation->setRestoreFirstFrame(false);  // the open eyes stay until the next blink
    // One round is two frames of 0.18 s plus 1.9 s of rest, 2.26 s in all; four rounds take 9.04
    // s.
    auto* blink = eng::Repeat::create(
        eng::Sequence::create({eng::Animate::create(animation), eng::DelayTime::create(1.9f)}), 4);
    // Takes 6.3 s and ends at 0 degrees. The spawn lasts as long as its longer part, the blinking,
    // so the face stands upright for the last 2.74 s and the next round starts without a jump.
    auto* sway = eng::Sequence::create(
        {eng::DelayTime::create(2.8f), eng::RotateTo::create(0.8f, 5.f),
         eng::RotateTo::create(2.0f, -3.f), eng::RotateTo::create(0.7f, 0.f)});
    face->runAction(eng::RepeatForever::create(eng::Spawn::create({blink, sway})));
}

void MainCharaSprite::showTalk() {
    charaFaceChangeCondition();
    auto* balloon = getChildByTag<eng::Sprite*>(kTagTalkBalloon);
    if (balloon)
        balloon->setVisible(true);

    // Drawn among the first entries that exist; a list without entries shows an empty balloon.
    std::string words;
    // With 4 entries draws is 4 and a random 10 picks entry 2; with 30 entries only 0 to 9 can
    // come up. The check for 0 below also guards the modulo.
    size_t draws = std::min(talkList.size(), kTalkDraws);
    if (draws > 0) {
        const eng::Value& entry = talkList[static_cast<size_t>(eng::Random::randC()) % draws];
        words = Config::textOf(entry.asValueMap(), "words");
    }
    // The placeholder is replaced as plain text, not through format, so other percent signs in a
    // line do no harm.
    if (!words.empty())
        strReplaceTxt(words, "%s", AudioManager::getInstance()->getNickname());
    if (balloon) {
        if (auto* label = balloon->getChildByName<eng::Label*>("fLabel"))
            label->setString(words);
    }

    runAction(
        eng::Sequence::create({eng::ScaleTo::create(0.1f, 1.05f), eng::ScaleTo::create(0.1f, 0.95f),
                               eng::ScaleTo::create(0.1f, 1.0f), eng::DelayTime::create(2.0f),
                               eng::CallFunc::create([this] {
                                   if (Node* b = getChildByTag(kTagTalkBalloon))
                                       b->setVisible(false);
                                   // Builds a new idle face, because the condition face has lost
                                   // its actions and carries another texture.
                                   charaFaceMove();
                               })}));
}

void MainCharaSprite::charaFaceChangeCondition() {
    auto* face = getChildByTag<eng::Sprite*>(kTagCharaFace);
    if (!face)
        return;
    // The idle actions have to stop first, or the next blink frame would replace the condition
    // picture and the sway would work against the turn to 0 degrees.
    face->stopAllActions();
    face->runAction(eng::RotateTo::create(0.2f, 0.f));
    // Picture 0 is the open-eyed idle face, so conditions are shifted by one: condition 2 shows
    // picture 3.
    face->setTexture(smallFaceFile(condition + 1));
}

void MainCharaSprite::charaFaceChange(const std::string& key) {
    removeFace();
    // The length includes the number and the underscore: "01_normal" has 9 bytes and blinks from
    // three pictures, "01_normal2" has 10 and uses a single one.
    if (key.size() > 9) {
        addFace(format("img/boy%s.png", key.c_str()));
        return;
    }
    eng::Sprite* face = addFace(format("img/boy%s_1.png", key.c_str()));
    if (!face)
        return;
    const eng::Rect& rect = face->getTextureRect();
    eng::SpriteFrame* own = face->getSpriteFrame();
    eng::SpriteFrame* frame2 =
        eng::SpriteFrame::create(format("img/boy%s_2.png", key.c_str()), rect);
    eng::SpriteFrame* frame3 =
        eng::SpriteFrame::create(format("img/boy%s_3.png", key.c_str()), rect);
    // The frames run to the third picture and back, 5 x 0.18 = 0.9 s; with the pause a blink comes
    // every 4.9 s.
    eng::Animation* animation = eng::Animation::createWithSpriteFrames(
        {own, frame2, frame3, frame2, own}, kFaceFrameDelay, 1);
    face->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::Animate::create(animation), eng::DelayTime::create(4.0f)})));
}

void MainCharaSprite::charaBodyChange() {
    // Changes the body only; the face keeps the costume it was made with until charaFaceMove or
    // charaFaceChangeCondition chooses a new picture.
    setTexture(smallBodyFile());
}

void MainCharaSprite::colorOpacity(bool dim) {
    const eng::Color3B& color = dim ? kDimColor : eng::Color3B::WHITE;
    setColor(color);
    if (Node* face = getChildByTag(kTagCharaFace))
        face->setColor(color);
}

void MainCharaSprite::strReplaceTxt(std::string& text, const std::string& from,
                                    const std::string& to) {
    // An empty string is found at every position, so the loop below would not end.
    if (from.empty())
        return;
    // The search resumes behind the inserted text: replacing "a" by "aa" in "aba" gives "aaba",
    // goes on at index 2 and ends with "aabaa". Resuming at pos would find the new "a" again
    // without end.
    for (size_t pos = text.find(from); pos != std::string::npos;
         pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
    }
}

// --- State ---------------------------------------------------------------------------------------

std::string MainCharaSprite::getNowFile() const {
    return nowFile;
}

int MainCharaSprite::getNowNumber() const {
    return nowNumber;
}

int MainCharaSprite::getCondition() const {
    return condition;
}

void MainCharaSprite::setCondition(int value) {
    condition = value;
}

// --- Helpers -------------------------------------------------------------------------------------

std::string MainCharaSprite::smallBodyFile() {
    DataManager* data = DataManager::getInstance();
    // Picture names count the boys from 1 while mainChara gives an index, so index 0 in costume 2
    // reads img/mini_chara01_body2.png.
    return format("img/mini_chara%02d_body%d.png", mainChara() + 1,
                  data->getCharaData().nowCostume);
}

std::string MainCharaSprite::smallFaceFile(int picture) {
    DataManager* data = DataManager::getInstance();
    return format("img/mini_chara%02d_face%d_%d.png", mainChara() + 1,
                  data->getCharaData().nowCostume, picture);
}

void MainCharaSprite::removeFace() {
    if (Node* face = getChildByTag(kTagCharaFace)) {
        face->stopAllActions();
        removeChildByTag(kTagCharaFace, true);
    }
}

eng::Sprite* MainCharaSprite::addFace(const std::string& file) {
    eng::Sprite* face = eng::Sprite::create(file);
    if (!face)
        return nullptr;
    const eng::Size& body = getContentSize();
    // A child's position counts from its parent's lower left corner, so half the body size is the
    // centre wherever the boy stands.
    face->setPosition(body.width / 2, body.height / 2);
    addChild(face, kTagCharaFace, kTagCharaFace);
    return face;
}
