/*
 * Draws nodes into an off-screen picture that can then be saved. A successful begin() opens a
 * target and sets target_, visit() draws into it, and end() moves the result to image_ and clears
 * target_ again; the calls use target_ to tell whether drawing is on. saveToFile() writes what the
 * last end() left in image_.
 */
#include "engine/RenderTexture.h"

#include "SdlRenderer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace eng {

struct RenderTexture::Target {
    SdlRenderer* renderer = nullptr;   // the one drawing between begin and end
    std::unique_ptr<SdlRenderer> own;  // when the director has no SDL renderer
};

RenderTexture* RenderTexture::create(int width, int height) {
    return createObject<RenderTexture>(width, height);
}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::init(int width, int height) {
    if (width <= 0 || height <= 0 || !Node::init())
        return false;
    width_ = width;
    height_ = height;
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    setAnchorPoint(anchor::Middle);
    return true;
}

void RenderTexture::begin() {
    if (target_) {
        ENG_LOG_WARN("render texture: begin while already drawing");
        return;
    }
    auto target = std::make_unique<Target>();
    target->renderer = dynamic_cast<SdlRenderer*>(Director::getInstance()->getRenderer());
    // A missing renderer or one of another kind is replaced by a software one of the same size,
    // owned by the target and destroyed with it in end().
    if (!target->renderer) {
        Size size(static_cast<float>(width_), static_cast<float>(height_));
        target->own = SdlRenderer::createSoftware(size, size);
        target->renderer = target->own.get();
    }
    if (!target->renderer || !target->renderer->beginTarget(width_, height_)) {
        ENG_LOG_WARN("render texture: nothing to draw with");
        return;
    }
    // Stored only after everything worked, so after a failed begin() visit() just warns and end()
    // does nothing.
    target_ = std::move(target);
}

void RenderTexture::visit(Node* node) {
    if (!target_) {
        ENG_LOG_WARN("render texture: visit outside begin/end");
        return;
    }
    // Draw the node where it stands on screen: under its parent's world transform.
    Node* parent = node ? node->getParent() : nullptr;
    target_->renderer->visit(node, parent ? parent->getNodeToWorldTransform() : AffineTransform());
}

void RenderTexture::end() {
    if (!target_)
        return;
    // A failed read empties the image, so a picture from an earlier round is not mistaken for this
    // one.
    if (!target_->renderer->endTarget(image_))
        image_ = Image();
    target_.reset();
}

bool RenderTexture::saveToFile(const std::string& fileName,
                               std::function<void(RenderTexture*, const std::string&)> callback) {
    std::string path = FileUtils::getInstance().getWritablePath() + fileName;
    std::string error;
    if (!image_.saveToFile(path, &error)) {
        ENG_LOG_WARN("render texture: %s", error.c_str());
        return false;
    }
    if (callback) {
        // The callback runs later from the queue; the captured reference keeps this object alive
        // until then.
        RefPtr<RenderTexture> self(this);
        MainThreadQueue::post([self, callback, path] { callback(self.get(), path); });
    }
    return true;
}

}  // namespace eng
