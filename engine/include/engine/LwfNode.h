// LwfNode: a face animation made from a ".lwf" file, played every frame while it runs.
//
// A ".lwf" file is a property list of our own (README, "Asset formats"): the stage size the
// animation was drawn for, the seconds per frame and the frame pictures, relative to the file's
// folder. The frames loop for as long as the node lives. The node's lower-left corner is the
// fitted stage's lower-left corner.
//
// Decisions a caller must know:
// - create() yields null, with one warning naming the file and the cause, when the file can't be
//   read or holds a bad value (a stage or delay not above 0, no frames, a frame picture that
//   can't be loaded). Every picture is loaded up front, so playing never touches the disk.
// - Subclasses make themselves as create() does: construct, initWithFile(), autorelease.
// - Until FitForHeight() the stage is drawn at its own size.
#pragma once

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace eng {

class LwfNode : public Node {
public:
    static LwfNode* create(const std::string& path);
    // Loads the animation and starts it on the first frame; false when it can't be loaded.
    virtual bool initWithFile(const std::string& path);

    // Scales the stage so that its height fills `height` and centres it across `width`; the
    // node's content size becomes width x height.
    void FitForHeight(float width, float height);

    const Size& getStageSize() const { return stageSize_; }
    float getFrameDelay() const { return frameDelay_; }
    size_t getFrameCount() const { return frames_.size(); }
    size_t getCurrentFrame() const { return current_; }

    void update(float dt) override;

private:
    void showFrame(size_t index);

    Size stageSize_;
    float frameDelay_ = 0.f;
    std::vector<RefPtr<Texture2D>> frames_;
    Sprite* stage_ = nullptr;  // the child that shows the current frame
    size_t current_ = 0;
    double elapsed_ = 0.0;  // time spent on the current frame
};

}  // namespace eng
