/*
 * Hands the whole painting of a two-word switch to FixedChoicePair, passing on the hover flag but
 * not the pressed one.
 */
#include "gui/laf/VxCLAF_PortModeButton.h"

#include "gui/laf/FixedChoicePair.h"

VxCLAF_PortModeButton::VxCLAF_PortModeButton() = default;
VxCLAF_PortModeButton::~VxCLAF_PortModeButton() = default;

void VxCLAF_PortModeButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    FixedChoicePair::draw (g, b, highlighted, "SemiBold", 0.83f, "Rate", "Time");
}

// Left empty because the background pass has already drawn both words.
void VxCLAF_PortModeButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
