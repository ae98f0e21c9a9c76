/*
 * Combines two sources of a voice into one control signal per active unit. For each unit,
 * processWithSources lets fillSource expand the first source into the output channel and the
 * second into a work block, then applies the operation in place on the output. The settings are
 * atomics loaded once per block, so a change takes effect at the next block.
 */
#include "engine/voice/mod/Torvin_MathEngine.h"

#include "models/MathData.h"
#include "models/SynthGlobalData.h"

#include <cmath>

namespace
{
constexpr int opMultiply = 0, opAdd = 1, opSubtract = 2;
}

Torvin_MathEngine::Torvin_MathEngine (MathData& data, SynthGlobalData& global, int voice)
    : Torvin_ModEngineBase (0, voice), mathData (&data), globalData (&global)
{
}

void Torvin_MathEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // Written before it is read; mapped in only once the unit runs.
    scratch = scratchStorage.allocateBlock (1, (size_t) juce::jmax (1, (int) spec.maximumBlockSize), true);
}

int Torvin_MathEngine::channelForSource (int source) noexcept
{
    // Numbers 8 to 17 map to channels 0 to 9 and 18 to 21 to channels 12 to 15, so 18 reads
    // channel 12; channels 10 and 11 have no number here.
    if (source >= 8 && source <= 17)
        return source - 8;
    if (source >= 18 && source <= maxSource)
        return source - 6;
    return -1;
}

void Torvin_MathEngine::fillSource (float* dest, int source, float neutral, const juce::dsp::AudioBlock<float>& midiSources,
                                    const juce::dsp::AudioBlock<float>& modBlock, int n) const noexcept
{
    if (source >= 1 && source <= 7)
    {
        float value = 0.0f;
        // An absent MIDI value counts as 0, not as neutral, so a product with it is silent.
        if (midiSources.getNumChannels() > 0 && (size_t) (source - 1) < midiSources.getNumSamples())
            value = midiSources.getSample (0, source - 1);
        juce::FloatVectorOperations::fill (dest, std::isfinite (value) ? value : 0.0f, n);
        return;
    }

    const int channel = channelForSource (source);

    // A channel that is absent or shorter than n falls through to the neutral fill.
    if (channel >= 0 && (size_t) channel < modBlock.getNumChannels() && modBlock.getNumSamples() >= (size_t) n)
    {
        juce::FloatVectorOperations::copy (dest, modBlock.getChannelPointer ((size_t) channel), n);
        return;
    }

    juce::FloatVectorOperations::fill (dest, neutral, n);
}

void Torvin_MathEngine::processWithSources (const juce::dsp::AudioBlock<float>& output, const juce::dsp::AudioBlock<float>& midiSources,
                                            const juce::dsp::AudioBlock<float>& modBlock, float, bool, int, bool, int numSamples)
{
    const auto& work = workBlock (scratch);
    const int n = juce::jmin (numSamples, (int) output.getNumSamples(), (int) work.getNumSamples());

    if (n <= 0)
        return;

    const bool displayed = voiceIndex == globalData->lastStartedVoice.load (std::memory_order_relaxed);

    for (int j = 0; j < numUnits && (size_t) j < output.getNumChannels(); ++j)
    {
        auto& unit = mathData->mathUnits[j];

        if (! unit.active.load (std::memory_order_relaxed))
            continue;

        const int operation = unit.operation.load (std::memory_order_relaxed);
        // Neutral leaves the other operand as it is: 1 for a product, 0 for a sum. In a
        // subtraction with no first source the result is the second one negated.
        const float neutral = operation == opMultiply ? 1.0f : 0.0f;
        float* out = output.getChannelPointer ((size_t) j);
        float* second = work.getChannelPointer (0);

        fillSource (out, juce::jlimit (0, maxSource, (int) unit.source1.load (std::memory_order_relaxed)), neutral,
                    midiSources, modBlock, n);
        fillSource (second, juce::jlimit (0, maxSource, (int) unit.source2.load (std::memory_order_relaxed)), neutral,
                    midiSources, modBlock, n);

        switch (operation)
        {
            case opMultiply:
                juce::FloatVectorOperations::multiply (out, second, n);
                break;
            case opAdd:
                juce::FloatVectorOperations::add (out, second, n);
                // Two sources in -1 to 1 can sum to 2, so the sum is clipped: 0.8 + 0.5 gives 1.
                juce::FloatVectorOperations::clip (out, out, -1.0f, 1.0f, n);
                break;
            case opSubtract:
                juce::FloatVectorOperations::subtract (out, second, n);
                juce::FloatVectorOperations::clip (out, out, -1.0f, 1.0f, n);
                break;
            default:
                // Another operation number leaves the first source's values in out.
                break;
        }

        if (displayed)
            unit.displayValue.store (out[0], std::memory_order_relaxed);
    }
}
