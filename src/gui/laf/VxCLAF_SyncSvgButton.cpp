/*
 * Paints a toggle button from a metronome path that the object holds for its whole life and refits
 * to the button at each paint. The background pass does all the drawing, and the toggle state is
 * shown only while the button is enabled. The text pass is empty, so the caption is not drawn.
 */
#include "gui/laf/VxCLAF_SyncSvgButton.h"

#include "gui/laf/ControlIconPaths.h"
#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_SyncSvgButton::VxCLAF_SyncSvgButton() : metronome (ControlIconPaths::metronome()) {}
VxCLAF_SyncSvgButton::~VxCLAF_SyncSvgButton() = default;

void VxCLAF_SyncSvgButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool highlighted, bool)
{
    const float w = (float) button.getWidth();
    const float h = (float) button.getHeight();
    const bool enabled = button.isEnabled();

    g.fillAll (button.findColour (juce::TextButton::buttonColourId));

    // The margin follows the height alone, on all four sides: with 0.03 and h = 100 it is 3.
    const float m = (float) VxStyleProperties::readNumber (button, "reducefactor", 0.03) * h;
    const auto icon = ControlIconPaths::fittedInto (metronome, VxButtonDrawing::clamped (m, m, w - 2.0f * m, h - 2.0f * m));
    if (! icon.isEmpty())
    {
        if (enabled)
        {
            g.setColour (VxButtonDrawing::textColour (button, button.getToggleState()));
            g.fillPath (icon);
        }
        else
        {
            // The disabled outline takes the on colour at half alpha (128 of 255) whatever the
            // toggle state.
            g.setColour (button.findColour (juce::TextButton::textColourOnId).withAlpha ((juce::uint8) 128));
            g.strokePath (icon, juce::PathStrokeType (0.5f));
        }
    }

    if (highlighted && enabled)
    {
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId).withAlpha ((juce::uint8) 230));
        g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 1.0f);
    }
}

void VxCLAF_SyncSvgButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
