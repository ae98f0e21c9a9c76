#include "gui/laf/VxCLAF_PwHoriSlider.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_PwHoriSlider::VxCLAF_PwHoriSlider() = default;

void VxCLAF_PwHoriSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                               float, float, const juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat();
    if (area.isEmpty())
        return;

    auto track = area.withHeight (area.getHeight() * 0.6f);
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillRect (track);
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillRect (track.withRight (juce::jlimit (track.getX(), track.getRight(), sliderPos)));

    const float laneHeight = area.getHeight() * 0.2f;
    for (int n = 1; n <= 2; ++n)
    {
        const double depth = VxStyleProperties::readNumber (slider, VxStyleProperties::modDepthKey (n), 0.0);
        if (depth == 0.0)
            continue;

        const float reach = (float) juce::jlimit (-1.0, 1.0, depth) * area.getWidth();
        const bool bipolar = VxStyleProperties::readFlag (slider, VxStyleProperties::polarityKey (n)) == 1;
        const float from = bipolar ? sliderPos - reach : sliderPos;
        const float to = sliderPos + reach;
        const float left = juce::jlimit (area.getX(), area.getRight(), juce::jmin (from, to));
        const float right = juce::jlimit (area.getX(), area.getRight(), juce::jmax (from, to));

        g.setColour (VxStyleProperties::readColour (slider, VxStyleProperties::modTrackColourKey (n), "0xff202020"));
        g.fillRect (juce::Rectangle<float> (left, track.getBottom() + laneHeight * (float) (n - 1), right - left, laneHeight));
    }
}
