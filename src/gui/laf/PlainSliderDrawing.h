#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Strokes and thumbs shared by the plain slider looks.
class PlainSliderDrawing
{
public:
    static void stroke (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float thickness,
                        juce::PathStrokeType::JointStyle joint, juce::PathStrokeType::EndCapStyle cap,
                        juce::Colour colour);

    // Circle of the diameter centred on the point, filled and outlined.
    static void thumb (juce::Graphics& g, juce::Point<float> centre, float diameter, juce::Colour fill,
                       juce::Colour outline, float outlineWidth);

    // The decay-slider drawing shared by the decay and reverb decay looks.
    static void drawDecay (juce::Graphics& g, float x, float y, float width, float height, float sliderPos,
                           juce::Slider& slider, bool hovered);
};
