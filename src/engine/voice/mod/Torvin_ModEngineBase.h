#pragma once

#include <juce_dsp/juce_dsp.h>

class SynthGlobalData;

// Base of every signal modulator engine (LFO, step sequencer, multi-point
// envelope, sample-and-hold, macro, math). An engine writes its signal into
// channel 0 of the block it is handed; the caller picks which channel of its
// modulation block that is. Every operation does nothing here.
class Torvin_ModEngineBase : public juce::dsp::ProcessorBase
{
public:
    Torvin_ModEngineBase (int unitIndex, int voiceIndex);
    ~Torvin_ModEngineBase() override = default;

    void prepare (const juce::dsp::ProcessSpec&) override {}
    void process (const juce::dsp::ProcessContextReplacing<float>&) override {}
    void reset() override {}

    // Rebuilds the engine's lookup tables.
    virtual void updateShape() {}
    virtual void syncToPpq (float /*ppq*/) {}
    virtual void setTempo (float newBpm) { bpm = newBpm; }
    // The note argument is ignored by every engine; callers pass -1.
    virtual void noteOn (int /*note*/) {}
    virtual void noteOff (int /*note*/) {}

    // The float and the two flags carry no behaviour; triggerPosition is read
    // by the step sequencer only (callers pass -1 there, 0 elsewhere).
    virtual void processWithSources (const juce::dsp::AudioBlock<float>& /*output*/,
                                     const juce::dsp::AudioBlock<float>& /*midiSources*/,
                                     const juce::dsp::AudioBlock<float>& /*modBlock*/,
                                     float /*callerValue*/, bool /*callerFlag1*/,
                                     int /*triggerPosition*/, bool /*callerFlag2*/,
                                     int /*numSamples*/) {}

    virtual void processBlock (const juce::dsp::AudioBlock<float>& /*output*/,
                               float /*callerValue*/, bool /*callerFlag1*/,
                               int /*triggerPosition*/, bool /*callerFlag2*/,
                               int /*numSamples*/) {}

    virtual void processMacros (const juce::dsp::AudioBlock<float>& /*output*/) {}

    int getUnitIndex() const noexcept { return unitIndex; }
    int getVoiceIndex() const noexcept { return voiceIndex; }
    float getTempo() const noexcept { return bpm; }
    const juce::dsp::ProcessSpec& getSpec() const noexcept { return spec; }

    // A unit runs once in the synthesiser when its trigger mode is "Mono"
    // (above 0) or the voice mode is Mono or Legato (above 0).
    static bool isSharedUnit (float triggerMode, int voiceMode) noexcept
    {
        return triggerMode > 0.0f || voiceMode > 0;
    }

    // modulationDisplay slot of a modulator: LFO unit u -> 7 + u,
    // sample-and-hold -> 9, step sequencer / multi-point envelope unit u -> 10 + u.
    static constexpr int lfoDisplayIndex (int unit) noexcept { return 7 + unit; }
    static constexpr int sahDisplayIndex() noexcept { return 9; }
    static constexpr int stepSeqDisplayIndex (int unit) noexcept { return 10 + unit; }

    // A work block that engines running one after another on one thread
    // share (nothing in it outlives a call); without one, or when its length
    // differs from the engine's own, the engine works in its own block.
    void setSharedWorkBlock (juce::dsp::AudioBlock<float> block) noexcept { sharedWork = block; }

    // Writes the first output sample to modulationDisplay[displayIndex] when
    // this engine belongs to the display voice or its unit is shared.
    void publishDisplayValue (SynthGlobalData& globalData, int displayIndex,
                              const juce::dsp::AudioBlock<float>& output, bool unitShared) const noexcept;

protected:
    const juce::dsp::AudioBlock<float>& workBlock (const juce::dsp::AudioBlock<float>& own) const noexcept
    {
        return sharedWork.getNumChannels() > 0 && sharedWork.getNumSamples() == own.getNumSamples() ? sharedWork : own;
    }

    juce::dsp::ProcessSpec spec { 10000.0, 10, 2 };
    float bpm = 120.0f;
    int unitIndex = 0;
    int voiceIndex = 0;
    juce::Random random;

private:
    juce::dsp::AudioBlock<float> sharedWork;

    JUCE_DECLARE_NON_COPYABLE (Torvin_ModEngineBase)
};
