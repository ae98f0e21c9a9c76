#pragma once

#include "engine/voice/VoiceDcBlocker.h"
#include "dsp/kernels/ZeroedMemory.h"
#include "dsp/tables/SharedSCurveTables.h"
#include "dsp/phase/LfoPhasor.h"
#include "engine/voice/env/VoiceEnvelopeBank.h"
#include "engine/voice/filter/VoiceFilterSection.h"
#include "engine/voice/mod/Torvin_LfoEngine.h"
#include "engine/voice/mod/ModChannelReaders.h"
#include "engine/voice/mod/Torvin_MathEngine.h"
#include "engine/voice/mod/Torvin_SahEngine.h"
#include "engine/voice/mod/Torvin_StepSeqEngine.h"
#include "engine/voice/mod/VxMod_MpeEngine.h"
#include "engine/voice/osc/NoiseEngine.h"
#include "engine/voice/osc/ModOscEngine.h"
#include "engine/voice/osc/PdOscEngine.h"
#include "engine/voice/osc/PluckOscEngine.h"
#include "engine/voice/osc/ThreeOscEngine.h"
#include "engine/voice/osc/TwoOscEngine.h"
#include "engine/voice/osc/VecOscEngine.h"
#include "engine/voice/osc/WavetableLevelReader.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <limits>
#include <memory>

class TorvinSynthesiser;
class SynthGlobalData;
class OscData;
class FilterData;
class EnvData;
class LfoData;
class StepSeqData;
class SahData;
class MathData;
struct MTSClient;
struct VoiceModels;

// One voice of the instrument: modulators, four envelopes, the oscillators of
// the mode latched at note start with noise, the filter section, a DC blocker
// and the amplitude envelope, added into the synthesiser's output.
class TorvinVoice : public juce::SynthesiserVoice
{
public:
    static constexpr int numWavetableSlots = 4;
    static constexpr float outputGain = 0.8f;

    // Modulation-channel block layout.
    static constexpr int numModChannels = 16;
    static constexpr int firstEnvelopeChannel = 6;
    static constexpr int firstMathChannel = 10;
    static constexpr int firstMacroChannel = 12;

    // Reads every model of the given set but the macros.
    TorvinVoice (int voiceIndex, TorvinSynthesiser* synth, const VoiceModels& models, MTSClient* tuningClient);
    ~TorvinVoice() override;

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound, int pitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;
    // As the framework's, but inline: the allocation rules ask every voice
    // for every note.
    bool isVoiceActive() const final { return getCurrentlyPlayingNote() >= 0; }

    void prepare (const juce::dsp::ProcessSpec& spec);

    // renderNextBlock in stages, for a synthesiser that runs the filter cores
    // of all its voices side by side. For a chunk of at most
    // getChunkCapacity() samples: beginChunk (false: the voice is silent and
    // the chunk is done), then the filter section's staged processing until
    // it finishes, then blockDc of the sounding voices, then finishChunk.
    int getChunkCapacity() const noexcept { return (int) modBlock.getNumSamples(); }
    bool beginChunk (int n);
    // beginChunk in stages, so that the PD oscillators' downsamplers and the
    // plucked strings of many voices can run side by side: startChunk (false: silent,
    // the chunk is done), then the pending downsamplers and string chains,
    // then completeChunk.
    static constexpr int maxPendingDownsamplers = 2;
    static constexpr int maxPendingStrings = 2;
    bool startChunk (int n);
    int getPendingDownsamplers (vxdsp::PolyphaseDownsampler** downsamplers, float** outs) noexcept;
    int getPendingStrings (PluckOscEngine** strings) noexcept;
    void completeChunk (int n);
    // The DC blockers of several voices, side by side.
    static void blockDc (TorvinVoice* const* voices, int count, int n) noexcept;
    void finishChunk (juce::AudioBuffer<float>& output, int startSample, int n);
    VoiceFilterSection& getFilterSection() noexcept { return filterSection; }

    void startNoteFull (int note, float velocity);
    void startLegatoNote (int note);

    // Every envelope that is not idle fades from its current level to 0 in
    // 50 ms; every envelope's stage becomes release.
    void quickReleaseEnvelopes() noexcept;

    // Stops at once and frees the voice: envelopes idle, filter section and
    // DC blocker cleared (after a sample that was not a finite number).
    void resetSound() noexcept;

    // The work blocks that hold nothing from one chunk to the next and are
    // used only inside startChunk or inside completeChunk: phase 8,
    // increment 8, vibrato 1, gain 2, pan 2, noise work 4, pulse scratch 2.
    // The synthesiser's voices share one such block (getVoiceScratch); a
    // voice without one uses its own.
    static constexpr int numScratchChannels = 27;

    // Views of processor-owned blocks, handed over after prepare.
    void setGlobalModBlock (juce::dsp::AudioBlock<float> block) noexcept { globalModBlock = block; }
    void setMidiSourceBlock (juce::dsp::AudioBlock<float> block) noexcept { midiSourceBlock = block; }
    void setWavetableLevels (int slot, juce::dsp::AudioBlock<float> levels) noexcept;

    void setVoiceMode (int mode) noexcept { voiceMode = juce::jlimit (0, 2, mode); }
    int getVoiceMode() const noexcept { return voiceMode; }
    int getVoiceIndex() const noexcept { return voiceIndex; }
    int getOwnNote() const noexcept { return ownNote; }
    int getStartStamp() const noexcept { return startStamp; }
    int getOscMode() const noexcept { return oscMode; }
    double getTuningRatio() const noexcept { return tuningRatio; }

    // Amplitude envelope state, read by the synthesiser's allocation rules.
    bool isAmpEnvelopeIdle() const noexcept;
    bool isAmpEnvelopeQuickReleasing() const noexcept { return envelopes.getEnvelope (0).isQuickReleaseActive(); }

    // Polyphonic aftertouch of this voice's note (value 0..1).
    void setPolyAftertouch (float value) noexcept;
    float getPolyAftertouch() const noexcept { return polyAftertouch; }

    // The voice's modulation-channel block (16 channels), copied by the
    // synthesiser for the display voice. Outside the display voice a channel
    // that nothing reads keeps the values it last had.
    juce::dsp::AudioBlock<float> getModBlock() const noexcept { return modBlock; }
    // This voice's values of the modulation sources 1 to 7 for the last block.
    float getSourceValue (int index) const noexcept;

    // The note's microtuning ratio to 12-TET. A frequency from the tuning
    // master is used only when finite and between 0 and half the sample rate;
    // otherwise the note plays in 12-TET (ratio 1).
    static double tuningRatioFor (MTSClient* client, int note, double sampleRate) noexcept;

private:
    void renderChunk (juce::AudioBuffer<float>& output, int startSample, int n);
    void freeIdleVoice() noexcept;

    // Call points of the engines. Modulator units that are not shared and
    // the math units run in the voice's own engines; every oscillator mode
    // runs its own engines.
    void runModulators (int n) noexcept;
    // Points the work blocks at the synthesiser's shared scratch while it
    // holds n samples, else at the voice's own.
    void chooseScratch (int n) noexcept;
    void useScratch (juce::dsp::AudioBlock<float> scratch) noexcept;
    void startOscillators (int note, int previousNote) noexcept;
    void glideOscillators (int note, int previousNote) noexcept;
    void renderOscillators (int n) noexcept;
    // False when the noise is silent.
    bool renderNoise (int n) noexcept;
    // noiseSilent: the noise channels hold +0.
    void processFilterSection (int n, bool noiseSilent) noexcept;
    void processEnvelopes (int n) noexcept;
    void processMath (int n) noexcept;
    // read false: nothing reads the unit's channel, and target is scratch.
    void runModulatorUnit (int position, const juce::dsp::AudioBlock<float>& target, bool read, int n) noexcept;
    void chooseModTargets (bool isDisplayVoice, int n) noexcept;
    bool writesModChannel (int channel) const noexcept { return ((writtenModChannels >> channel) & 1u) != 0; }
    float portamentoAmount (int n) const noexcept;
    bool hasOscModels() const noexcept { return oscData != nullptr && globalData != nullptr; }
    // The mode whose engines render (-1 without the models or for a mode out of range).
    int runningOscMode() const noexcept;

    juce::SharedResourcePointer<vxdsp::SharedSCurveTables> sCurveTables;
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    double tailOff = 0.0;
    int ownNote = -1;
    int voiceIndex;
    bool displayPending = true;
    int voiceMode = 0;
    bool noteStarted = false;
    int oscMode = 0;
    // The mode whose oscillators wait for their downsamplers (-1: none).
    int pendingOscillators = -1;
    float polyAftertouch = -1.0f;
    double tuningRatio = 1.0;
    int startStamp = 0;

    SynthGlobalData* globalData;
    OscData* oscData;
    FilterData* filterData;
    TorvinSynthesiser* synth;
    MTSClient* tuningClient;

    VoiceEnvelopeBank envelopes;
    NoiseEngine noise;
    TwoOscEngine twoOsc[3];
    ThreeOscEngine threeOsc[3];
    ModOscEngine modOsc[3];
    PdOscEngine pdOsc;
    TwoOscEngine subOsc;   // sub oscillator of modes 3 and 5
    VecOscEngine vecOsc;
    PluckOscEngine pluckOsc[2];

    VoiceDcBlocker dcBlocker;
    VoiceFilterSection filterSection;
    vxdsp::LfoPhasor vibratoPhase;

    // Per-voice modulators (run when their unit is not shared) and the math
    // units. A model the voice was built without is replaced by a default
    // one of its own, so the engines always have data to read.
    std::unique_ptr<SynthGlobalData> ownGlobalData;
    std::unique_ptr<LfoData> ownLfoData;
    std::unique_ptr<StepSeqData> ownStepSeqData;
    std::unique_ptr<SahData> ownSahData;
    std::unique_ptr<MathData> ownMathData;
    Torvin_LfoEngine lfoEngines[2];
    Torvin_StepSeqEngine stepSeqEngines[3];
    VxMod_MpeEngine mpeEngines[3];
    Torvin_SahEngine sahEngine;
    Torvin_MathEngine mathEngine;
    juce::Array<Torvin_ModEngineBase*> engines;
    ModChannelReaders channelReaders;
    bool sharesSynthReaders = false;
    // The work block the engines were last handed.
    const float* engineWorkStart = nullptr;
    int engineWorkLength = 0;

    juce::dsp::AudioBlock<float> globalModBlock, midiSourceBlock;
    WavetableLevelReader vecLevelReaders[numWavetableSlots];

    // What must last from a voice's stage to the filter lanes and the output
    // (oscillator pairs, modulation channels, output), packed in one block;
    // the work blocks are views of the shared scratch or of ownScratch.
    vxdsp::ZeroedMemory blockStorage, ownScratchStorage;
    juce::dsp::AudioBlock<float> oscBlock, modBlock, outputBlock, ownScratch;
    juce::dsp::AudioBlock<float> phaseBlock, incrementBlock, vibratoLfoBlock, gainBlock, panBlock, noiseWorkBlock,
        pulseScratch;
    const float* scratchStart = nullptr;
    size_t scratchLength = 0;
    // The channels written in this chunk (bit per channel). A modulator whose
    // channel nobody reads runs into the synthesiser's shared scratch
    // instead, so that its state goes on as if the channel had been written.
    uint32_t writtenModChannels = ModChannelReaders::allChannels;
    juce::dsp::AudioBlock<float> modScratch;
    float* envelopeTargets[4] {};
    float sourceBlock[7] {};
    float* sourceChannels[1] { sourceBlock };
    juce::dsp::AudioBlock<float> sourceView { sourceChannels, 1, 7 };
    float sourceSnapshot[7] {};
    float glideTime = 0.0f;
    float noteVelocity = 0.0f;   // velocity of the last full note start (plucked strings)
    // The release the strings last took outside their mode (NaN: none since
    // they last started, or since prepare).
    float heldPluckRelease = std::numeric_limits<float>::quiet_NaN();
    juce::SmoothedValue<float> aftertouchSmoother { -1.0f };

    static constexpr int unitOrder[6] { 0, 1, 3, 4, 5, 2 };
    static constexpr int envelopeDisplayIds[4] { 13, 14, 15, 16 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvinVoice)
};
