// Frame animations and the Animate action that plays one on a sprite.
//
// An animation shows its frames in order, each for `delayPerUnit` seconds, `loops` times over.
// With restoreFirstFrame set, the sprite shows the animation's first frame again when the
// action ends (or is stopped); otherwise the last frame stays.
#pragma once

#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Ref.h"
#include "engine/SpriteFrame.h"

namespace eng {

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned int loops = 1);
    bool init() { return true; }
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned int loops);

    void addSpriteFrame(SpriteFrame* frame);  // a null frame is skipped
    // A frame of the whole picture `filename`; skipped with a warning when it can't be loaded.
    void addSpriteFrameWithFile(const std::string& filename);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }

    float getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    unsigned int getLoops() const { return loops_; }
    void setLoops(unsigned int loops) { loops_ = loops; }
    bool getRestoreFirstFrame() const { return restoreFirstFrame_; }
    void setRestoreFirstFrame(bool restore) { restoreFirstFrame_ = restore; }
    // frames x delay x loops.
    float getDuration() const;

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerUnit_ = 0.f;
    unsigned int loops_ = 1;
    bool restoreFirstFrame_ = false;
};

// Plays an animation on its target, which must be a Sprite (other targets are left alone).
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Action* clone() const override;

private:
    RefPtr<Animation> animation_;
    int shownIndex_ = -1;
};

}  // namespace eng
