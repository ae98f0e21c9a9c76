#include "gui/laf/VxCLAF_PnameNumbBox.h"

#include "gui/laf/NumbBoxDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_PnameNumbBox::VxCLAF_PnameNumbBox() = default;
VxCLAF_PnameNumbBox::~VxCLAF_PnameNumbBox() = default;

void VxCLAF_PnameNumbBox::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float, float, float,
                                  juce::Slider& slider)
{
    drawBox (g, (float) width, (float) height, slider, slider.isMouseOverOrDragging());
}

void VxCLAF_PnameNumbBox::drawBox (juce::Graphics& g, float w, float h, juce::Slider& slider, bool hovered)
{
    using D = NumbBoxDrawing;
    using P = VxStyleProperties;
    const float W = (float) slider.getWidth();
    const float H = (float) slider.getHeight();
    const bool enabled = slider.isEnabled();
    const auto colour = [&slider] (int id) { return slider.findColour (id, false); };
    const juce::Rectangle<float> box (0.5f, 0.5f, w - 1.0f, h - 1.0f);

    g.setColour (colour (juce::Slider::textBoxBackgroundColourId));
    g.fillRect (box);

    if (enabled)
    {
        const double value = slider.getValue();
        const bool bipolar = P::readFlag (slider, "bipolar") > 0;
        float f = D::fraction (value, P::readNumber (slider, "maxval", 1.0));
        if (bipolar)
            f = D::bipolar (f);
        if (P::readFlag (slider, "barflag") > 0 && (bipolar || value != slider.getMinimum()))
            D::fillInsetBar (g, w, h, f, bipolar, colour (juce::Slider::trackColourId), false);

        const auto face = P::readText (slider, "fontface", "Medium");
        const auto size = (float) P::readNumber (slider, "fontsize", 0.6);
        const auto text = colour (juce::Slider::textBoxTextColourId);
        const auto area = D::nameValueArea (W, H, 0.03f);
        const auto valueText = slider.getTextFromValue (value);
        if (slider.getName().isNotEmpty())
        {
            drawFittedText (g, slider.getName(), face, area, size, text, juce::Justification::centredLeft);
            drawFittedText (g, valueText, face, area, size, text, juce::Justification::centredRight);
        }
        else
        {
            drawFittedText (g, valueText, face, area, size, text, juce::Justification::centred);
        }
    }

    D::strokeBox (g, box, D::outlineColour (colour (juce::Slider::textBoxOutlineColourId), enabled),
                  hovered && enabled ? 2.0f : 1.0f);
}
