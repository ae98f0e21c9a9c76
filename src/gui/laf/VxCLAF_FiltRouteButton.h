/*
 * Shows a button as a switch between two named routes, drawn wholly by the background override.
 */
#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Filter routing switch "Serial" / "Parallel".
class VxCLAF_FiltRouteButton : public VxCLAF_Base
{
public:
    VxCLAF_FiltRouteButton();
    ~VxCLAF_FiltRouteButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    // Kept as an empty override, since the inherited caption would otherwise be drawn over the
    // route names.
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_FiltRouteButton)
};
