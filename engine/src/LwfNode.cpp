/*
 * Plays a looping animation from a list of pictures named in a file, shown one at a time on a
 * single child sprite. initWithFile() checks the values and loads every picture up front; update()
 * then adds up the time and showFrame() switches the texture.
 */
#include "engine/LwfNode.h"

#include <cmath>
#include <new>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng {
namespace {

// Also refuses infinity and NaN, which would spoil the scale and frame arithmetic.
bool positive(double value) {
    return std::isfinite(value) && value > 0;
}

}  // namespace

LwfNode* LwfNode::create(const std::string& path) {
    auto* node = new (std::nothrow) LwfNode();
    if (node && node->initWithFile(path)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool LwfNode::initWithFile(const std::string& path) {
    if (!Node::init())
        return false;
    auto fail = [&path](const std::string& why) {
        ENG_LOG_WARN("lwf: cannot load %s: %s", path.c_str(), why.c_str());
        return false;
    };
    std::string error;
    const ValueMap file = FileUtils::getInstance().getValueMapFromFile(path, &error);
    if (!error.empty())
        return fail(error);

    // A missing key reads as 0, which positive() then refuses.
    auto number = [&file](const char* key) {
        auto it = file.find(key);
        return it == file.end() ? 0.0 : it->second.asDouble();
    };
    const double width = number("stageWidth");
    const double height = number("stageHeight");
    const double delay = number("frameDelay");
    if (!positive(width) || !positive(height))
        return fail("the stage size is not above 0");
    if (!positive(delay))
        return fail("\"frameDelay\" is not above 0");

    auto names = file.find("frames");
    if (names == file.end() || names->second.asValueVector().empty())
        return fail("no frames");
    // Frame names are relative to the file's folder. Without a slash, npos + 1 wraps to 0 and the
    // folder is empty.
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    for (const Value& name : names->second.asValueVector()) {
        if (name.getType() != Value::Type::String || name.asString().empty()) {
            return fail("a frame that is not a picture name");
        }
        Texture2D* texture = TextureCache::getInstance().addImage(folder + name.asString());
        if (!texture)
            return fail("frame picture " + folder + name.asString() + " can't be loaded");
        frames_.emplace_back(texture);
    }

    stageSize_ = Size(static_cast<float>(width), static_cast<float>(height));
    frameDelay_ = static_cast<float>(delay);
    setContentSize(stageSize_);
    stage_ = Sprite::create();
    stage_->setAnchorPoint(anchor::BottomLeft);
    addChild(stage_);
    // Needs frames_, stageSize_ and stage_, so it comes after all of them are set.
    showFrame(0);
    scheduleUpdate();
    return true;
}

void LwfNode::FitForHeight(float width, float height) {
    // Only the height decides the scale. A stage of 100 by 200 fitted to 300 by 400 is doubled to
    // 200 wide and starts at x 50. If it is wider than the space, x is negative and both sides
    // overhang equally.
    const float scale = height / stageSize_.height;
    stage_->setScale(scale);
    stage_->setPosition((width - stageSize_.width * scale) / 2, 0);
    setContentSize(Size(width, height));
}

void LwfNode::update(float dt) {
    // Written this way round so that NaN is turned away too.
    if (!(dt > 0))
        return;
    elapsed_ += dt;
    if (elapsed_ < frameDelay_)
        return;
    // A long frame (a stall, a return from the background) skips ahead in one go.
    const double steps = std::floor(elapsed_ / frameDelay_);
    // The remainder is kept, so the pace does not drift: 0.9 elapsed at a delay of 0.25 is 3 steps
    // with 0.15 left. From frame 4 of 5 that leads to (4 + 3) % 5 = 2.
    elapsed_ -= steps * frameDelay_;
    // Reduced while still a double, as a huge step count might not fit size_t.
    const auto skip = static_cast<size_t>(std::fmod(steps, static_cast<double>(frames_.size())));
    showFrame((current_ + skip) % frames_.size());
}

void LwfNode::showFrame(size_t index) {
    current_ = index;
    Texture2D* texture = frames_[index].get();
    stage_->setTexture(texture);
    stage_->setTextureRect(Rect(0, 0, texture->getPixelsWide(), texture->getPixelsHigh()));
    stage_->setContentSize(stageSize_);  // a picture of another size is stretched to the stage
}

}  // namespace eng
