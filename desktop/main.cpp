// sorvel: the desktop program that runs the game core in a window or headless.
int main() { return 0; }
