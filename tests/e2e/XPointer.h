#pragma once

// Pointer input sent through the X server (XTest), as a user's mouse would
// send it, to whatever window lies under the given screen position. Kept
// apart from the framework's headers, whose names clash with Xlib's macros.
namespace xpointer
{
bool available();
void moveTo (int x, int y);
void press (int x, int y);
void release (int x, int y);
} // namespace xpointer
