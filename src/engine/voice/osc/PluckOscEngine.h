#pragma once

#include "engine/voice/osc/OscGainBlocks.h"
#include "dsp/tables/SharedCurveTables.h"
#include "dsp/tables/SharedSCurveTables.h"
#include "dsp/phase/LfoPhasor.h"
#include "engine/voice/osc/OscPitchCore.h"
#include "dsp/kernels/TptOnePole.h"
#include "dsp/kernels/ZeroedMemory.h"
#include "engine/voice/osc/PluckRamp.h"
#include "engine/voice/osc/PluckStringPair.h"
#include "engine/voice/osc/TptBellFilter.h"
#include "engine/voice/osc/VxPluckPosFilter.h"
#include "engine/voice/osc/VxPluckResonator.h"
#include "engine/voice/osc/OscRenderContext.h"

#include <juce_dsp/juce_dsp.h>

#include <vector>

class OscData;
class SynthGlobalData;
namespace vxdsp { struct ModulatableParam; }

// One plucked string of the "Pluck OSC" mode (pluck 1 or 2 of a voice): a
// noise burst (or, in amplitude-envelope mode, noise under the amplitude
// envelope) through a DC blocker, a treble emphasis, a pick-position comb, a
// delay-line string and a body emphasis; mono, copied to both channels and
// weighted by velocity and by the mixer level and pan of oscillator h + 1.
class PluckOscEngine : public OscGainBlocks
{
public:
    using Ramp = PluckRamp;

    explicit PluckOscEngine (OscData* oscData);
    PluckOscEngine (OscData* oscData, juce::int64 randomSeed);

    void prepare (const juce::dsp::ProcessSpec& spec);

    void startNote (const SynthGlobalData& globalData, float note, float previousNote, float velocity,
                    double tuningRatio, int h) noexcept;
    void startLegatoNote (const SynthGlobalData& globalData, float note, float previousNote, double tuningRatio) noexcept;
    // Fades the string out linearly over the amplitude envelope's release time.
    void release (float seconds) noexcept;

    void setTuningRatio (double ratio) noexcept { pitchCore.setTuningRatio (ratio); }
    OscPitchCore& getPitchCore() noexcept { return pitchCore; }

    void renderBlock (juce::dsp::AudioBlock<float> output, const OscRenderContext& in, int h) noexcept;

    // Both strings of a voice (pluck 1 into output channels 0-1, pluck 2
    // into 2-3) as renderBlock() renders each, their chains side by side.
    static void renderPair (PluckOscEngine (&strings)[2], juce::dsp::AudioBlock<float> output,
                            const OscRenderContext& in) noexcept;

    // renderPair in stages, so that the chains of many voices' strings can
    // run side by side: beginPair, then runChains over the pending chains
    // (getPendingChains, up to two), then finishPair.
    static void beginPair (PluckOscEngine (&strings)[2], juce::dsp::AudioBlock<float> output,
                           const OscRenderContext& in) noexcept;
    static int getPendingChains (PluckOscEngine (&strings)[2], PluckOscEngine** running) noexcept;
    // The chains of the strings whose beginBlock() returned true, in place.
    static void runChains (PluckOscEngine* const* strings, int count) noexcept;
    static void finishPair (PluckOscEngine (&strings)[2], juce::dsp::AudioBlock<float> output,
                            const juce::dsp::AudioBlock<float>& modBlock,
                            const juce::dsp::AudioBlock<float>& noteSources,
                            const SynthGlobalData& globalData, int n) noexcept;

    // Level and pan gains of mixer slot h + 1 into the gain block.
    void computeMixerGains (const juce::dsp::AudioBlock<float>& modBlock,
                            const juce::dsp::AudioBlock<float>& noteSources,
                            const SynthGlobalData& globalData, int h, int n) noexcept;
    // Per-block string settings: treble, pitch, position, decay, body.
    void updateString (const juce::dsp::AudioBlock<float>& modBlock,
                       const juce::dsp::AudioBlock<float>& noteSources, int h, int n) noexcept;

    int getStringKey() const noexcept { return stringKey; }
    float getStringDelay() const noexcept { return stringDelay; }
    float getStringFrequency() const noexcept { return resonator.getFrequency(); }
    float getLoopGain() const noexcept { return resonator.getLoopGain(); }
    float getCombDelay() const noexcept { return positionFilter.getDelay(); }
    float getTrebleGainDecibels() const noexcept { return trebleFilter.getGainDecibels(); }
    float getBodyGainDecibels() const noexcept { return bodyFilter.getGainDecibels(); }
    bool isReleased() const noexcept { return released; }
    float getIncrement() const noexcept { return increment; }
    int getExcitationLength() const noexcept { return excitationLength; }

private:
    // renderBlock() up to the string's chain: pitch, string settings and
    // the excitation into channel 0 of the output. False when the pair of
    // channels is already done (silent or too small).
    bool beginBlock (juce::dsp::AudioBlock<float> output, const OscRenderContext& in, int h) noexcept;
    void runChainAlone() noexcept;
    PluckStringPair::String chainState() noexcept;
    void keepChainState (const PluckStringPair::String& chain) noexcept;
    // renderBlock() after the chain: release, mixer gains, velocity.
    void finishBlock (juce::dsp::AudioBlock<float> output,
                      const juce::dsp::AudioBlock<float>& modBlock,
                      const juce::dsp::AudioBlock<float>& noteSources,
                      const SynthGlobalData& globalData, int n, int h) noexcept;

    float modulated (const vxdsp::ModulatableParam& p, const juce::dsp::AudioBlock<float>& modBlock,
                     const juce::dsp::AudioBlock<float>& noteSources, int n) const noexcept;
    int keyFor (const SynthGlobalData& globalData, float note, int h) const noexcept;

    juce::SharedResourcePointer<vxdsp::SharedCurveTables> curveTables;
    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> sCurveTables;
    juce::dsp::ProcessSpec spec { 0.0, 512, 2 };   // sample rate 0 until prepare
    float sampleRate = 44100.0f;
    juce::Random random;
    float increment = 0.0001f;
    int stringKey = 48;
    float stringDelay = 1.0f;
    float masterFine = 0.0f;
    float frequencyFor = -1000.0f;   // semitones from A4 of stringFrequency
    float stringFrequency = 440.0f;
    float noteVelocity = 0.0f;
    bool released = false;
    int unitIndex = 0;   // h of the last note start
    Ramp excitationEnvelope;
    Ramp releaseFade;
    int excitationLength = 0;
    OscPitchCore pitchCore;
    VxPluckPosFilter positionFilter;
    VxPluckResonator resonator;
    TptBellFilter trebleFilter, bodyFilter;
    vxdsp::TptOnePole dcBlocker;
    OscData* oscData = nullptr;
    float firstIncrements[8] {};
    float* chainData = nullptr;   // channel 0 of the block between beginBlock() and finishBlock()
    int chainLength = 0;
    bool chainDone = false;       // finishBlock() has nothing to add
    // A lone string's silent partner in the pair kernel: its two lines, then
    // its samples; resident only once the strings play.
    vxdsp::ZeroedMemory idleMemory;
    size_t idleLineSize = 0, idleDataSize = 0;
};
