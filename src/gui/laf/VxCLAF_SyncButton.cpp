/*
 * Paints a toggle button wholly in the background pass: the face colour, then a metronome icon in
 * the on or off text colour according to the toggle state, then a grey one-pixel frame under the
 * pointer. The text pass is left empty, so no caption lands on the icon.
 */
#include "gui/laf/VxCLAF_SyncButton.h"

#include "gui/laf/VxMidiFxIcons.h"

VxCLAF_SyncButton::VxCLAF_SyncButton() = default;

void VxCLAF_SyncButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool isHighlighted, bool)
{
    const float w = (float) button.getWidth();
    const float h = (float) button.getHeight();
    g.fillAll (button.findColour (juce::TextButton::buttonColourId, false));

    // At h = 50 the margin is 4 and the box 42 high, then reduced by 0.42 on each side; the zero
    // floors stop a tiny button from giving a negative size.
    const float m = juce::jmax (1.0f, 0.08f * h);
    auto box = juce::Rectangle<float> (m, m, juce::jmax (0.0f, w - 2.0f * m), juce::jmax (0.0f, h - 2.0f * m));
    const float shrink = 0.01f * box.getHeight();
    box = box.reduced (shrink);
    const bool on = button.getToggleState();
    VxMidiFxIcons::fillInto (g, VxMidiFxIcons::metronome(), box,
                             button.findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId,
                                                false));
    if (isHighlighted)
    {
        g.setColour (juce::Colour (0xffaaaaaa));
        g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 1.0f);
    }
}

void VxCLAF_SyncButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
