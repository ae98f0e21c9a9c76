/*
 * Declares the stereo utility: settings from FxUtilData pass through two lookup tables and become
 * targets for three ramps, which smooth the changes while process runs.
 */
#pragma once

#include "engine/fx/base/VxRackFx_ProcBase.h"

class FxUtilData;

// The rack's utility (type 33): stereo width through mid/side, then
// square-root-law pan and gain (-12..+12 dB), with no dry/wet.
class VxRackFx_UtilityEngine : public VxRackFx_ProcBase
{
public:
    // The pointer is dereferenced at once, so it must not be null, and the model must outlive the
    // engine.
    explicit VxRackFx_UtilityEngine (FxUtilData* model);
    ~VxRackFx_UtilityEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override {}

    // Reads the table that updateParameters uses, for x from 0 to 1.
    float gainLaw (float x) const noexcept { return gainTable.processSample (x); }
    float panLaw (float x) const noexcept { return panTable.processSample (x); }

    // These are the values the ramps are heading for, not where they stand now.
    float getLeftGainTarget() const noexcept { return leftGain.getTargetValue(); }
    float getRightGainTarget() const noexcept { return rightGain.getTargetValue(); }
    float getWidthTarget() const noexcept { return width.getTargetValue(); }

private:
    void updateParameters();

    FxUtilData& model;
    LinearRamp leftGain, rightGain, width;
    juce::dsp::LookupTableTransform<float> gainTable, panTable;

    JUCE_DECLARE_NON_COPYABLE (VxRackFx_UtilityEngine)
};
