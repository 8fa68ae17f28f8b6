// LabelRPG: the typing label of every talk window and result page.
// Types its text out one character per tick of its repeating timer "textTimer" and keeps the
// text's top-left corner pinned while it grows. Two modes: setStringWithRunText re-sets a growing
// prefix of a text; showRunText reveals, letter by letter, a text already laid out (keeping the
// colours given to single letters beforehand). A label types exactly while "textTimer" is
// scheduled; the timer belongs to the label and ends with it. Main thread only.
#pragma once

#include <string>

#include "engine/Label.h"

class LabelRPG : public eng::Label {
public:
    static constexpr const char* kTextTimer = "textTimer";

    // Null when the config's font file is missing or the engine rejects it.
    static LabelRPG* createWithTTF(const eng::TTFConfig& config, const std::string& text,
                                   eng::TextHAlignment hAlignment, int maxLineWidth);

    // The point the text is pinned at; also moves the label there.
    void setOriginalPosition(const eng::Vec2& p);
    // Prefix mode: types `t` from its beginning, one UTF-8 character every `interval` seconds.
    void setStringWithRunText(const std::string& t, float interval);
    // Reveal mode over the current text (the caller has set the label's own opacity to 0): one
    // letter every `interval` seconds; letters still white take `c`.
    void showRunText(float interval, const eng::Color3B& c);
    // Cancels the timer; the text shown so far stays.
    void stopSchedule();
    // Shows the whole text at once: `rebuild` for the prefix mode, else the rest of the reveal.
    // Leaves the timer alone: callers call stopSchedule first.
    void showAllText(bool rebuild, const eng::Color3B& c);

private:
    LabelRPG() = default;

    void typeNextCharacter();
    void revealNextLetter(const eng::Color3B& c);
    void revealLetter(int index, const eng::Color3B& c);
    // Grows the text right and down from a corner half a system-font size inside the point.
    void repin();

    int typedIndex = 0;  // bytes of runText shown (prefix mode) or letters revealed (reveal mode)
    std::string runText;
    eng::Vec2 originalPosition;
};
