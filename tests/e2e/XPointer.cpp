/*
 * Sends pointer motion and button 1 events through XTest and asks the X server about its window
 * tree, all over one shared connection. The public input calls queue their events in order and
 * then flush them out. available() must have returned true first, as the other functions use the
 * connection without checking it.
 */
#include "XPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace xpointer
{
namespace
{
Display* display()
{
    // Opened on the first call and kept; a failed open is kept too, so later calls return null
    // without a retry.
    static Display* d = XOpenDisplay (nullptr);
    return d;
}

void motion (int x, int y)
{
    XTestFakeMotionEvent (display(), -1, x, y, CurrentTime);
}

// The window's parent, or None at the root (or when it is gone).
Window parentOf (Window w)
{
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display(), w, &root, &parent, &children, &count) == 0)
        return None;
    if (children != nullptr)
        XFree (children);
    // Reporting the root as None ends the climb in reaches() at the top-level window.
    return parent == root ? None : parent;
}

bool isShown (Window w)
{
    XWindowAttributes a;
    return XGetWindowAttributes (display(), w, &a) != 0 && a.map_state == IsViewable && a.width > 1 && a.height > 1;
}

// Whether a shown window lies `depth` or more levels below `w`.
bool hasShownDescendant (Window w, int depth)
{
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display(), w, &root, &parent, &children, &count) == 0)
        return false;
    bool found = false;
    // With depth 2 the children are only descended into; their children get depth 1 and are
    // tested, as is everything deeper.
    for (unsigned int i = 0; i < count && ! found; ++i)
        found = (depth <= 1 && isShown (children[i])) || hasShownDescendant (children[i], depth - 1);
    if (children != nullptr)
        XFree (children);
    return found;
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

void nudge (int x, int y)
{
    motion (x + 1, y);
    motion (x, y);
    XFlush (display());
}

bool reaches (unsigned long window, int x, int y)
{
    const auto root = DefaultRootWindow (display());
    int localX = 0, localY = 0;
    Window topLevel = None;
    // Root to root leaves the coordinates unchanged; the call is made for topLevel, the root's
    // child at that point.
    if (! XTranslateCoordinates (display(), root, root, x, y, &localX, &localY, &topLevel) || topLevel == None)
        return false;
    for (Window w = window; w != None; w = parentOf (w))
        if (w == topLevel)
            return true;
    return false;
}

bool showsWindowBelow (unsigned long window, int depth)
{
    return hasShownDescendant (window, depth);
}
} // namespace xpointer
