#pragma once

#include "gui/fxrack/DynamicsDispPanel.h"

// The compressor's display: curve with a knee at the threshold, the input
// level on it (-60 to +6 dB) and the gain-reduction bar.
class CompDispPanel : public DynamicsDispPanel
{
public:
    using DynamicsDispPanel::DynamicsDispPanel;

    // Across (p) and up (q) of the level dot, both 0..1 of the plot, for a
    // linear peak level at threshold position t and ratio r.
    static juce::Point<double> dotPosition (float peak, double t, double r);

protected:
    void renderBackgroundImage() override;
    void renderOverlayImage() override;
    float nextPeak (float m) const override { return m >= peakLevel ? m : 0.1f * m + 0.9f * peakLevel; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompDispPanel)
};
