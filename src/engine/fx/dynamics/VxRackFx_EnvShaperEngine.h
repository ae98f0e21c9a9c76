#pragma once

#include "engine/fx/base/VxRackFx_ProcBase.h"

class FxEnvShaperData;

// The rack's envelope (transient) shaper (type 31): four peak followers on
// the channel sum; the difference of a fast and a slow attack follower shapes
// onsets, the difference of a long and a short release follower shapes tails,
// and their sum scales a lightly smoothed copy added to the signal.
class VxRackFx_EnvShaperEngine : public VxRackFx_ProcBase
{
public:
    explicit VxRackFx_EnvShaperEngine (FxEnvShaperData* model);
    ~VxRackFx_EnvShaperEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void initCoefficients() noexcept;

    struct Coefficients
    {
        float attackA1, attackA2, releaseS1, releaseS2;
    };
    // The follower coefficients of an attack and a sustain position.
    static Coefficients coefficientsFor (float attackPosition, float sustainPosition) noexcept;

    float getFollower (int index) const noexcept { return followers[index & 3]; }

private:
    void updateParameters();
    void renderShaped (const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;
    void setAttackCoefficients (float position) noexcept;
    void setSustainCoefficients (float position) noexcept;

    FxEnvShaperData& model;
    LinearRamp attackPosition, sustainPosition, dryGain, wetGain;
    int positionRampLength = 0;

    // A1, A2, S1, S2.
    float followers[4] {};
    float attackA1 = 0.0f, attackA2 = 0.0f;
    float attackRelease = 0.0f;
    float sustainAttack = 0.0f;
    float releaseS1 = 0.0f, releaseS2 = 0.0f;
    float neutralAttack = 0.0f, neutralRelease = 0.0f;
    float smootherWeight = 0.982f, smootherFeedback = 0.018f;
    float smoothed[2] {};

    JUCE_DECLARE_NON_COPYABLE (VxRackFx_EnvShaperEngine)
};
