#pragma once

#include "engine/fx/base/VxRackFx_ProcBase.h"
#include "dsp/smoothing/RiseFallSmoother.h"

class FxGateData;

// The rack's noise gate (type 30): a 10 ms RMS detector on the signed
// maximum of both channels; below the threshold the gain moves in decibels
// down to the floor set by the ratio control, above it back to 0 dB, opening
// with the attack time and closing with the release time. Leaves its block
// levels and gain reduction in the model for the panel's meter.
class VxRackFx_GateEngine : public VxRackFx_ProcBase
{
public:
    explicit VxRackFx_GateEngine (FxGateData* model);
    ~VxRackFx_GateEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void clearBuffers() override { reset(); }

    void buildLookupTables();

    // The closed gain of a ratio position: 1 / (1 + 9 exp20Curve (v)), 1e-8 at 1.
    static float closedGain (float v) noexcept;
    // Opening (attack) and closing (release) times in seconds.
    static float attackSeconds (float a) noexcept;
    static float releaseSeconds (float r) noexcept;

    // The floor in dB that the ratio position gives through the table.
    float floorDecibels (float ratio) const noexcept;
    float decibelsToGainTable (float db) const noexcept { return decibelTable.processSample (db); }
    float getLastLargestGain() const noexcept { return lastLargestGain; }

private:
    void updateParameters();

    FxGateData& model;
    LinearRamp threshold, attack, release, ratio;
    int meterInterval = 1000;
    int meterCountdown = 0;
    float lastLargestGain = 1.0f;
    juce::dsp::LookupTableTransform<float> decibelTable, closedGainTable;
    float rmsCoefficient = 0.0f;
    float rmsState = 0.0f;
    vxdsp::RiseFallSmoother smoother;

    JUCE_DECLARE_NON_COPYABLE (VxRackFx_GateEngine)
};
