#pragma once

#include <juce_dsp/juce_dsp.h>

#include "dsp/tables/SharedCurveTables.h"
#include "dsp/tables/SharedSCurveTables.h"

class FxDataModelBase;
namespace vxdsp { struct ModulatableParam; }

// Base of every audio-effect engine of the rack and of the rack host. Holds
// the shared curve banks, the process spec, the 50 ms on/off crossfade, the views of
// the host's scratch and modulation blocks and the engine's rack type.
class VxRackFx_ProcBase : public juce::dsp::ProcessorBase
{
public:
    using LinearRamp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    static constexpr int numScratchViews = 5;

    VxRackFx_ProcBase();
    ~VxRackFx_ProcBase() override;

    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    // Copies the process spec and sets the crossfade to its steady state (wet 1, dry 0)
    // with ramps of floor (0.05 x rate) samples.
    virtual void prepareRamps (const juce::dsp::ProcessSpec& newSpec);
    virtual void unusedOperation() {}
    // Empties delay lines and tails; engines that hold none leave it empty.
    virtual void clearBuffers() {}
    // Stands for process over a block the rack does not compute (its input
    // silent, its tail died away): moves what runs without input, such as
    // LFO phases. Engines without such clocks leave it empty.
    virtual void advanceIdle (int /*numSamples*/) noexcept {}

    // Starts the on/off crossfade from its start values.
    void setOnOff (bool on) noexcept;

    // Copies input into dry scaled by the dry ramps, only while a crossfade runs.
    void captureDry (const juce::dsp::AudioBlock<float>& input, const juce::dsp::AudioBlock<float>& dry) noexcept;
    // Scales output by the wet ramps and adds dry, only while a crossfade runs.
    void mixDry (const juce::dsp::AudioBlock<float>& output, const juce::dsp::AudioBlock<float>& dry) noexcept;

    // sign (depth) x S-curve (|depth|); curve indices outside 0..4 use curve 0.
    float modDepthCurve (float depth, int curve) const noexcept;

    // value + the block-rate amount of the two slots, depths shaped by the curve.
    float addBlockModulation (float value, int source1, float depth1, int source2, float depth2, int curve) const noexcept;
    // The block-rate amount of a model parameter's slots; 0 when not modulated.
    float blockModulation (const vxdsp::ModulatableParam& param, int curve) const noexcept;

    // Fills channel 0 of block with the per-sample amount of two slots,
    // clipped to -0.9999999 .. 1 over numSamples.
    void buildModBlock (const juce::dsp::AudioBlock<float>& block, int source1, float depth1,
                        int source2, float depth2, int numSamples, int curve) const noexcept;
    void buildModBlock (const juce::dsp::AudioBlock<float>& block, const vxdsp::ModulatableParam& param,
                        int numSamples, int curve) const noexcept;

    // Views handed over by the rack host.
    void setScratchViews (const juce::dsp::AudioBlock<float> (&views)[numScratchViews]) noexcept;
    void setModulationViews (juce::dsp::AudioBlock<float> sources, juce::dsp::AudioBlock<float> scalars) noexcept;

    int getRackType() const noexcept { return rackType; }
    void setRackType (int type) noexcept { rackType = type; }
    bool isActive() const noexcept { return active; }
    const juce::dsp::ProcessSpec& getSpec() const noexcept { return spec; }
    const LinearRamp& getWetRamp (int channel) const noexcept { return wetRamp[channel & 1]; }
    const LinearRamp& getDryRamp (int channel) const noexcept { return dryRamp[channel & 1]; }

protected:
    // Calls processPart on stretches of at most partLength samples of the
    // block's first two channels (host blocks may exceed the scratch size).
    template <typename ProcessPart>
    static void forEachPart (const juce::dsp::AudioBlock<float>& block, size_t partLength, ProcessPart&& processPart)
    {
        for (size_t start = 0; partLength > 0 && start < block.getNumSamples(); start += partLength)
            processPart (block.getSubBlock (start, juce::jmin (partLength, block.getNumSamples() - start))
                             .getSubsetChannelBlock (0, 2));
    }

    // Steps 1 to 3 of every engine's block: consumes the model's on/off flag,
    // and returns false (resetting once after a finished fade-out) when the
    // engine is off and idle.
    bool beginBlock (FxDataModelBase& model);

    static int rampLength (double seconds, double sampleRate) noexcept;

    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> sCurves;
    juce::SharedResourcePointer<vxdsp::SharedCurveTables> curves;
    juce::dsp::ProcessSpec spec { 44100.0, 0, 2 };
    bool needsRefresh = true;
    bool active = false;
    LinearRamp wetRamp[2], dryRamp[2];
    juce::dsp::AudioBlock<float> scratch0, scratch1, scratch2, scratch3, scratch4;
    int rackType = 0;
    juce::dsp::AudioBlock<float> modSources, modScalars;
    float delayTimeStage1[2] {};
    float delayTimeStage2[2] {};
    double smoothingTime = 0.001;

private:
    JUCE_DECLARE_NON_COPYABLE (VxRackFx_ProcBase)
};
