// ObjSprite: a toy lying in the room of the home scene.
//
// Its picture is one of the toys already given to the raised boy, drawn in his version. The first
// tap on it pays DataManager::coinPrice, lowers the saved toy count and sends it as a star to the
// top right corner; the home scene shows the gain when the star arrives (the coin flag). Later
// taps on a toy already flying are ignored. The caller positions, names and adds it. Main thread
// only.
#pragma once

#include <cstdint>

#include "engine/Event.h"
#include "engine/Sprite.h"

class ObjSprite : public eng::Sprite {
public:
    // Null when the picture can't be loaded.
    static ObjSprite* create();
    // The toy number 1 to 9 for the random draw `r` among `gifts` given toys; with no gift yet
    // (or a count out of range) it stays within the toys there are.
    static int pictureNumber(uint32_t r, int gifts);

    // The faint star a picked-up toy or a caught chick turns into on its way to the corner.
    static void turnIntoStar(eng::Sprite* sprite);

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);

    int tapCount = 0;  // touch endings received

private:
    ObjSprite() = default;
};
