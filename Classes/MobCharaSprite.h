// MobCharaSprite: the chick that flies across the room of the home scene now and then.
//
// It enters beyond the right edge, flaps across in three 10-s legs and leaves beyond the left
// edge. The first tap on it pays 10 to 100 star coins at once, shows the gain on the home scene
// and sends it as a star to the top right corner; later taps are ignored. It opens no window.
// Main thread only.
#pragma once

#include "engine/Event.h"
#include "engine/Sprite.h"

class MobCharaSprite : public eng::Sprite {
public:
    static constexpr float kLegSeconds = 10.f;
    static constexpr float kFlapSeconds = 0.2f;  // per picture
    static constexpr int kFlapsPerLeg = 25;

    // The chick for `layer` (the home scene), whose y the hit test allows for. Null when the
    // picture can't be loaded.
    static MobCharaSprite* create(eng::Node* layer);
    // The flight from where the chick stands; it removes itself at the end.
    void anim();

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event, eng::Node* layer);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);

    int tapCount = 0;                  // touch endings received
    eng::Node* parentLayer = nullptr;  // the layer of the touch that hit the chick

private:
    MobCharaSprite() = default;
};
