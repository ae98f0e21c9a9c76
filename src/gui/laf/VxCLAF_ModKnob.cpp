#include "gui/laf/VxCLAF_ModKnob.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_ModKnob::VxCLAF_ModKnob() = default;

void VxCLAF_ModKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                       float startAngle, float endAngle, juce::Slider& slider)
{
    const float size = (float) juce::jmin (width, height);
    if (size <= 2.0f)
        return;

    const auto area = juce::Rectangle<float> (size, size).withCentre (juce::Rectangle<int> (x, y, width, height).toFloat().getCentre());
    const float lineWidth = juce::jmax (1.0f, size * 0.1f);
    const auto ring = area.reduced (lineWidth * 0.5f);
    const float radius = ring.getWidth() * 0.5f;

    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillEllipse (area);

    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.drawEllipse (ring, 1.0f);

    const float centreAngle = (startAngle + endAngle) * 0.5f;
    const float valueAngle = startAngle + juce::jlimit (0.0f, 1.0f, position) * (endAngle - startAngle);

    if (std::abs (valueAngle - centreAngle) > 0.001f)
    {
        const bool bipolar = VxStyleProperties::readFlag (slider, "polindex") == 1;
        juce::Path arc;
        arc.addCentredArc (ring.getCentreX(), ring.getCentreY(), radius, radius, 0.0f, centreAngle, valueAngle, true);
        if (bipolar)
            arc.addCentredArc (ring.getCentreX(), ring.getCentreY(), radius, radius, 0.0f, centreAngle,
                               2.0f * centreAngle - valueAngle, true);

        g.setColour (slider.findColour (juce::Slider::trackColourId));
        g.strokePath (arc, juce::PathStrokeType (lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    const auto label = VxStyleProperties::readText (slider, "modsrc", "-");
    if (label != "-")
    {
        const double fontSize = VxStyleProperties::readNumber (slider, "fontsize", 1.2);
        drawFittedText (g, label, "Numb", area.reduced (size * 0.2f), (float) fontSize * 0.5f,
                        slider.findColour (juce::Slider::textBoxTextColourId), juce::Justification::centred);
    }
}
