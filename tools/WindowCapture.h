#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads the pixels of an on-screen X11 window (its id as the window system
// gives it) as 0xAARRGGBB values, row by row. Kept apart from the framework's
// headers, whose names clash with Xlib's macros.
bool captureX11Window (unsigned long windowId, int& width, int& height, std::vector<std::uint32_t>& pixels,
                       std::string& error);
