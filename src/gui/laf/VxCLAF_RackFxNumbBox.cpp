#include "gui/laf/VxCLAF_RackFxNumbBox.h"

#include "gui/laf/NumbBoxDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_RackFxNumbBox::VxCLAF_RackFxNumbBox() = default;
VxCLAF_RackFxNumbBox::~VxCLAF_RackFxNumbBox() = default;

void VxCLAF_RackFxNumbBox::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float, float, float,
                                  juce::Slider& slider)
{
    drawBox (g, (float) width, (float) height, slider, slider.isMouseOverOrDragging());
}

void VxCLAF_RackFxNumbBox::drawBox (juce::Graphics& g, float w, float h, juce::Slider& slider, bool hovered)
{
    using D = NumbBoxDrawing;
    using P = VxStyleProperties;
    const float W = (float) slider.getWidth();
    const float H = (float) slider.getHeight();
    const bool enabled = slider.isEnabled();
    const auto colour = [&slider] (int id) { return slider.findColour (id, false); };
    const juce::Rectangle<float> box (0.5f, 0.5f, w - 1.0f, h - 1.0f);

    g.fillAll (colour (juce::Slider::backgroundColourId));
    g.setColour (colour (juce::Slider::textBoxBackgroundColourId));
    g.fillRect (box);
    if (! enabled)
        return;

    const double maxval = P::readNumber (slider, "maxval", 1.0);
    float f = D::fraction (slider.getValue(), maxval);
    if (P::readFlag (slider, "dispbi") > 0)
        f = 2.0f * f - 1.0f;
    const bool bipolar = P::readFlag (slider, "bipolar") > 0;
    if (bipolar)
        f = D::bipolar (f);
    if (P::readFlag (slider, "barflag") > 0)
        D::fillInsetBar (g, w, h, f, bipolar, colour (juce::Slider::thumbColourId), true);

    drawFittedText (g, slider.getTextFromValue (slider.getValue()), "Medium", { 0.0f, 0.0f, W, H },
                    (float) P::readNumber (slider, "fontsize", 0.6), colour (juce::Slider::textBoxTextColourId),
                    juce::Justification::centred);

    if (hovered)
        D::strokeBox (g, box, colour (juce::Slider::textBoxHighlightColourId).withAlpha ((juce::uint8) 178), 2.0f);
    else
        D::strokeBox (g, box, colour (juce::Slider::textBoxBackgroundColourId), 1.0f);
}
