#include "gui/laf/VxCLAF_OscWaveButton.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_OscWaveButton::VxCLAF_OscWaveButton() = default;

void VxCLAF_OscWaveButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const auto area = button.getLocalBounds().toFloat();
    g.setColour (VxStyleProperties::readColour (button, "bgcolor", "0xff202020"));
    g.fillRoundedRectangle (area, 2.0f);

    const double onAlpha = VxStyleProperties::readNumber (button, "oncoloralpha", 0.25);
    if (button.getToggleState() && onAlpha > 0.0)
    {
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId).withAlpha ((float) juce::jmin (1.0, onAlpha)));
        g.fillRoundedRectangle (area, 2.0f);
    }
}

void VxCLAF_OscWaveButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (VxStyleProperties::readFlag (button, "istextdisp") < 1)
        return;

    const auto colour = button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                                   : juce::TextButton::textColourOffId);
    fillFittedText (g, button.getButtonText(), VxStyleProperties::readFont (button, "Medium", 0.7),
                    button.getLocalBounds().toFloat(), juce::Justification::centred, 0.5f, colour);
}
