/*
 * Draws a slider as a column of 25 stacked cells, filling the one for the current value and
 * printing its signed distance from the middle. Everything is derived from the slider's value and
 * size, not from the position arguments. A disabled slider shows only its background.
 */
#include "gui/laf/VxCLAF_TuneMSlider.h"

VxCLAF_TuneMSlider::VxCLAF_TuneMSlider() = default;

void VxCLAF_TuneMSlider::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                           juce::Slider::SliderStyle, juce::Slider& slider)
{
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId, false));
    if (! slider.isEnabled())
        return;

    const float W = (float) slider.getWidth();
    const float H = (float) slider.getHeight();
    const float ch = juce::jmax (0.0f, 0.04f * H);
    const float top = (H - 25.0f * ch) / 2.0f;

    juce::Array<juce::Rectangle<float>> cells;
    for (int i = 0; i < 25; ++i)
        cells.add ({ 0.5f, top + (float) i * ch, juce::jmax (0.0f, W - 1.0f), ch });

    g.setColour (juce::Colour (0xff383838));
    for (auto& r : cells)
        g.drawRect (r, 0.5f);
    // The middle cell is outlined again after the others, so its lighter frame stays on top.
    g.setColour (juce::Colour (0xff656565));
    g.drawRect (cells[12], 0.8f);

    const double v = slider.getValue();
    // Cells count from the top and values from the bottom: value 24 is cell 0, 12 is cell 12 and 0
    // is cell 24.
    const int k = 24 - (int) v;
    if (juce::isPositiveAndBelow (k, cells.size()))
    {
        g.setColour (slider.findColour (juce::Slider::thumbColourId, false));
        g.fillRect (cells[k]);
    }

    const int p = (int) v - 12;
    if (p == 0)
        return;
    // The number sits six cells from the filled one, on the side of the middle: value 15 fills
    // cell 9 and prints "+3" in cell 15.
    const int textCell = p > 0 ? k + 6 : k - 6;
    const auto text = p > 0 ? "+" + juce::String (p) : juce::String (p);
    const auto area = juce::isPositiveAndBelow (textCell, cells.size()) ? cells[textCell] : juce::Rectangle<float>();
    if (area.isEmpty())
        return;
    drawFittedText (g, text, "Medium", area, 5.1f, slider.findColour (juce::Slider::textBoxTextColourId, false),
                    juce::Justification::centred);
}
