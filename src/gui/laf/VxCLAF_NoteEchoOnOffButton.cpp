/*
 * Paints a step switch as a square inside its background: a filled one when on, a 1 pixel frame
 * when off. Hovering changes the colour only while the button is enabled.
 */
#include "gui/laf/VxCLAF_NoteEchoOnOffButton.h"

#include "gui/laf/VxStyleProperties.h"

VxCLAF_NoteEchoOnOffButton::VxCLAF_NoteEchoOnOffButton() = default;

void VxCLAF_NoteEchoOnOffButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                       bool isHighlighted, bool)
{
    const float w = (float) button.getWidth();
    const float h = (float) button.getHeight();
    g.fillAll (VxStyleProperties::readColour (button, "bgcolor", "0xff202020"));

    const juce::Rectangle<float> inner (1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f));
    const bool enabled = button.isEnabled();
    const bool lit = isHighlighted && enabled;

    if (button.getToggleState())
    {
        // The hover shift goes opposite ways: the filled square darkens here, while the frame
        // below brightens.
        auto c = button.findColour (juce::TextButton::buttonOnColourId, false);
        if (lit)
            c = c.darker (0.5f);
        // The cast selects the 0 to 255 overload of withAlpha rather than the 0.0 to 1.0 float
        // one; 51 is 20 percent opacity.
        g.setColour (c.withAlpha ((juce::uint8) (enabled ? 255 : 51)));
        g.fillRect (inner);
    }
    else
    {
        auto c = button.findColour (juce::TextButton::buttonColourId, false);
        if (lit)
            c = c.brighter (0.7f);
        g.setColour (c.withAlpha ((juce::uint8) (enabled ? 255 : 51)));
        g.drawRect (inner, 1.0f);
    }
}

// The empty override keeps the button's text from being painted over the square.
void VxCLAF_NoteEchoOnOffButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
