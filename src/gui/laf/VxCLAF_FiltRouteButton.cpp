/*
 * Passes the button and hover flag on to FixedChoicePair with two fixed texts, which need no
 * properties here, and draws no separate caption.
 */
#include "gui/laf/VxCLAF_FiltRouteButton.h"

#include "gui/laf/FixedChoicePair.h"

VxCLAF_FiltRouteButton::VxCLAF_FiltRouteButton() = default;
VxCLAF_FiltRouteButton::~VxCLAF_FiltRouteButton() = default;

void VxCLAF_FiltRouteButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool highlighted, bool)
{
    FixedChoicePair::draw (g, b, highlighted, "SemiBold", 0.88f, "Serial", "Parallel");
}

void VxCLAF_FiltRouteButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}
