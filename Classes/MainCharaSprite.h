// MainCharaSprite: the picture of a boy wherever one stands on screen, a body sprite with a face
// sprite as its child (tag kTagCharaFace, replaced whenever the face changes).
//
// Two forms:
// - Small (create): the raised boy in the costume he wears now, with an idle face that blinks
//   and sways without end, a still face for his condition (mood level) and a talk balloon that
//   shows a line drawn from "scenario/<boy>/toy<condition>.plist" for 2.3 s.
// - Story (createNormal): any boy in a given costume with a named face that blinks in a loop, or
//   stands still when its key is longer than 9 bytes; dimmed to show who is not speaking.
//
// Pictures of the small form follow the raised boy's record as it is when they are chosen. Face
// and talk files are taken as present; the factories yield null when the body can't be loaded.
// The closures of its actions run only while the sprite lives. Main thread only.
#pragma once

#include <string>

#include "engine/Sprite.h"
#include "engine/Value.h"

class MainCharaSprite : public eng::Sprite {
public:
    static constexpr int kTagCharaFace = 35;  // also its z-order
    static constexpr int kTagTalkBalloon = 22;
    static constexpr int kZTalkBalloon = 100022;

    // --- Creation -------------------------------------------------------------------------------
    // The small form; `condition` picks the talk file and the condition face.
    static MainCharaSprite* create(int condition);
    // The story form of boy `number` (1 to 3) in `costume`, showing the face `face`.
    static MainCharaSprite* createNormal(const std::string& face, int number, int costume);

    // --- Faces and body -------------------------------------------------------------------------
    // Starts or restarts the small idle face.
    void charaFaceMove();
    // Shows one talk line in the balloon, with the condition face, for 2.3 s.
    void showTalk();
    // Turns the face upright and shows the still condition face; nothing without a face.
    void charaFaceChangeCondition();
    // Replaces the face by the story face for `key` ("%02d_%s" of number and face name).
    void charaFaceChange(const std::string& key);
    // Shows the small body in the costume the raised boy's record holds now.
    void charaBodyChange();
    // Body and face grey (200,200,200) when `dim`, else white; the balloon keeps its colour.
    void colorOpacity(bool dim);

    // Replaces every `from` in `text` by `to`, left to right; text a replacement inserts is
    // never searched again. An empty `from` changes nothing.
    static void strReplaceTxt(std::string& text, const std::string& from, const std::string& to);

    // --- State ----------------------------------------------------------------------------------
    virtual std::string getNowFile() const;
    virtual int getNowNumber() const;
    virtual int getCondition() const;
    // Stores the condition the next condition face shows; changes no picture now.
    virtual void setCondition(int condition);

private:
    MainCharaSprite() = default;

    // Pictures of the raised boy's small form in the costume he wears now.
    static std::string smallBodyFile();
    static std::string smallFaceFile(int picture);
    // Removes the face child, stopping its actions first.
    void removeFace();
    // A face from `file` at the body's centre; null when the picture can't be loaded.
    eng::Sprite* addFace(const std::string& file);

    eng::ValueVector talkList;  // the small form's talk file
    std::string nowFile;        // the face name given to createNormal
    int nowNumber = 0;          // the boy number given to createNormal
    int condition = 3;
};
