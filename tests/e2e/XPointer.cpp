#include "XPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace xpointer
{
namespace
{
Display* display()
{
    static Display* d = XOpenDisplay (nullptr);
    return d;
}

void motion (int x, int y)
{
    XTestFakeMotionEvent (display(), -1, x, y, CurrentTime);
}
} // namespace

bool available()
{
    int event = 0, error = 0, major = 0, minor = 0;
    return display() != nullptr && XTestQueryExtension (display(), &event, &error, &major, &minor);
}

void moveTo (int x, int y)
{
    motion (x, y);
    XFlush (display());
}

void press (int x, int y)
{
    motion (x, y);
    XTestFakeButtonEvent (display(), 1, True, CurrentTime);
    XFlush (display());
}

void release (int x, int y)
{
    motion (x, y);
    XTestFakeButtonEvent (display(), 1, False, CurrentTime);
    XFlush (display());
}
} // namespace xpointer
