#pragma once

#include <juce_dsp/juce_dsp.h>

#include "gui/modsrc/LfoDisplayShapeTables.h"
#include "gui/modsrc/LfoWavePhasePosOverlay.h"

class Torvin_LfoUnitPanel;

// The LFO's waveform as the engine shapes it (wave, phase, invert, square,
// saturate, offset, bipolar lift and level), with the running phases drawn
// over it.
class LfoWaveDispPanel : public VxGuiBase
{
public:
    static constexpr int numPoints = 128;

    LfoWaveDispPanel (Torvin_LfoUnitPanel& owner, LfoData* data, int unitIndex, juce::Colour overlayColour);

    void resized() override;
    void enablementChanged() override;
    void accentColourChanged() override;

    // Rebuilds the curve from the owner's controls (plot area wider than 0).
    void updateCurve();
    void updatePaths();

    const juce::Path& getCurvePath() const noexcept { return curvePath; }
    juce::Rectangle<float> getPlotArea() const noexcept { return plotArea; }

    juce::DrawablePath frame, curve;
    LfoWavePhasePosOverlay overlay;

private:
    juce::SharedResourcePointer<LfoDisplayShapeTables> shapes;
    juce::Rectangle<float> plotArea;
    juce::Path curvePath;
    juce::dsp::LookupTableTransform<float> saturation;
    Torvin_LfoUnitPanel& owner;
    juce::Colour accent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoWaveDispPanel)
};
