#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// Small waveform drawings of the segment buttons: open paths of 101 points,
// mapped onto the box (0, 0, 100, 100) with y downwards, stretched into their
// area when drawn.
class SegmentWavePaths
{
public:
    static juce::Path saw();      // rise from bottom left to the top at 99, drop at 100
    static juce::Path pulse();    // top for the first half, bottom for the second
    static juce::Path triangle(); // apex at the middle
    static juce::Path sine();     // one period starting at the middle going up
    static juce::Path ramp();     // straight line from top left to bottom right

    // The path built from a(j), j = 0..100, y = 100 a(j), mapped onto the box.
    static juce::Path fromFunction (const std::function<double (int j, double d)>& a);

    // Copy of the path with its bounds mapped exactly onto the area
    // (proportions not kept).
    static juce::Path stretchedInto (const juce::Path& path, juce::Rectangle<float> area);

    // Strokes the stretched path with mitred joints and flat ends.
    static void strokeInto (juce::Graphics& g, const juce::Path& path, juce::Rectangle<float> area, float thickness,
                            juce::Colour colour);
};
