#pragma once

#include "engine/fx/base/VxRackFx_ProcBase.h"
#include "engine/fx/filter/FormantBandFilter.h"
#include "engine/fx/filter/FormantTable.h"

#include <array>

class FxFormantData;

// The rack's formant filter (type 16): three parallel band-passes on the
// first three formants of a vowel for one of three voice characters, each
// weighted by its band gain; a vowel change glides the bands over the smooth
// time. Reports the vowel in use to its model for the panel.
class VxRackFx_FormantEngine : public VxRackFx_ProcBase
{
public:
    explicit VxRackFx_FormantEngine (FxFormantData* model);
    ~VxRackFx_FormantEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void clearBuffers() override {}

    // Vowel index 0..4 of a (modulated) vowel position.
    static int vowelIndex (float position) noexcept;

    const FormantBandFilter& getBand (int b) const noexcept { return bands[(size_t) juce::jlimit (0, 2, b)]; }
    float getTargetFrequency (int b) const noexcept { return targets[(size_t) juce::jlimit (0, 2, b)]; }
    float getOutputGainTarget() const noexcept { return outputGain.getTargetValue(); }
    float getWetTarget() const noexcept { return wetGain.getTargetValue(); }
    float getDryTarget() const noexcept { return dryGain.getTargetValue(); }

private:
    void updateBlockParameters();
    void processFormantBank (const juce::dsp::AudioBlock<float>& block, int numChannels, int numSamples) noexcept;
    float modulated (int group) const noexcept;

    FxFormantData& model;
    std::array<FormantBandFilter, 3> bands;
    std::array<float, 3> targets { 200.0f, 1000.0f, 3000.0f };
    FormantTable table;

    juce::HeapBlock<char> workStorage;
    juce::dsp::AudioBlock<float> work;

    LinearRamp smooth, outputGain, dryGain, wetGain;
    std::array<LinearRamp, 3> bandGain;

    JUCE_DECLARE_NON_COPYABLE (VxRackFx_FormantEngine)
};
