#pragma once

#include "engine/fx/base/VxRackFx_ProcBase.h"
#include "dsp/tables/SharedTanSqrtTables.h"

class FxCompData;

// The rack's compressor (type 29): a feed-forward peak compressor on the
// signed maximum of both channels, with a glide on threshold, ratio, attack
// and release, automatic makeup, output gain and dry/wet. Leaves its block
// levels and gain reduction in the model for the panel's meter.
class VxRackFx_CompEngine : public VxRackFx_ProcBase
{
public:
    explicit VxRackFx_CompEngine (FxCompData* model);
    ~VxRackFx_CompEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void clearBuffers() override { reset(); }

    // [4/4] Pade approximation of e^d.
    static float padeExp (float d) noexcept;

    float getThresholdGain() const noexcept { return thresholdGain; }
    float getRatio() const noexcept { return ratio; }
    float getAttackCoefficient() const noexcept { return attackCoefficient; }
    float getReleaseCoefficient() const noexcept { return releaseCoefficient; }
    float getMakeupTarget() const noexcept { return makeupGain.getTargetValue(); }
    float getGainState() const noexcept { return gainState; }

private:
    static constexpr float timeConstant = -1.0023935f; // ln 0.367

    void recomputeDerived();
    void updateParameters();
    void computeGain (const juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;
    void setRatio (float x) noexcept;
    void setAttack (float x) noexcept;
    void setRelease (float x) noexcept;
    float curve (float x) const noexcept;
    float rate() const noexcept;

    FxCompData& model;
    juce::SharedResourcePointer<vxdsp::SharedTanSqrtTables> tanSqrtTables;

    LinearRamp threshold, outputGain, attack, release, ratioRamp, makeupGain, dryGain, wetGain;

    float thresholdGain = 1.0f;
    float ratio = 1.0f;
    float inverseRatio = 1.0f;
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    float fallCoefficient = 0.0f;
    float exponent = 0.0f;
    float kneeFactor = 1.0f;

    float envelope = 0.0f;
    float gainState = 1.0f;
    float gainBelowThreshold = 1.0f;

    int meterInterval = 1000;
    int meterCountdown = 0;
    float gainReading = 1.0f;
    bool mixNeeded = false;

    JUCE_DECLARE_NON_COPYABLE (VxRackFx_CompEngine)
};
