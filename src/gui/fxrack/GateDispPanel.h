#pragma once

#include "gui/fxrack/DynamicsDispPanel.h"

// The gate's display: unity above the threshold and a fall below it, the
// input level on the curve (-60 to 0 dB) and the gain-reduction bar.
class GateDispPanel : public DynamicsDispPanel
{
public:
    using DynamicsDispPanel::DynamicsDispPanel;

    // Slope of the fall below the threshold: 1 / r, nearly vertical above 9.9.
    static double fallSlope (double r);
    // Across and up of the level dot, 0..1 of the plot.
    static juce::Point<double> dotPosition (float peak, double t, double r);

protected:
    void renderBackgroundImage() override;
    void renderOverlayImage() override;
    float nextPeak (float m) const override { return 1.01f * m; }
    bool hasBarFill() const override { return false; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GateDispPanel)
};
