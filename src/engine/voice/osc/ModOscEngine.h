#pragma once

#include "engine/voice/osc/OscGainBlocks.h"
#include "dsp/tables/SharedCurveTables.h"
#include "dsp/tables/SharedSCurveTables.h"
#include "dsp/phase/LfoPhasor.h"
#include "engine/voice/osc/ModOscKernel.h"
#include "engine/voice/osc/OscPitchCore.h"
#include "engine/voice/osc/OscRenderContext.h"

#include <juce_dsp/juce_dsp.h>

class OscData;
class SynthGlobalData;
namespace vxdsp { struct ModulatableParam; }

// One oscillator of the "Mod OSC" mode for one voice: index 0 is osc 1 (its
// own wave), index 1 osc 2 (alone, synced, ring-modulated, FM or feedback FM
// by osc 1 as synth_modosc_mode says), index 2 the sub (triangle or square).
// Writes its stereo output scaled by mixer level, pan and 0.3.
class ModOscEngine : public OscGainBlocks
{
public:
    // synth_modosc_mode values.
    enum Mode : int { modePlain = 0, modeSync = 1, modeRing = 2, modeFm = 3, modeFeedbackFm = 4 };

    ModOscEngine (OscData* oscData, int voiceIndex);
    ModOscEngine (OscData* oscData, int voiceIndex, juce::int64 randomSeed);

    void prepare (const juce::dsp::ProcessSpec& spec);

    void startNote (const SynthGlobalData& globalData, float note, float previousNote,
                    double tuningRatio, int index) noexcept;

    void setTuningRatio (double ratio) noexcept { core.setTuningRatio (ratio); }
    OscPitchCore& getPitchCore() noexcept { return core; }

    // One block. Channels 1 and 2 of the context's increment block carry osc
    // 1's phase and increment, 3 and 4 the control blocks; pulseWidthBlock is
    // a one-channel work block; wave1 receives osc 1's raw output for osc 2.
    void renderBlock (juce::dsp::AudioBlock<float> output, const OscRenderContext& context,
                      juce::dsp::AudioBlock<float> pulseWidthBlock, juce::dsp::AudioBlock<float> wave1,
                      int index, bool syncCapable, bool isSub) noexcept;

    // Per-sample left/right gains of mixer slot index + 1 into the gain block
    // (only the first sample's when level and pan are not modulated: they hold
    // for the block); true when a gain exceeds 1e-6.
    bool buildOutputGains (const juce::dsp::AudioBlock<float>& modBlock,
                           const juce::dsp::AudioBlock<float>& noteSources,
                           const SynthGlobalData& globalData, int numSamples, int index) noexcept;

    float getReportedIncrement() const noexcept { return reportedIncrement; }
    float getEdgeTarget() const noexcept { return edgeSmoother.getTargetValue(); }
    float getPulseWidthTarget() const noexcept { return pwSmoother.getTargetValue(); }
    float getSlavePhase() const noexcept { return slavePhase; }

    // The "Sync Pitch" ratio and the "Ring Pitch" increment of a control value 0..1.
    float syncRatio (float control) const noexcept { return syncRatioTable.processSample (control); }
    float ringPitchIncrement (float control) const noexcept { return ringPitchTable.processSample (control); }

private:
    struct ControlSmoother
    {
        float sampleRate = 1000.0f;
        float samplePeriod = 0.001f;
        float coefficient = 0.0f;
        float cutoff = 10.0f;

        void setup (float rate, float hz) noexcept;
    };

    // The control value (ctrl or ctrl2) plus its modulation, clipped to
    // 1e-8..scale, optionally through the 15 Hz smoother with state holdState.
    void buildControlBlock (float* block, const juce::dsp::AudioBlock<float>& modBlock,
                            const juce::dsp::AudioBlock<float>& noteSources,
                            const SynthGlobalData& globalData, int numSamples, float& holdState,
                            bool useCtrl2, float scale, int depthCurve, bool smooth) noexcept;

    float nextEdge() noexcept;

    void renderPlain (float* out, const float* phases, const float* increments, const float* widths, int n) noexcept;
    // One interaction family over the block, with the edge as renderPlain reads it.
    void renderFamily (ModOscKernel::Family family, float* out, const float* a, const float* b, const float* c,
                       const float* d, const float* widths, int n) noexcept;

    void renderInteraction (float* out, int mode, const juce::dsp::AudioBlock<float>& phaseBlock,
                            const juce::dsp::AudioBlock<float>& modBlock,
                            const juce::dsp::AudioBlock<float>& noteSources,
                            juce::dsp::AudioBlock<float>& scratch, float* widths,
                            const float* wave1, const SynthGlobalData& globalData,
                            int numSamples) noexcept;
    void updateDisplay (const SynthGlobalData& globalData, int index) noexcept;
    // The raw wave in left to the scaled stereo output; rawCopy, when given, keeps the raw wave.
    // Uses the gains of the last buildOutputGains.
    void writeOutput (float* left, float* right, float* rawCopy, int n) noexcept;

    juce::SharedResourcePointer<vxdsp::SharedCurveTables> curveTables;
    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> sCurveTables;
    juce::Random random;
    ModOscKernel kernel;
    int waveType = -1;
    int displayCountdown = 0;
    float slavePhase = 0.0f;
    bool steadyGains = false;
    float reportedIncrement = 0.0001f;
    bool firstBlock = false;
    int voiceIndex = 0;
    double sampleRate = 44100.0;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> pwSmoother;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> edgeSmoother;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> fadeLeft;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> fadeRight;
    const juce::dsp::LookupTableTransform<float>& syncRatioTable;
    juce::dsp::LookupTableTransform<float> ringPitchTable;
    OscPitchCore core;
    ControlSmoother controlSmoother;
    float holdStates[4] {};
    float phase = 0.0f;
    float firstIncrements[8] {};
    OscData* oscData = nullptr;
    // Own gain and pan storage, used until the voice hands over its blocks.
};
