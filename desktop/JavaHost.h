// The desktop program's Java side: an embedded VM running the stand-in of the app's two
// activities (java/), so that command words reach Java and its answers come back.
#pragma once

namespace desktop {

// Starts the VM with the compiled stand-in on its class path. Without a JDK or the compiled
// classes it logs why, and the game runs with every Java call skipped. True when Java runs.
bool startJavaHost();

}  // namespace desktop
