/*
 * Plays a list of frames on a sprite over time. An Animation holds the frames, the time each one
 * stays up and the number of passes; an Animate is the action that takes its length from the
 * Animation and turns progress from 0 to 1 into a frame index. What is currently shown is kept in
 * the Animate, so clones can share one Animation.
 */
#include "engine/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Sprite.h"

namespace eng {

Animation* Animation::create() {
    return createObject<Animation>();
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned int loops) {
    return createObject<Animation>(frames, delayPerUnit, loops);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                     unsigned int loops) {
    for (SpriteFrame* frame : frames)
        addSpriteFrame(frame);
    delayPerUnit_ = delayPerUnit;
    loops_ = loops;
    return true;
}

// A null frame is dropped, so a null in the list given to init shortens the animation instead of
// failing it.
void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame)
        frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (!texture) {
        ENG_LOG_WARN("animation: frame \"%s\" skipped", filename.c_str());
        return;
    }
    addSpriteFrame(SpriteFrame::createWithTexture(
        texture, Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                      static_cast<float>(texture->getPixelsHigh()))));
}

// Three frames at 0.1 s with two loops last 3 * 0.1 * 2 = 0.6 s.
float Animation::getDuration() const {
    return static_cast<float>(frames_.size()) * delayPerUnit_ * static_cast<float>(loops_);
}

Animate* Animate::create(Animation* animation) {
    return createObject<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation)
        return false;
    animation_ = animation;
    return initWithDuration(animation->getDuration());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the first update after a start sets a frame even when the action
    // runs again.
    shownIndex_ = -1;
}

void Animate::stop() {
    if (animation_->getRestoreFirstFrame() && !animation_->getFrames().empty()) {
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) {
            sprite->setSpriteFrame(animation_->getFrames().front().get());
        }
    }
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty())
        return;
    size_t count = frames.size();
    // Counting zero loops as one keeps units above zero, so units - 1 below cannot wrap.
    size_t units = count * std::max(1u, animation_->getLoops());
    size_t index;
    if (t >= 1.f) {
        index = animation_->getRestoreFirstFrame() ? 0 : count - 1;
    } else {
        // With 4 frames and 2 loops there are 8 units; t = 0.6 gives floor(4.8) = 4, and 4 % 4 = 0
        // is the first frame of the second pass.
        size_t unit = static_cast<size_t>(std::floor(std::max(0.f, t) * static_cast<float>(units)));
        index = std::min(unit, units - 1) % count;
    }
    if (static_cast<int>(index) == shownIndex_)
        return;
    shownIndex_ = static_cast<int>(index);
    sprite->setSpriteFrame(frames[index].get());
}

Action* Animate::clone() const {
    return Animate::create(animation_.get());
}

}  // namespace eng
