#pragma once

#include "engine/fx/base/VxRackFx_ProcBase.h"
#include "dsp/phase/BipolarPhasor.h"
#include "engine/fx/modulation/HilbertPair.h"

class FxFshiftData;

// The rack's frequency shifter (type 24): a Hilbert all-pass pair and a
// quadrature oscillator shift the signal by up to about 1000 Hz either way;
// the mirror sideband can be mixed in.
class VxRackFx_FreqShifterEngine : public VxRackFx_ProcBase
{
public:
    explicit VxRackFx_FreqShifterEngine (FxFshiftData* model);
    ~VxRackFx_FreqShifterEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    float getOscillatorFrequency() const noexcept { return phasor.frequency; }
    float getShiftTarget() const noexcept { return shift.getTargetValue(); }
    float getSidebandTarget() const noexcept { return sideband.getTargetValue(); }
    float getGainTarget() const noexcept { return outputGain.getTargetValue(); }
    float getWetTarget() const noexcept { return wetGain.getTargetValue(); }
    float getDryTarget() const noexcept { return dryGain.getTargetValue(); }

    // sign (p) x 1000.8 x (64^|p| - 1) / 63 Hz.
    static float shiftFrequency (float p) noexcept;

private:
    void processPart (const juce::dsp::AudioBlock<float>& block);
    void updateParameters();
    void shiftBlock (const juce::dsp::AudioBlock<float>& block, int numSamples);

    FxFshiftData& model;
    LinearRamp shift, sideband, outputGain, dryGain, wetGain;
    HilbertPair hilbert;
    juce::dsp::LookupTableTransform<float> cosineTable, sineTable;
    juce::HeapBlock<char> workStorage[2];
    juce::dsp::AudioBlock<float> work[2];
    vxdsp::BipolarPhasor phasor;

    JUCE_DECLARE_NON_COPYABLE (VxRackFx_FreqShifterEngine)
};
