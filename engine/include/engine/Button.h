// Button: a widget showing a picture for each state (normal, pressed, disabled). An empty file
// name means no picture for that state; the normal picture stands in for a missing pressed or
// disabled one. The content size is the normal picture's size, so per-axis scales stretch the
// touch area with the picture. Touch is on by default.
//
// Unlike other nodes, a button's opacity and colour apply to its pictures: a button at opacity 0
// is invisible and still takes touches.
#pragma once

#include <string>

#include "engine/Sprite.h"
#include "engine/Widget.h"

namespace eng {

class Button : public Widget {
public:
    // Null when the normal picture is named but can't be loaded.
    static Button* create(const std::string& normal = "", const std::string& pressed = "",
                          const std::string& disabled = "");
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);

    // False (that state left without a picture) when a named picture can't be loaded.
    bool loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled);
    bool loadTextureNormal(const std::string& file);
    bool loadTexturePressed(const std::string& file);
    bool loadTextureDisabled(const std::string& file);

    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;

protected:
    void onHighlightChanged() override { updatePictures(); }
    void onEnabledChanged() override { updatePictures(); }

private:
    bool loadPicture(Sprite*& slot, const std::string& file);
    void updatePictures();

    Sprite* normal_ = nullptr;  // children of the button
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
};

}  // namespace eng
