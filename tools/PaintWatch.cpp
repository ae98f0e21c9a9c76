/*
 * Samples a window's pixels on a worker thread that the constructor starts. Each pass captures the
 * whole window, compares it with the capture before, and updates the atomics that the getters may
 * read at any time. The error text is a plain string, so it may be read only once stop() has
 * joined the thread.
 */
#include "PaintWatch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstring>
#include <vector>

PaintWatch::PaintWatch (unsigned long windowId, Clock::time_point start, int intervalMs)
    : window (windowId), startTime (start), interval (intervalMs < 1 ? 1 : intervalMs)
{
    worker = std::thread ([this] { run(); });
}

PaintWatch::~PaintWatch()
{
    // Destroying a std::thread that is still joinable would terminate the process.
    stop();
}

void PaintWatch::stop()
{
    stopping.store (true);
    // A second call, such as the destructor's after an explicit stop(), finds nothing left to
    // join.
    if (worker.joinable())
        worker.join();
}

std::string PaintWatch::getError() const
{
    return error;
}

namespace
{
bool isUniform (const XImage& image)
{
    const auto pixelBytes = (size_t) image.bits_per_pixel / 8;
    if (pixelBytes == 0 || image.bits_per_pixel % 8 != 0)
        return false;

    // Rows advance by bytes_per_line but only the pixels' own bytes are compared, so padding at
    // the end of a row is ignored.
    const auto rowBytes = pixelBytes * (size_t) image.width;
    for (int y = 0; y < image.height; ++y)
    {
        const auto* row = image.data + (size_t) y * (size_t) image.bytes_per_line;
        for (size_t at = 0; at < rowBytes; at += pixelBytes)
            if (std::memcmp (row + at, image.data, pixelBytes) != 0)
                return false;
    }
    return true;
}
} // namespace

void PaintWatch::run()
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        error = "no X display";
        return;
    }

    std::vector<char> previous;
    const auto elapsedMs = [this] { return std::chrono::duration<double, std::milli> (Clock::now() - startTime).count(); };

    while (! stopping.load())
    {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes (display, (Window) window, &attributes) != 0 && attributes.map_state == IsViewable
            && attributes.width > 0 && attributes.height > 0)
        {
            // The time the pixels were asked for: what comes back was on screen by then.
            const auto asked = elapsedMs();
            XImage* image = XGetImage (display, (Window) window, 0, 0, (unsigned) attributes.width,
                                       (unsigned) attributes.height, AllPlanes, ZPixmap);
            if (image != nullptr)
            {
                frames.fetch_add (1);
                const auto bytes = (size_t) image->bytes_per_line * (size_t) image->height;
                const auto* data = image->data;

                if (firstPaint.load() < 0.0)
                {
                    if (! isUniform (*image))
                        firstPaint.store (asked);
                }

                // The first capture meets an empty buffer and so counts as a change. Testing the
                // size first keeps memcmp from reading past the stored pixels after a resize.
                if (previous.size() != bytes || std::memcmp (previous.data(), data, bytes) != 0)
                {
                    previous.assign (data, data + bytes);
                    lastChange.store (asked);
                }

                XDestroyImage (image);
            }
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (interval));
    }

    XCloseDisplay (display);
}
