#include "gui/laf/VxCLAF_NumbBox.h"

#include "gui/laf/NumbBoxDrawing.h"
#include "gui/laf/VxStyleProperties.h"

#include <cmath>

VxCLAF_NumbBox::VxCLAF_NumbBox() = default;
VxCLAF_NumbBox::~VxCLAF_NumbBox() = default;

void VxCLAF_NumbBox::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float, float, float,
                                  juce::Slider& slider)
{
    drawBox (g, (float) width, (float) height, slider, slider.isMouseOverOrDragging());
}

void VxCLAF_NumbBox::drawBox (juce::Graphics& g, float w, float h, juce::Slider& slider, bool hovered)
{
    using D = NumbBoxDrawing;
    using P = VxStyleProperties;
    const float W = (float) slider.getWidth();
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
        float f = D::fraction (slider.getValue(), P::readNumber (slider, "maxval", 1.0));
        if (P::readFlag (slider, "bipolar") > 0)
            f = D::bipolar (f);
        if (P::readFlag (slider, "barflag") > 0 && std::isfinite (f))
        {
            g.setColour (colour (juce::Slider::thumbColourId));
            g.fillRect (juce::Rectangle<float> (0.5f, 0.5f, juce::jmax (0.0f, (w - 1.0f) * f), h - 1.0f));
        }
        drawFittedText (g, slider.getTextFromValue (slider.getValue()), "Medium", { 0.0f, 0.0f, W, H },
                        (float) P::readNumber (slider, "fontsize", 0.6), colour (juce::Slider::textBoxTextColourId),
                        juce::Justification::centred);
    }

    D::strokeBox (g, box, D::outlineColour (colour (juce::Slider::textBoxOutlineColourId), enabled),
                  hovered && enabled ? 2.0f : 1.0f);
}
