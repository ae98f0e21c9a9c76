/*
 * Paints an eye icon whose colour follows the pressed and hover states; the toggle state plays no
 * part. The path is fetched once at construction.
 */
#include "gui/laf/VxCLAF_PopupButton.h"

#include "gui/laf/UtilityIconPaths.h"
#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxStyleProperties.h"

VxCLAF_PopupButton::VxCLAF_PopupButton() : eye (UtilityIconPaths::eye()) {}
VxCLAF_PopupButton::~VxCLAF_PopupButton() = default;

void VxCLAF_PopupButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool highlighted, bool down)
{
    g.fillAll (VxStyleProperties::readColour (button, "bgcolor", "0xff202020"));

    auto colour = VxButtonDrawing::textColour (button, down);
    // A pressed button keeps its plain on colour, even though the pointer is normally over it
    // then.
    if (! down && highlighted)
        colour = colour.brighter (0.9f);
    VxButtonDrawing::fillIcon (g, eye,
                               VxButtonDrawing::clamped (1.0f, 2.0f, (float) button.getWidth() - 2.0f,
                                                         (float) button.getHeight() - 4.0f),
                               colour);
}

// Deliberately empty override: the button's own text would otherwise be drawn over the eye.
void VxCLAF_PopupButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
