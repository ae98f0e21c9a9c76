/*
 * Paints a rotary slider as a flat number box in a single call: background, rounded face, value
 * text, then the hover outline on top. All geometry comes from the slider's own size, so the
 * position and angle arguments are ignored. A disabled slider gets a darker face and no text.
 */
#include "gui/laf/VxCLAF_MinMaxNumbBoxSlider.h"

VxCLAF_MinMaxNumbBoxSlider::VxCLAF_MinMaxNumbBoxSlider() = default;

void VxCLAF_MinMaxNumbBoxSlider::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                                   juce::Slider& slider)
{
    const float w = (float) slider.getWidth();
    const float h = (float) slider.getHeight();
    const bool enabled = slider.isEnabled();
    const bool hovered = slider.isMouseOverOrDragging() && enabled;

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId, false));

    // The half-pixel inset turns a 40 pixel width into a face from 0.5 to 39.5; jmax keeps the
    // size from going negative on a collapsed slider.
    const juce::Rectangle<float> face (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f));
    auto faceColour = slider.findColour (juce::Slider::textBoxOutlineColourId, false);
    if (! enabled)
        faceColour = faceColour.darker (0.5f);
    else if (hovered)
        faceColour = faceColour.darker (0.15f);
    g.setColour (faceColour);
    g.fillRoundedRectangle (face, 2.0f);

    if (enabled)
    {
        const juce::Rectangle<float> area (1.5f, 1.5f, juce::jmax (0.0f, w - 3.0f), juce::jmax (0.0f, h - 3.0f));
        juce::Path text;
        createFittedTextPath (text, slider.getTextFromValue (slider.getValue()), "SemiBold", area, 0.9f,
                              juce::Justification::centred);
        g.setColour (slider.findColour (juce::Slider::textBoxTextColourId, false));
        g.fillPath (text);
    }

    // Comes last so that the outline lies over face and text; hovered already implies enabled.
    if (hovered)
    {
        g.setColour (slider.findColour (juce::Slider::backgroundColourId, false).darker (0.9f));
        g.drawRoundedRectangle (face, 2.0f, 1.5f);
    }
}
