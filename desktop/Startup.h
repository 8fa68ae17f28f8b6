// The game's start-up on the desktop, as the Android start-up hook does it: the one application
// delegate, its GL attributes, then its launch handler (which runs the loading scene). The
// window's minimise and restore, and the end of the program, reach the delegate's background and
// foreground handlers.
#pragma once

namespace eng {
class Application;
}

namespace desktop {

// Makes the delegate (once per process) and launches the game. Null when the game defines none.
eng::Application* launchGame();
// The end of a run: the background handler, unless the game is already in the background.
void endGame(eng::Application* app);

}  // namespace desktop
