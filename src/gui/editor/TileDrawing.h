#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The framed rounded tile of the keyboard page's left column: a fill, a black
// 1.5 frame and two faint light lines along the frame's edges.
namespace TileDrawing
{
juce::Path tileFor (int width, int height);
void rebuild (juce::DrawableComposite& layer, juce::DrawablePath& fill, juce::DrawablePath& frame,
              juce::DrawablePath& edge, const juce::Path& tile, juce::Colour fillColour);
} // namespace TileDrawing
