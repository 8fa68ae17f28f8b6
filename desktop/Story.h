// The desktop program's story viewer and stage shortcut: one scenario file played in a scenario
// player scene of its own, or the level-up chain, over the engine set up by the normal start-up
// and with the save data as it stands, so a writer can read a story or play the stage in the
// window or as frame shots.
#pragma once

#include <string>

namespace desktop {

// Checks that `file` (an asset path) is a scenario file of the asset root (a property list
// whose root is an array of page dictionaries), then loads the save data. An error line that
// names --story when it is not.
std::string loadStory(const std::string& file);
// Replaces the running scene by a player of `file`, checked by loadStory. A story of a boy's
// folder ("scenario/N/...") shows that boy where its pages name none, as the game plays it.
void playStory(const std::string& file);

// Loads the save data; an error line that names --level-up when the raised boy is at the top
// friendship level already (the save is then left as it is).
std::string loadLevelUp();
// Raises the boy one friendship level and replaces the running scene by his level story, from
// which the level-up chain runs to the stage and home. After loadLevelUp.
void playLevelUp();

// For runs where nobody taps (headless): a tap every 1.5 s of game time, whatever scene runs, so
// each line is typed out, shown a while and followed by the next. It lands in the middle of the
// screen, or on the first button of the popup window on top when one is open; none lands on the
// home screen, where the level-up chain ends.
class AutoTap {
public:
    // After each frame, with the game time stepped so far.
    void frameDone(double gameSeconds);

private:
    long long taps_ = 0;
};

}  // namespace desktop
