/*
 * Takes a single capture of a viewable window over a display connection opened just for the call,
 * and converts it to opaque pixels. Once the connection is open, each way out closes it again.
 * Failures return false with a text in error.
 */
#include "WindowCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

bool captureX11Window (unsigned long windowId, int& width, int& height, std::vector<std::uint32_t>& pixels,
                       std::string& error)
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        error = "no X display";
        return false;
    }

    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display, (Window) windowId, &attributes) == 0 || attributes.map_state != IsViewable)
    {
        XCloseDisplay (display);
        error = "the window is not on screen";
        return false;
    }

    width = attributes.width;
    height = attributes.height;
    XImage* image = XGetImage (display, (Window) windowId, 0, 0, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap);
    if (image == nullptr)
    {
        XCloseDisplay (display);
        error = "the window's pixels could not be read";
        return false;
    }

    // Scales a masked channel to 0..255 whatever its width. With mask 0xf800 the shift is 11 and
    // max is 31, so a field value of 16 gives 16 * 255 / 31 = 131.
    const auto channel = [] (unsigned long pixel, unsigned long mask)
    {
        // An empty mask has no set bit for the loop below to stop at.
        if (mask == 0)
            return 0u;
        int shift = 0;
        while (((mask >> shift) & 1ul) == 0)
            ++shift;
        const unsigned long max = mask >> shift;
        return (unsigned) (((pixel & mask) >> shift) * 255ul / max);
    };

    pixels.resize ((size_t) width * (size_t) height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const unsigned long p = XGetPixel (image, x, y);
            pixels[(size_t) y * (size_t) width + (size_t) x] = 0xff000000u | (channel (p, image->red_mask) << 16)
                                                                | (channel (p, image->green_mask) << 8)
                                                                | channel (p, image->blue_mask);
        }

    XDestroyImage (image);
    XCloseDisplay (display);
    return true;
}
