// CharaProfile: a boy's profile as the selection scene's profile view and the album's profile
// page both show it: the portrait in a costume, the name plate and the card with the five lines
// of "plist/vandrel.plist". The screens add their own buttons and cards around these nodes.
//
// The file is read each time a profile is built. A file shorter than three boys, not a list, or
// holding something else than a dictionary for a boy reads as that boy's lines being empty.
// Main thread only.
#pragma once

#include <string>

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/Types.h"

class CharaProfile {
public:
    static constexpr int kCostumes = 4;

    struct Nodes {
        eng::Layer* content = nullptr;    // at Config::kTagProfileContent on the parent
        eng::Sprite* portrait = nullptr;  // "charaSprite"; null when it cannot be made
        eng::Vec2 portraitPosition;       // its middle top, also where a later portrait goes
        eng::Sprite* plate = nullptr;
        eng::Layer* cardLayer = nullptr;  // at Config::kTagProfileCard in content
        eng::Sprite* card = nullptr;
    };

    // Adds to `parent` (a full-screen layer whose title bar is `barHeight` high) the content
    // layer holding boy `boy`'s portrait in `costume`, his name plate and his profile card. The
    // "pastime" line carries `pastimeCaption` (the screens word it apart).
    static Nodes build(eng::Node* parent, int boy, int costume, float barHeight,
                       const std::string& pastimeCaption);

    // The portrait of boy `boy` in `costume` (middle-top anchor, named "charaSprite"); null for
    // a costume outside 0 to 3 or a picture that cannot be loaded.
    static eng::Sprite* createPortrait(int boy, int costume);
    static std::string portraitFile(int boy, int costume);
};
