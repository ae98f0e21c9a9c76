#include "engine/voice/TorvinSynthesiser.h"

#include "engine/fx/host/VxRackFx_MainEngine.h"
#include "engine/voice/TorvinVoice.h"

#include <cmath>

namespace
{
constexpr int sourcePitchBend = 0;
constexpr int sourceModWheel = 1;
constexpr int sourcePressure = 2;

// Slightly below 1/8192, so the wheel's ends stay inside -1..1.
constexpr float pitchWheelScale = 0.00012207f;
} // namespace

TorvinSynthesiser::TorvinSynthesiser (SynthGlobalData* globalDataIn,
                                      OscData* oscDataIn,
                                      FilterData* filterDataIn,
                                      LfoData* lfoDataIn,
                                      StepSeqData* stepSeqDataIn,
                                      SahData* sahDataIn,
                                      MacroData* macroDataIn,
                                      VxRackFx_MainEngine* rackHostIn)
    : globalData (globalDataIn),
      filterData (filterDataIn),
      lfoData (lfoDataIn),
      stepSeqData (stepSeqDataIn),
      sahData (sahDataIn),
      oscData (oscDataIn),
      macroData (macroDataIn),
      rackHost (rackHostIn)
{
}

TorvinSynthesiser::~TorvinSynthesiser() = default;

void TorvinSynthesiser::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;

    // The wheel and pressure ramps advance one step per event.
    const auto steps = juce::jmax (0, (int) std::floor (spec.sampleRate * 0.0001));
    modWheelSmoother.reset (steps);
    pressureSmoother.reset (steps);
}

void TorvinSynthesiser::setUsableVoices (int numVoices) noexcept
{
    usableVoices = juce::jlimit (0, maxVoices, numVoices);
}

void TorvinSynthesiser::writeMidiSource (int index, float value) noexcept
{
    if (midiSourceBlock.getNumChannels() > 0 && (size_t) index < midiSourceBlock.getNumSamples())
        midiSourceBlock.setSample (0, index, value);
}

void TorvinSynthesiser::handlePitchWheel (int, int wheelValue)
{
    writeMidiSource (sourcePitchBend, (float) (wheelValue - 8192) * pitchWheelScale);
}

void TorvinSynthesiser::handleController (int midiChannel, int controllerNumber, int controllerValue)
{
    if (controllerNumber == 1)
    {
        modWheelSmoother.setTargetValue ((float) controllerValue / 128.0f);
        modWheelValue = modWheelSmoother.getNextValue();
        writeMidiSource (sourceModWheel, modWheelValue);
    }
    else if (controllerNumber == 0x40)
    {
        sustainDown = controllerValue > 0;
        handleSustainPedal (midiChannel, controllerValue >= 64);
    }
}

void TorvinSynthesiser::handleChannelPressure (int, int channelPressureValue)
{
    pressureSmoother.setTargetValue ((float) channelPressureValue / 128.0f);
    pressureValue = pressureSmoother.getNextValue();
    writeMidiSource (sourcePressure, pressureValue);
}

juce::SynthesiserVoice* TorvinSynthesiser::findFreeVoice (juce::SynthesiserSound* sound, int, int, bool) const
{
    const juce::ScopedLock sl (lock);
    const auto limit = juce::jmin (usableVoices, voices.size());

    for (int i = 0; i < limit; ++i)
    {
        auto* voice = voices.getUnchecked (i);

        if (! voice->isVoiceActive() && voice->canPlaySound (sound))
            return voice;
    }

    return nullptr;
}

void TorvinSynthesiser::releaseAllVoices()
{
    const juce::ScopedLock sl (lock);

    for (auto* voice : voices)
    {
        auto* torvinVoice = dynamic_cast<TorvinVoice*> (voice);

        if (torvinVoice == nullptr || ! voice->isVoiceActive())
            continue;

        // A voice whose key is up but that a pedal holds keeps sounding.
        if (voice->isKeyDown() || voice->isPlayingButReleased())
            torvinVoice->quickReleaseEnvelopes();
    }

    modWheelSmoother.setCurrentAndTargetValue (modWheelSmoother.getTargetValue());
    pressureSmoother.setCurrentAndTargetValue (pressureSmoother.getTargetValue());
}

int TorvinSynthesiser::getNumActiveVoices() const
{
    const juce::ScopedLock sl (lock);
    int count = 0;

    for (auto* voice : voices)
        if (voice->isVoiceActive())
            ++count;

    return count;
}

void TorvinSynthesiser::renderVoices (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    for (auto* voice : voices)
        voice->renderNextBlock (output, startSample, numSamples);

    if (rackHost == nullptr || output.getNumChannels() < 2 || numSamples <= 0)
        return;

    juce::dsp::AudioBlock<float> block (output);
    auto span = block.getSubsetChannelBlock (0, 2).getSubBlock ((size_t) startSample, (size_t) numSamples);
    rackHost->process (juce::dsp::ProcessContextReplacing<float> (span));
}
