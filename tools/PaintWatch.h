#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

// Watches the pixels of an on-screen X11 window from a thread and display
// connection of its own: when they first show more than one colour (the
// window's first paint) and when they last changed. Times are milliseconds
// since the given start. Kept apart from the framework's headers, whose names
// clash with Xlib's macros.
class PaintWatch
{
public:
    using Clock = std::chrono::steady_clock;

    PaintWatch (unsigned long windowId, Clock::time_point start, int intervalMs = 3);
    ~PaintWatch();

    // Ends the watch; the figures stay.
    void stop();

    // -1 while not seen (yet).
    double firstPaintMs() const { return firstPaint.load(); }
    double lastChangeMs() const { return lastChange.load(); }
    int capturedFrames() const { return frames.load(); }
    // Why nothing could be watched; read it after stop().
    std::string getError() const;

private:
    void run();

    const unsigned long window;
    const Clock::time_point startTime;
    const int interval;
    std::atomic<double> firstPaint { -1.0 }, lastChange { -1.0 };
    std::atomic<int> frames { 0 };
    std::atomic<bool> stopping { false };
    std::string error;
    std::thread worker;
};
