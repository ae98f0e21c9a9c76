#pragma once

#include <memory>

#include "engine/fx/base/VxRackFx_ProcBase.h"

class FxClipData;

// The rack's clipper (type 27): raises the signal by the threshold's boost,
// clips it at twice the sample rate with one of four curves (hard with
// first-order anti-aliasing, soft, cubic, sine fold), lowers it again, then
// output gain and dry/wet. Tells the panel which curve to draw.
class VxRackFx_ClipEngine : public VxRackFx_ProcBase
{
public:
    enum Mode { Hard = 0, Soft = 1, Cubic = 2, Sine = 3 };

    explicit VxRackFx_ClipEngine (FxClipData* model);
    ~VxRackFx_ClipEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override {}

    // x / sqrt (x^2 + 1) with the square root taken from the float's bits.
    static float softClip (float x) noexcept;
    static float cubicClip (float x) noexcept;
    // sin (clamp (pi/2 x, +-3.236068)) read from the engine's sine table.
    float sineClip (float x) const noexcept;
    // Antiderivative-antialiased hard clip of x after the previous input p.
    static float hardClip (float x, float previous) noexcept;

    float getDriveTarget() const noexcept { return driveGain.getTargetValue(); }
    float getCompensationTarget() const noexcept { return compensationGain.getTargetValue(); }

private:
    void updateParameters();
    void applyCurve (const juce::dsp::AudioBlock<float>& block, int mode) noexcept;

    FxClipData& model;
    LinearRamp driveGain, compensationGain, outputGain, dryGain, wetGain;
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    juce::dsp::LookupTableTransform<float> sineTable;
    float previousInput[2] {};
    bool blendNeeded = false;

    JUCE_DECLARE_NON_COPYABLE (VxRackFx_ClipEngine)
};
