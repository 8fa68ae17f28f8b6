// The desktop program's story viewer: one scenario file played in a scenario player scene of its
// own, over the engine set up by the normal start-up, so a writer can read a story in the window
// or as frame shots.
#pragma once

#include <string>

namespace desktop {

// Replaces the running scene by a player of `file` (an asset path). With `autoTap` (headless
// runs, where nobody taps) a tap lands in the middle of the screen every 1.5 s of game time, so
// each line is typed out, shown a while and followed by the next. The caller has checked that
// the file exists.
void playStory(const std::string& file, bool autoTap);

// Loads the save data, raises the boy one friendship level and replaces the running scene by
// his level story, from which the level-up chain runs to the stage and home (played by taps in
// the window).
void playLevelUp();

}  // namespace desktop
