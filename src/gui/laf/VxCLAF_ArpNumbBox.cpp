#include "gui/laf/VxCLAF_ArpNumbBox.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_ArpNumbBox::VxCLAF_ArpNumbBox() = default;

void VxCLAF_ArpNumbBox::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float, float, float,
                                          juce::Slider& slider)
{
    drawBox (g, (float) width, (float) height, slider, slider.isMouseOverOrDragging());
}

void VxCLAF_ArpNumbBox::drawBox (juce::Graphics& g, float width, float height, juce::Slider& slider, bool hovered)
{
    const float w = (float) slider.getWidth();
    const float h = (float) slider.getHeight();
    const bool enabled = slider.isEnabled();

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId, false));
    const juce::Rectangle<float> face (1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f));
    g.setColour (slider.findColour (juce::Slider::textBoxBackgroundColourId, false));
    g.fillRect (face);

    if (enabled && VxStyleProperties::readFlag (slider, "barflag", 0) >= 1)
    {
        const float Wb = juce::jmax (0.0f, width - 2.0f);
        const float Hb = juce::jmax (0.0f, height - 2.0f);
        const double maxValue = VxStyleProperties::readNumber (slider, "maxval", 1.0);
        double r = maxValue != 0.0 ? slider.getValue() / maxValue : 0.0;
        juce::Rectangle<float> bar;
        if (VxStyleProperties::readFlag (slider, "bipolar", 0) >= 1)
        {
            r = (r + 1.0) / 2.0;
            const float m = Wb / 2.0f + 1.0f;
            const float p = (float) (Wb * r);
            if (r < 0.5)
                bar = { juce::jmin (m, p), 1.0f, juce::jmax (0.0f, m - p), Hb };
            else if (r > 0.5)
                bar = { juce::jmin (p, m), 1.0f, juce::jmax (0.0f, p - m), Hb };
        }
        else
        {
            bar = { 1.0f, 1.0f, juce::jmax (0.0f, (float) (Wb * r)), Hb };
        }
        if (! bar.isEmpty())
        {
            const auto thumb = slider.findColour (juce::Slider::thumbColourId, false);
            g.setColour (thumb);
            g.fillRect (bar);
            g.setColour (thumb.brighter (1.2f));
            g.drawRect (bar, 0.5f);
        }
    }

    if (enabled)
    {
        const auto font = makeFont ("Medium", (float) VxStyleProperties::readNumber (slider, "fontsize", 0.6) * h);
        fillFittedText (g, slider.getTextFromValue (slider.getValue()), font, { 0.0f, 0.0f, w, h },
                        juce::Justification::centred, 0.3f, slider.findColour (juce::Slider::textBoxTextColourId, false));
    }

    if (hovered)
    {
        g.setColour (slider.findColour (juce::Slider::textBoxHighlightColourId, false).withAlpha ((juce::uint8) 178));
        g.drawRect (face, 2.0f);
    }
    else
    {
        g.setColour (slider.findColour (juce::Slider::textBoxBackgroundColourId, false));
        g.drawRect (face, 1.0f);
    }
}
