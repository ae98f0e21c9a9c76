#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Modulation tracks of the horizontal slider looks: a bar on the middle line
// of the slot area, half its height thick, starting at the thumb and cut at
// the slider's track ends.
struct ModTrackDrawing
{
    float thumb = 0.0f;      // thumb position t
    float trackX = 0.0f;     // drawLinearSlider x
    float trackWidth = 0.0f; // drawLinearSlider width
    float componentWidth = 0.0f;

    // Reach |d| x 0.85 x W (truncated to whole pixels when wholePixelReach);
    // a bipolar slot reaches both ways, shaded by side when shadeBipolar.
    void draw (juce::Graphics& g, float areaTop, float areaHeight, double depth, bool bipolar, juce::Colour colour,
               bool shadeBipolar, bool wholePixelReach) const;

    // The slot's depth, bipolar flag and colour from the slider's properties.
    static double depthOf (const juce::Component& c, int slot);
    static bool bipolarOf (const juce::Component& c, int slot);
    static juce::Colour colourOf (const juce::Component& c, int slot);
};
