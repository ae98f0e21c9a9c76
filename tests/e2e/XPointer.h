#pragma once

// Pointer input sent through the X server (XTest), as a user's mouse would
// send it, to whatever window lies under the given screen position, and what
// the server knows of the windows there. Kept apart from the framework's
// headers, whose names clash with Xlib's macros.
namespace xpointer
{
bool available();
void moveTo (int x, int y);
void press (int x, int y);
void release (int x, int y);

// Moves the pointer a pixel aside and back: the motion wakes a client whose
// event queue holds input it has read from the connection but not yet handled.
void nudge (int x, int y);

// Whether a click at the screen position lands in `window` or one of its
// children (no other top-level window, such as a value bubble, lies over it).
bool reaches (unsigned long window, int x, int y);

// Whether a window larger than a pixel is shown `depth` or more levels below
// `window` (as an embedded plug-in window is).
bool showsWindowBelow (unsigned long window, int depth);
} // namespace xpointer
