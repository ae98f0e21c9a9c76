#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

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

// One voice of the instrument. For now it plays a sine at the note's 12-TET
// frequency, scaled by velocity, with a short linear attack and release.
class TorvinVoice : public juce::SynthesiserVoice
{
public:
    static constexpr int numWavetableSlots = 4;

    TorvinVoice (int voiceIndex,
                 TorvinSynthesiser* synth,
                 SynthGlobalData* globalData,
                 OscData* oscData,
                 FilterData* filterData,
                 EnvData* envData,
                 LfoData* lfoData,
                 StepSeqData* stepSeqData,
                 SahData* sahData,
                 MathData* mathData,
                 MTSClient* tuningClient);
    ~TorvinVoice() override;

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound, int pitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;

    void prepare (const juce::dsp::ProcessSpec& spec);

    // Fades the note out within a few milliseconds.
    void quickReleaseEnvelopes() noexcept;

    // Views of processor-owned blocks, handed over after prepare.
    void setGlobalModBlock (juce::dsp::AudioBlock<float> block) noexcept { globalModBlock = block; }
    void setMidiSourceBlock (juce::dsp::AudioBlock<float> block) noexcept { midiSourceBlock = block; }
    void setWavetableLevels (int slot, juce::dsp::AudioBlock<float> levels) noexcept;

    void setVoiceMode (int mode) noexcept { voiceMode = juce::jlimit (0, 2, mode); }
    int getVoiceMode() const noexcept { return voiceMode; }
    int getVoiceIndex() const noexcept { return voiceIndex; }
    int getOwnNote() const noexcept { return ownNote; }

    static constexpr double attackSeconds = 0.005;
    static constexpr double releaseSeconds = 0.03;
    static constexpr double quickReleaseSeconds = 0.002;

private:
    enum class Stage { idle, attack, sustain, release };

    double currentRate() const noexcept;
    void beginRelease (double seconds) noexcept;
    void endNote() noexcept;

    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    double tailOff = 0.0;
    int ownNote = -1;
    int voiceIndex;
    int voiceMode = 0;

    SynthGlobalData* globalData;
    OscData* oscData;
    FilterData* filterData;
    EnvData* envData;
    LfoData* lfoData;
    StepSeqData* stepSeqData;
    SahData* sahData;
    MathData* mathData;
    TorvinSynthesiser* synth;
    MTSClient* tuningClient;

    juce::dsp::AudioBlock<float> globalModBlock, midiSourceBlock;
    juce::dsp::AudioBlock<float> wavetableLevels[numWavetableSlots];

    Stage stage = Stage::idle;
    float level = 0.0f;
    float levelStep = 0.0f;
    float gain = 0.0f;
    double phase = 0.0;
    double phaseIncrement = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvinVoice)
};
