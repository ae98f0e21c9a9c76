/*
 * Draws a range from the slider's own values, not from the pixel positions JUCE passes in, on a
 * fixed scale of 32 steps across the component width. The layers go from a faint band through the
 * range, its triangles and the step numbers to a thin frame. A slider with a single value is drawn
 * as a range of one step.
 */
#include "gui/laf/VxCLAF_StrtEndSlider2.h"

VxCLAF_StrtEndSlider2::VxCLAF_StrtEndSlider2() = default;

void VxCLAF_StrtEndSlider2::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                              juce::Slider::SliderStyle, juce::Slider& slider)
{
    const float W = (float) juce::jmax (0, slider.getWidth());
    const float T = (float) juce::jmax (0, slider.getHeight() - 2);
    const auto c = slider.findColour (juce::Slider::trackColourId, false);
    const bool twoValues = slider.isTwoValue() || slider.isThreeValue();
    const double start = twoValues ? slider.getMinValue() : slider.getValue();
    const double end = twoValues ? slider.getMaxValue() : slider.getValue();

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId, false));
    g.setColour (c.withAlpha ((juce::uint8) 71));
    g.fillRect (0.0f, 1.0f, W, T);

    // The end step belongs to the range, hence the + 1: with W = 320, start 4 and end 7 cover x 40
    // to 80, four steps of 10 px.
    const float a = (float) ((end + 1.0) * W / 32.0);
    const float b = (float) (start * W / 32.0);
    const float left = juce::jmin (a, b);
    const float rangeWidth = juce::jmax (0.0f, a - b);
    const float right = left + rangeWidth;
    g.setColour (c.withAlpha ((juce::uint8) 204));
    g.fillRect (left, 1.0f, rangeWidth, T);

    const auto mark = c.brighter (1.5f);
    juce::Path marks;
    marks.addTriangle (left, 1.0f, left, T + 1.0f, left + 0.6f * T, 0.5f * T + 1.0f);
    marks.addTriangle (right, 1.0f, right, T + 1.0f, right - 0.6f * T, 0.5f * T + 1.0f);
    g.setColour (mark);
    g.fillPath (marks);

    // The triangles reach 0.6 T inwards, so the text starts 0.1 T beyond their tips. With T = 20 a
    // range of 28 px or less has no room and shows no numbers.
    const int textLeft = juce::roundToInt (left + 0.7f * T);
    const int textRight = juce::roundToInt (right - 0.7f * T);
    if (textRight - textLeft > 0)
    {
        const juce::Rectangle<float> area ((float) textLeft, 1.0f, (float) (textRight - textLeft), T);
        const auto font = makeFont ("Medium", 0.99f * T);
        const int first = (int) start + 1;
        const int last = (int) end + 1;
        fillFittedText (g, juce::String (first), font, area, juce::Justification::centredLeft, 0.5f, mark);
        // A range within one step shows its number once, on the left.
        if (last != first)
            fillFittedText (g, juce::String (last), font, area, juce::Justification::centredRight, 0.5f, mark);
    }

    g.setColour (mark);
    g.drawRect (juce::Rectangle<float> (left, 1.0f, rangeWidth, T), 0.5f);
}
