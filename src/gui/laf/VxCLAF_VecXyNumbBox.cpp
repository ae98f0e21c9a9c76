#include "gui/laf/VxCLAF_VecXyNumbBox.h"

#include "gui/laf/NumbBoxDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_VecXyNumbBox::VxCLAF_VecXyNumbBox() = default;
VxCLAF_VecXyNumbBox::~VxCLAF_VecXyNumbBox() = default;

void VxCLAF_VecXyNumbBox::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float, float, float,
                                  juce::Slider& slider)
{
    drawBox (g, (float) width, (float) height, slider, slider.isMouseOverOrDragging());
}

void VxCLAF_VecXyNumbBox::drawBox (juce::Graphics& g, float w, float h, juce::Slider& slider, bool hovered)
{
    using D = NumbBoxDrawing;
    using P = VxStyleProperties;
    const float W = (float) slider.getWidth();
    const float H = (float) slider.getHeight();
    const bool enabled = slider.isEnabled();
    const auto colour = [&slider] (int id) { return slider.findColour (id, false); };
    const juce::Rectangle<float> box (0.5f, 0.5f, w - 1.0f, h - 1.0f);

    g.fillAll (colour (juce::Slider::backgroundColourId));

    if (enabled)
    {
        const bool bipolar = P::readFlag (slider, "bipolar") > 0;
        float f = D::fraction (slider.getValue(), P::readNumber (slider, "maxval", 1.0));
        if (bipolar)
            f = D::bipolar (f);
        if (P::readFlag (slider, "barflag") > 0)
            D::fillInsetBar (g, w, h, f, bipolar || P::readFlag (slider, "dispbipolar") > 0,
                             colour (juce::Slider::trackColourId), true);

        const float height = H * (float) P::readNumber (slider, "fontsize", 0.6);
        const auto text = colour (juce::Slider::textBoxTextColourId);
        const auto area = D::nameValueArea (W, H, 0.11f).toNearestInt();
        const auto valueText = slider.getTextFromValue (slider.getValue());
        if (slider.getName().isNotEmpty())
        {
            D::drawFrameworkText (g, slider.getName(), area, height, text, juce::Justification::centredLeft);
            D::drawFrameworkText (g, valueText, area, height, text, juce::Justification::centredRight);
        }
        else
        {
            D::drawFrameworkText (g, valueText, area, height, text, juce::Justification::centred);
        }
    }

    D::strokeBox (g, box, D::outlineColour (colour (juce::Slider::textBoxOutlineColourId), enabled),
                  hovered && enabled ? 2.0f : 1.0f);
}
