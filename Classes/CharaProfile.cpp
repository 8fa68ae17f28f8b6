/*
 * Builds the picture and text card of one boy's profile and hands the nodes back for the caller to
 * work with. build reads the boy's entry from the profile file and then places portrait, name
 * plate and card in turn, each from the position of the one before. A missing portrait or plate
 * leaves a gap but does not stop the layout, while a missing card ends it early.
 */
#include "CharaProfile.h"

#include "Config.h"
#include "DataManager.h"
#include "GameLabel.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/StringFormat.h"
#include "engine/Value.h"

namespace {

constexpr const char* kProfileFile = "plist/vandrel.plist";
constexpr float kLineSize = 27;

// The card's lines: caption and the profile file's key; the last caption is the caller's.
struct ProfileLine {
    const char* caption;
    const char* key;
};
// The order here is the order on the card from top to bottom. The null caption marks the line that
// takes build's pastimeCaption.
constexpr ProfileLine kProfileLines[] = {{"生日: ", "birth"},
                                         {"星座: ", "age"},
                                         {"喜欢: ", "like"},
                                         {"讨厌: ", "dislike"},
                                         {nullptr, "pastime"}};

eng::ValueMap readProfile(int boy) {
    const eng::ValueVector profiles =
        eng::FileUtils::getInstance().getValueVectorFromFile(kProfileFile);
    // The range is tested before the entry is looked at, so a bad index never reaches the vector.
    // The result is then an empty map, and build goes on with it.
    if (boy < 0 || boy >= static_cast<int>(profiles.size()) ||
        profiles[boy].getType() != eng::Value::Type::Map) {
        ENG_LOG_WARN("profile: no profile of boy %d in %s", boy, kProfileFile);
        return eng::ValueMap();
    }
    return profiles[boy].asValueMap();
}

eng::Label* addLine(eng::Node* card, const std::string& text, const eng::Color3B& color,
                    const eng::Vec2& anchor, const eng::Vec2& at) {
    eng::Label* label = GameLabel::create(text, kLineSize, color, anchor);
    if (!label)
        return nullptr;
    label->setPosition(at);
    card->addChild(label);
    return label;
}

}  // namespace

// The boy's number is shifted by one and the costume's is not: boy 0 in costume 2 is
// img/profile_chara01_2.png.
std::string CharaProfile::portraitFile(int boy, int costume) {
    return eng::format("img/profile_chara%02d_%d.png", boy + 1, costume);
}

eng::Sprite* CharaProfile::createPortrait(int boy, int costume) {
    if (costume < 0 || costume >= kCostumes) {
        ENG_LOG_WARN("profile: boy %d wears no costume %d", boy, costume);
        return nullptr;
    }
    eng::Sprite* portrait = eng::Sprite::create(portraitFile(boy, costume));
    if (!portrait)
        return nullptr;
    portrait->setName("charaSprite");
    // Anchored at the top centre, so portraits of different heights hang from the same point.
    portrait->setAnchorPoint(eng::Vec2(0.5f, 1.f));
    return portrait;
}

// In the result, portrait, plate and card can be null and need a test before use; portraitPosition
// is set even without a portrait.
CharaProfile::Nodes CharaProfile::build(eng::Node* parent, int boy, int costume, float barHeight,
                                        const std::string& pastimeCaption) {
    const eng::ValueMap profile = readProfile(boy);
    const float w = eng::Director::getInstance()->getVisibleSize().width;
    Nodes nodes;

    nodes.content = eng::Layer::create();
    nodes.content->setPosition(0, 0);
    parent->addChild(nodes.content, Config::kTagProfileContent, Config::kTagProfileContent);

    nodes.portraitPosition =
        eng::Vec2(w / 2 - 150, nodes.content->getContentSize().height - barHeight - 25);
    nodes.portrait = createPortrait(boy, costume);
    if (nodes.portrait) {
        nodes.portrait->setPosition(nodes.portraitPosition);
        nodes.content->addChild(nodes.portrait);
    }

    nodes.plate = eng::Sprite::create(eng::format("img/profire_name%02d.png", boy + 1));
    // Without a plate the default size stands in, and the card is still placed from plateAt.
    const eng::Size plateSize = nodes.plate ? nodes.plate->getContentSize() : eng::Size();
    const eng::Vec2 plateAt(nodes.portraitPosition.x + 100,
                            nodes.portraitPosition.y - plateSize.height / 2 - 5);
    if (nodes.plate) {
        nodes.plate->setAnchorPoint(eng::Vec2(0.f, 0.5f));
        nodes.plate->setPosition(plateAt);
        nodes.content->addChild(nodes.plate);
    }

    nodes.cardLayer = eng::Layer::create();
    nodes.cardLayer->setPosition(0, 0);
    nodes.content->addChild(nodes.cardLayer, Config::kTagProfileCard, Config::kTagProfileCard);
    nodes.card = eng::Sprite::create("img/profile_base.png");
    if (!nodes.card)
        return nodes;
    const eng::Size cardSize = nodes.card->getContentSize();
    // The card's left edge lies 15 right of the plate's left edge, and its top 10 below the plate.
    nodes.card->setPosition(plateAt.x + cardSize.width / 2 + 15,
                            plateAt.y - plateSize.height / 2 - cardSize.height / 2 - 10);
    nodes.cardLayer->addChild(nodes.card);

    float captionY = cardSize.height - 40;
    // Captions end at this x and values start 5 to the right of it: on a card 300 wide, at 110 and
    // 115.
    const float captionX = cardSize.width / 2 - 40;
    for (const ProfileLine& line : kProfileLines) {
        const std::string caption = line.caption ? line.caption : pastimeCaption;
        eng::Label* label = addLine(nodes.card, caption, DataManager::getVandrelColor(boy),
                                    eng::Vec2(1.f, 1.f), eng::Vec2(captionX, captionY));
        addLine(nodes.card, Config::textOf(profile, line.key), COLOR_TEXT, eng::Vec2(0.f, 1.f),
                eng::Vec2(captionX + 5, captionY));
        // The step depends on the caption's height alone, so a value that is taller does not push
        // the next line down. Captions 30 high on a card of 400 start at 360, 310, 260, 210 and
        // 160.
        captionY -= (label ? label->getContentSize().height : 0) + 20;
    }
    return nodes;
}
