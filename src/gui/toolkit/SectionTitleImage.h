#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/laf/GuiColourPalette.h"

// The background image of an upper-area section: the panel face with a header
// strip and its caption, drawn at the main display's scale and shown scaled
// back by 1 / scale so it stays sharp on dense displays.
namespace SectionTitleImage
{
// Scale factor of the main display, 1 when there is none.
float mainDisplayScale();

// Role 1 behind, role 2 face, role 4 header strip of `headerHeight`, the
// caption in role 7 ("SemiBold", 0.6 x header height).
juce::Image render (int width, int height, int headerHeight, float scale, const GuiColourPalette& palette,
                    int theme, const juce::String& caption);

// Hands the image to the child and scales the child by 1 / scale.
void show (juce::DrawableImage& child, const juce::Image& image, float scale);

// Bounding box (0, 0, width x scale, height x scale), never negative.
void setBoundingBox (juce::DrawableImage& child, int width, int height, float scale);
} // namespace SectionTitleImage
