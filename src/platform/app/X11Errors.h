// The game's answer to the X server losing its window. Xlib's own answer to an error is to print
// it and end the process with exit code 1, and to a broken connection to end it too: a window
// destroyed from outside would lose the game the save a normal close writes. Installed for a
// window on the X11 video driver, these handlers note that the window is gone instead; the
// program loop then closes the game as if the player had closed the window.
#pragma once

namespace lantern::x11 {

// Puts the handlers in place for the connection `display` (an Xlib Display*; once per process,
// and nothing in a build without X11).
void Install(void* display);
// The X server's window (or the connection to it) is gone.
bool WindowLost();
// For tests: what the handlers do with an error of this code on a live connection, or with a
// broken one. Returns whether the error was taken as the window being gone.
bool HandleError(unsigned char errorCode);
void HandleConnectionLost();
void ResetForTests();

}  // namespace lantern::x11
