#include "gui/laf/VxCLAF_MidiCtrlButton.h"

#include "gui/laf/VxMidiFxIcons.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_MidiCtrlButton::VxCLAF_MidiCtrlButton() = default;

void VxCLAF_MidiCtrlButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool isHighlighted, bool)
{
    g.fillAll (button.findColour (juce::TextButton::buttonColourId, false));
    if (isHighlighted)
    {
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId, false));
        g.drawRect (button.getLocalBounds().toFloat(), 1.0f);
    }
}

void VxCLAF_MidiCtrlButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    auto box = juce::Rectangle<float> (1.0f, 1.0f, (float) juce::jmax (0, button.getWidth() - 2),
                                       (float) juce::jmax (0, button.getHeight() - 2));
    if (button.getProperties().contains ("reduce"))
    {
        const float r = (float) VxStyleProperties::readNumber (button, "reduce", 0.1) * (float) (button.getHeight() - 2);
        box = { box.getX() + r, box.getY() + r, juce::jmax (0.0f, box.getWidth() - 2.0f * r),
                juce::jmax (0.0f, box.getHeight() - 2.0f * r) };
    }
    const bool on = button.getToggleState();
    VxMidiFxIcons::fillInto (g, VxMidiFxIcons::keyboard(), box,
                             button.findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId,
                                                false));
}
