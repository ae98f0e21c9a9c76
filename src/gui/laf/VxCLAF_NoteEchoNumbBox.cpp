#include "gui/laf/VxCLAF_NoteEchoNumbBox.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_NoteEchoNumbBox::VxCLAF_NoteEchoNumbBox() = default;

void VxCLAF_NoteEchoNumbBox::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float, float,
                                               float, juce::Slider& slider)
{
    drawBox (g, (float) width, (float) height, slider, slider.isMouseOverOrDragging());
}

void VxCLAF_NoteEchoNumbBox::drawBox (juce::Graphics& g, float, float, juce::Slider& slider, bool hovered)
{
    const float w = (float) slider.getWidth();
    const float h = (float) slider.getHeight();
    const bool enabled = slider.isEnabled();

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId, false));

    const auto font = makeFont ("SemiBold", 1.0f)
                          .withPointHeight ((float) VxStyleProperties::readNumber (slider, "fontsize", 0.7) * h);
    const auto colour = slider.findColour (juce::Slider::textBoxTextColourId, false)
                            .withAlpha ((juce::uint8) (enabled ? 255 : 89));
    fillFittedText (g, slider.getTextFromValue (slider.getValue()), font, { 0.0f, 0.0f, w, h },
                    juce::Justification::centred, 0.3f, colour);

    if (hovered && enabled)
    {
        g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId, false));
        g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 1.0f);
    }
}
