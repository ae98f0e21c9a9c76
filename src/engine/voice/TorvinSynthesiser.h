#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

class SynthGlobalData;
class OscData;
class FilterData;
class LfoData;
class StepSeqData;
class SahData;
class MacroData;
class VxRackFx_MainEngine;

// The instrument's note handler: hands notes to at most the usable number of
// voices (never stealing), writes the MIDI modulation sources and runs the
// effects rack over what the voices rendered.
class TorvinSynthesiser : public juce::Synthesiser
{
public:
    TorvinSynthesiser (SynthGlobalData* globalData,
                       OscData* oscData,
                       FilterData* filterData,
                       LfoData* lfoData,
                       StepSeqData* stepSeqData,
                       SahData* sahData,
                       MacroData* macroData,
                       VxRackFx_MainEngine* rackHost);
    ~TorvinSynthesiser() override;

    void prepare (const juce::dsp::ProcessSpec& spec);

    // Releases every sounding voice within a few milliseconds, empties the
    // note lists and lets the wheel and pressure values reach their targets.
    void releaseAllVoices();

    // How many voices, from the front of the voice list, notes may use.
    void setUsableVoices (int numVoices) noexcept;
    int getUsableVoices() const noexcept { return usableVoices; }

    // 0 poly, 1 mono, 2 legato.
    void setVoiceMode (int mode) noexcept { voiceMode = juce::jlimit (0, 2, mode); }
    int getVoiceMode() const noexcept { return voiceMode; }

    // Views of processor-owned blocks: scratch (11 x block size), MIDI source
    // values (1 x 7: pitch bend, mod wheel, pressure, ...) and modulation
    // channels (16 x block size).
    void setGlobalModBlock (juce::dsp::AudioBlock<float> block) noexcept { globalModBlock = block; }
    void setMidiSourceBlock (juce::dsp::AudioBlock<float> block) noexcept { midiSourceBlock = block; }
    void setDisplayModBlock (juce::dsp::AudioBlock<float> block) noexcept { displayModBlock = block; }

    void handlePitchWheel (int midiChannel, int wheelValue) override;
    void handleController (int midiChannel, int controllerNumber, int controllerValue) override;
    void handleChannelPressure (int midiChannel, int channelPressureValue) override;

    int getNumActiveVoices() const;

    static constexpr int maxVoices = 20;

protected:
    juce::SynthesiserVoice* findFreeVoice (juce::SynthesiserSound* sound, int midiChannel,
                                           int midiNoteNumber, bool stealIfNoneAvailable) const override;
    void renderVoices (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;

private:
    void writeMidiSource (int index, float value) noexcept;

    juce::SmoothedValue<float> modWheelSmoother { 0.0f };
    juce::SmoothedValue<float> pressureSmoother { 0.0f };
    juce::dsp::ProcessSpec spec { 44100.0, 512, 2 };
    float pressureValue = 0.0f;
    float modWheelValue = 0.0f;
    int usableVoices = 4;
    int voiceMode = 0;
    bool sustainDown = false;

    SynthGlobalData* globalData;
    FilterData* filterData;
    LfoData* lfoData;
    StepSeqData* stepSeqData;
    SahData* sahData;
    OscData* oscData;
    MacroData* macroData;
    VxRackFx_MainEngine* rackHost;

    juce::dsp::AudioBlock<float> globalModBlock, midiSourceBlock, displayModBlock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvinSynthesiser)
};
