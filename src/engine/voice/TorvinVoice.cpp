#include "engine/voice/TorvinVoice.h"

#include <cmath>

namespace
{
constexpr float noteGain = 0.25f;
}

TorvinVoice::TorvinVoice (int voiceIndexIn,
                          TorvinSynthesiser* synthIn,
                          SynthGlobalData* globalDataIn,
                          OscData* oscDataIn,
                          FilterData* filterDataIn,
                          EnvData* envDataIn,
                          LfoData* lfoDataIn,
                          StepSeqData* stepSeqDataIn,
                          SahData* sahDataIn,
                          MathData* mathDataIn,
                          MTSClient* tuningClientIn)
    : voiceIndex (voiceIndexIn),
      globalData (globalDataIn),
      oscData (oscDataIn),
      filterData (filterDataIn),
      envData (envDataIn),
      lfoData (lfoDataIn),
      stepSeqData (stepSeqDataIn),
      sahData (sahDataIn),
      mathData (mathDataIn),
      synth (synthIn),
      tuningClient (tuningClientIn)
{
}

TorvinVoice::~TorvinVoice() = default;

void TorvinVoice::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
}

void TorvinVoice::setWavetableLevels (int slot, juce::dsp::AudioBlock<float> levels) noexcept
{
    if (juce::isPositiveAndBelow (slot, numWavetableSlots))
        wavetableLevels[slot] = levels;
}

bool TorvinVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return sound != nullptr;
}

double TorvinVoice::currentRate() const noexcept
{
    const auto rate = getSampleRate();
    return rate > 0.0 ? rate : (spec.sampleRate > 0.0 ? spec.sampleRate : 44100.0);
}

void TorvinVoice::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int)
{
    const auto rate = currentRate();
    const auto note = juce::jlimit (0, 127, midiNoteNumber);
    const auto frequency = 440.0 * std::pow (2.0, (note - 69) / 12.0);

    ownNote = note;
    tailOff = 0.0;
    phase = 0.0;
    phaseIncrement = juce::MathConstants<double>::twoPi * frequency / rate;

    // A sine above Nyquist would fold back; such a note stays silent.
    const auto safeVelocity = std::isfinite (velocity) ? juce::jlimit (0.0f, 1.0f, velocity) : 0.0f;
    gain = frequency < rate * 0.5 ? noteGain * safeVelocity : 0.0f;

    level = 0.0f;
    levelStep = (float) (1.0 / juce::jmax (1.0, attackSeconds * rate));
    stage = Stage::attack;
}

void TorvinVoice::beginRelease (double seconds) noexcept
{
    if (stage == Stage::idle)
        return;

    const auto steps = juce::jmax (1.0, seconds * currentRate());
    const auto step = (float) (level / steps);

    // A running release only ever gets faster.
    if (stage != Stage::release || step > levelStep)
        levelStep = juce::jmax (step, 1.0e-7f);

    stage = Stage::release;
    tailOff = 1.0;
}

void TorvinVoice::stopNote (float, bool allowTailOff)
{
    if (allowTailOff)
    {
        beginRelease (releaseSeconds);
        return;
    }

    endNote();
}

void TorvinVoice::quickReleaseEnvelopes() noexcept
{
    beginRelease (quickReleaseSeconds);
}

void TorvinVoice::endNote() noexcept
{
    stage = Stage::idle;
    level = 0.0f;
    tailOff = 0.0;
    ownNote = -1;
    clearCurrentNote();
}

void TorvinVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    if (stage == Stage::idle || ! isVoiceActive())
        return;

    const auto numChannels = juce::jmin (2, output.getNumChannels());
    const auto end = juce::jmin (startSample + numSamples, output.getNumSamples());
    float* channels[2] = { nullptr, nullptr };

    for (int ch = 0; ch < numChannels; ++ch)
        channels[ch] = output.getWritePointer (ch);

    for (int i = juce::jmax (0, startSample); i < end; ++i)
    {
        switch (stage)
        {
            case Stage::attack:
                level += levelStep;
                if (level >= 1.0f)
                {
                    level = 1.0f;
                    stage = Stage::sustain;
                }
                break;

            case Stage::release:
                level -= levelStep;
                break;

            case Stage::sustain:
            case Stage::idle:
                break;
        }

        if (stage == Stage::release && level <= 0.0f)
        {
            endNote();
            return;
        }

        const auto sample = (float) std::sin (phase) * level * gain;
        phase += phaseIncrement;

        if (phase >= juce::MathConstants<double>::twoPi)
            phase -= juce::MathConstants<double>::twoPi;

        for (int ch = 0; ch < numChannels; ++ch)
            channels[ch][i] += sample;
    }
}
