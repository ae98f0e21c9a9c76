#pragma once

#include "engine/fx/base/VxRackFx_ProcBase.h"
#include "engine/fx/filter/MonoEnvelopeFollower.h"
#include "dsp/tables/SharedTanSqrtTables.h"

#include <array>

class FxSvfData;

// The rack's state-variable filter (type 15): a two-pole filter that morphs
// from low-pass through band-pass to high-pass, with a softly saturating
// band-pass integrator and a cutoff moved by an envelope follower and by
// modulation. It also publishes the biquad that the unit's response display
// draws.
class VxRackFx_SvfEngine : public VxRackFx_ProcBase
{
public:
    explicit VxRackFx_SvfEngine (FxSvfData* model);
    ~VxRackFx_SvfEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void clearBuffers() override { reset(); }

    // Output gains of low-pass, band-pass and high-pass for a morph position m.
    std::array<float, 3> modeGains (float m) const noexcept;

    // The display biquad (b0, b1, b2, a0, a1, a2 at 44100 Hz) for a filter
    // type, cutoff position and resonance; returns the number of values
    // written: 6, or 0 for a type outside 0..2.
    static int displayCoefficients (int type, float position, float resonance, float* out) noexcept;
    // The display biquad of the unit's own settings (cutoff, resonance and
    // type, without envelope or modulation): what the display shows while no
    // engine has published one.
    static int displayCoefficientsOf (const FxSvfData& unit, float* out) noexcept;
    // The resonance shaping of the filter: 3 r^3.8 - 2 r^5.7.
    static float resonanceShaping (float r) noexcept;

    // The filter frequency of a cutoff position at the prepared rate.
    float cutoffFrequency (float position) const noexcept { return cutoffTable.processSample (position); }
    float resonanceCurve (float r) const noexcept { return resoTable.processSample (r); }
    float depthCurve (float d) const noexcept { return depthTable.processSample (d); }

    float getSmoothedPosition() const noexcept { return smoothedPosition; }
    float getG() const noexcept { return g; }
    float getDamping() const noexcept { return damping; }
    float getMorph() const noexcept { return morphRamp.getCurrentValue(); }
    const MonoEnvelopeFollower& getFollower() const noexcept { return follower; }

private:
    void buildLookupTables();
    void updateBlockParameters (int numSamples);
    void processFilter (const juce::dsp::AudioBlock<float>& block, const float* env, const float* mod, int numSamples) noexcept;
    void updateModeGains (float m) noexcept;
    void requestDisplay() noexcept;
    float modulated (int group, float value) const noexcept;

    FxSvfData& model;
    juce::SharedResourcePointer<vxdsp::SharedTanSqrtTables> tanSqrt;
    MonoEnvelopeFollower follower;
    juce::dsp::LookupTableTransform<float> cutoffTable, resoTable, depthTable;

    float sampleRate = 44100.0f;
    float twiceRate = 2.0f * 44100.0f;
    float halfPeriod = 0.5f / 44100.0f;

    float g = 0.0f, damping = 1.0f, v = 1.0f;
    float s1[2] {}, s2[2] {};
    float gainLP = 1.0f, gainBP = 0.0f, gainHP = 0.0f;
    float resonanceShape = 0.0f, morph = 0.0f;

    float smoothedPosition = 0.0f;
    int countdown = 0;
    float cutoffBase = 0.0f;

    LinearRamp morphRamp, resoRamp, attackRamp, releaseRamp, depthRamp;

    int displayType = 0, publishedType = 0;
    float displayPosition = -1.0f, publishedPosition = -1.0f;
    float displayResonance = 0.0f, publishedResonance = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (VxRackFx_SvfEngine)
};
