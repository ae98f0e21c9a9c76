/*
 * Leaves the painting to FixedChoicePair, passing the bold face, a 0.97 size factor and two fixed
 * texts, and keeps the text pass empty.
 */
#include "gui/laf/VxCLAF_EnvPageButton.h"

#include "gui/laf/FixedChoicePair.h"

VxCLAF_EnvPageButton::VxCLAF_EnvPageButton() = default;
VxCLAF_EnvPageButton::~VxCLAF_EnvPageButton() = default;

void VxCLAF_EnvPageButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    FixedChoicePair::draw (g, b, highlighted, "Bold", 0.97f, "1", "2");
}

void VxCLAF_EnvPageButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
