// RenderTexture: draws nodes into an offscreen picture and saves it (the share screenshot).
//
// Use: begin(); visit(scene); visit(logo); end(); saveToFile("screenshot.jpg", callback).
// Nodes are drawn where they would be on screen (their node-to-world transforms), onto a
// transparent target of the given size with design y up. It draws with the director's renderer
// when one is attached, else with an offscreen software renderer of its own. The node itself
// draws nothing when added to a scene.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/Node.h"

namespace eng {

class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);
    using Node::init;
    bool init(int width, int height);
    ~RenderTexture() override;

    void begin();
    // Draws `node` and its subtree into the target (between begin and end).
    void visit(Node* node);
    void end();

    // The picture of the last begin..end.
    const Image& getImage() const { return image_; }

    // Saves the picture as PNG or JPEG (by extension) under the writable directory. On success
    // `callback` runs on the main thread at the start of a later frame with the full path.
    // False, with a logged reason and no callback, when the file can't be written.
    bool saveToFile(const std::string& fileName,
                    std::function<void(RenderTexture*, const std::string&)> callback = nullptr);

private:
    struct Target;
    std::unique_ptr<Target> target_;
    int width_ = 0;
    int height_ = 0;
    Image image_;
};

}  // namespace eng
