#pragma once

#include "engine/fx/base/VxRackFx_ProcBase.h"
#include "dsp/tables/LfoWaveTables.h"
#include "dsp/phase/TempoPhasor.h"

class FxTrePanData;

// The rack's tremolo and auto-pan (type 23): both channel gains follow one
// LFO (sine, triangle or falling saw, free or tempo-synced), bent towards a
// square by the shape; the right channel can run at a phase offset.
class VxRackFx_TrePanEngine : public VxRackFx_ProcBase
{
public:
    explicit VxRackFx_TrePanEngine (FxTrePanData* model);
    ~VxRackFx_TrePanEngine() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void clearBuffers() override { reset(); }

    float getLfoRate() const noexcept { return lfo.rate.getTargetValue(); }
    float getRateTarget() const noexcept { return rateSmoother.getTargetValue(); }
    float getPhase() const noexcept { return lfo.phase; }
    float getDepthTarget() const noexcept { return depthSmoother.getTargetValue(); }

    // The gain for a waveform value w, depth d and shape bend k (-0.99..0).
    static float gainFor (float w, float depth, float k) noexcept;

private:
    void processPart (const juce::dsp::AudioBlock<float>& block);
    void updateParameters();

    FxTrePanData& model;
    LinearRamp rateSmoother, shapeSmoother, depthSmoother, phaseOffsetSmoother, startSmoother;
    vxdsp::TempoPhasor lfo;
    vxdsp::LfoWaveTables waves; // sine, triangle and falling saw by wave index

    JUCE_DECLARE_NON_COPYABLE (VxRackFx_TrePanEngine)
};
