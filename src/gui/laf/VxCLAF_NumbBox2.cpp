#include "gui/laf/VxCLAF_NumbBox2.h"

#include "gui/laf/NumbBoxDrawing.h"
#include "gui/laf/VxStyleProperties.h"

#include <cmath>

VxCLAF_NumbBox2::VxCLAF_NumbBox2() = default;
VxCLAF_NumbBox2::~VxCLAF_NumbBox2() = default;

void VxCLAF_NumbBox2::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float, float, float,
                                  juce::Slider& slider)
{
    drawBox (g, (float) width, (float) height, slider, slider.isMouseOverOrDragging());
}

void VxCLAF_NumbBox2::drawBox (juce::Graphics& g, float w, float h, juce::Slider& slider, bool hovered)
{
    using D = NumbBoxDrawing;
    using P = VxStyleProperties;
    const float H = (float) slider.getHeight();
    const bool enabled = slider.isEnabled();
    const auto colour = [&slider] (int id) { return slider.findColour (id, false); };
    const juce::Rectangle<float> box (0.5f, 0.5f, w - 1.0f, h - 1.0f);

    g.fillAll (colour (juce::Slider::backgroundColourId));
    const auto layer = P::readColour (slider, "bglayercolor", "0x00202020");
    if (layer.getAlpha() > 0)
        g.fillAll (layer);
    g.setColour (colour (juce::Slider::trackColourId));
    g.fillRect (box);

    if (enabled)
    {
        const double minval = P::readNumber (slider, "minval", 0.0);
        float f = D::fraction (slider.getValue() - minval, P::readNumber (slider, "maxval", 1.0) - minval);
        if (P::readFlag (slider, "bipolar") > 0)
            f = D::bipolar (f);
        if (P::readFlag (slider, "barflag") > 0 && std::isfinite (f))
        {
            g.setColour (colour (juce::Slider::thumbColourId));
            g.fillRect (juce::Rectangle<float> (0.5f, 0.5f, juce::jmax (0.0f, (w - 1.0f) * f), h - 1.0f));
        }
        D::drawFrameworkText (g, slider.getTextFromValue (slider.getValue()), slider.getLocalBounds(),
                              H * (float) P::readNumber (slider, "fontsize", 0.6),
                              colour (juce::Slider::textBoxTextColourId), juce::Justification::centred);
    }

    D::strokeBox (g, box, D::outlineColour (colour (juce::Slider::textBoxOutlineColourId), enabled),
                  hovered && enabled ? 2.0f : 1.0f);
}
