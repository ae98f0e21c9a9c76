/*
 * Asks the X server directly what the window manager has recorded about a window, over a
 * connection of its own. Both queries read one property item and answer false when there is no
 * display or no such property.
 */
#include "ActiveWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace torvin_test
{
namespace
{
Display* display()
{
    // Opened on first use and kept for the whole run; null without an X server, which both callers
    // check first.
    static Display* d = XOpenDisplay (nullptr);
    return d;
}

Window windowOf (juce::ComponentPeer& peer)
{
    return (Window) (juce::pointer_sized_uint) peer.getNativeHandle();
}

// The first 32-bit item of a window's property, if it has one of that type.
bool readProperty (Window w, const char* name, Atom type, unsigned long& value)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const auto property = XInternAtom (display(), name, False);
    if (XGetWindowProperty (display(), w, property, 0, 1, False, type, &actualType, &format, &count, &remaining, &data) != Success)
        return false;
    // Xlib reports success even for a missing property or another type, and hands out format 32
    // items as unsigned long.
    const bool found = data != nullptr && count >= 1 && format == 32 && actualType == type;
    if (found)
        value = *reinterpret_cast<unsigned long*> (data);
    if (data != nullptr)
        XFree (data);
    return found;
}
} // namespace

bool isManagedWindow (juce::ComponentPeer& peer)
{
    unsigned long state = 0;
    return display() != nullptr
        && readProperty (windowOf (peer), "WM_STATE", XInternAtom (display(), "WM_STATE", False), state);
}

bool isActiveWindow (juce::ComponentPeer& peer)
{
    unsigned long active = 0;
    return display() != nullptr
        && readProperty (DefaultRootWindow (display()), "_NET_ACTIVE_WINDOW", XA_WINDOW, active)
        && active == windowOf (peer);
}
} // namespace torvin_test
