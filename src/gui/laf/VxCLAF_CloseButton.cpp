/*
 * Paints a cross button entirely in the background pass: fill, optional hover tint, then the
 * cross. The colour is chosen before the shape is fitted, and the enabled state decides between
 * filling and stroking it. The text pass stays empty so no caption covers the cross.
 */
#include "gui/laf/VxCLAF_CloseButton.h"

#include "gui/laf/ControlIconPaths.h"
#include "gui/laf/UtilityIconPaths.h"
#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_CloseButton::VxCLAF_CloseButton() = default;
VxCLAF_CloseButton::~VxCLAF_CloseButton() = default;

void VxCLAF_CloseButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool highlighted, bool)
{
    g.fillAll (button.findColour (juce::TextButton::buttonColourId));

    const bool active = button.isDown() || button.getToggleState();
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    // The inset comes from the height for both axes: a 30 px high button at 0.03 loses 0.9 px at
    // each edge.
    const float inset = h * (float) VxStyleProperties::readNumber (button, "reducefactor", 0.03);
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, w, h).reduced (inset);

    juce::Colour colour;
    if (button.isToggleable())
    {
        if (highlighted)
        {
            // The cast selects the overload that takes 0 to 255; 26 is about 10 % opacity.
            g.setColour (button.findColour (juce::TextButton::buttonOnColourId).withAlpha ((juce::uint8) 26));
            g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, w, h));
        }
        colour = VxButtonDrawing::textColour (button, active);
    }
    else
    {
        // Pressed or on takes precedence over hover.
        colour = active        ? button.findColour (juce::TextButton::textColourOnId)
                 : highlighted ? button.findColour (juce::TextButton::buttonOnColourId)
                               : button.findColour (juce::TextButton::textColourOffId);
    }

    const auto cross = ControlIconPaths::fittedInto (UtilityIconPaths::cross(), area);
    if (cross.isEmpty())
        return;
    g.setColour (colour);
    if (button.isEnabled())
        g.fillPath (cross);
    else
        g.strokePath (cross, juce::PathStrokeType (0.5f));
}

void VxCLAF_CloseButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
