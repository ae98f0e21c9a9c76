/*
 * Replaces the signal by the sum of three parallel band filters and then blends in an unfiltered
 * copy. For each piece, updateBlockParameters turns the model's atomics into target frequencies
 * and ramp targets, which processFormantBank and the gain stages after it use up. Two unfiltered
 * copies exist side by side, one for the dry/wet balance and one for mixDry. prepare must run
 * first: until then the work block is empty and process returns early.
 */
#include "engine/fx/filter/VxRackFx_FormantEngine.h"

#include "engine/fx/models/FxFormantData.h"
#include "dsp/kernels/NanGuards.h"

#include <cmath>


VxRackFx_FormantEngine::VxRackFx_FormantEngine (FxFormantData* m)
    : model (*m)
{
    smooth.setCurrentAndTargetValue (0.0f);
    outputGain.setCurrentAndTargetValue (0.0f);
    dryGain.setCurrentAndTargetValue (0.0f);
    wetGain.setCurrentAndTargetValue (1.0f);
    for (auto& r : bandGain)
        r.setCurrentAndTargetValue (0.5f);
}

VxRackFx_FormantEngine::~VxRackFx_FormantEngine() = default;

void VxRackFx_FormantEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    prepareRamps (newSpec);
    const double rate = spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate) ? spec.sampleRate : 44100.0;

    // Channels 0 and 1 hold the copy of the input, 2 and 3 the output of the band being computed.
    work = juce::dsp::AudioBlock<float> (workStorage, 4, (size_t) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize));
    work.clear();

    for (auto& b : bands)
        b.prepare (rate);

    const int steps = rampLength (smoothingTime, rate);
    for (auto* r : { &smooth, &outputGain, &dryGain, &wetGain })
        r->reset (steps);
    for (auto& r : bandGain)
        r.reset (rampLength (0.003, rate));
}

void VxRackFx_FormantEngine::reset()
{
    for (auto& b : bands)
        b.reset();
}

int VxRackFx_FormantEngine::vowelIndex (float position) noexcept
{
    // The negated test also catches NaN, which would fail a plain "less than" and reach the
    // integer cast.
    if (! (position >= 0.00000001f))
        return 0;
    // Position 0.5 gives floor (2.495) = 2; the highest, 0.999999, gives floor (4.98999) = 4.
    return juce::jmin (4, (int) std::floor (juce::jmin (position, 0.999999f) * 4.99f));
}

float VxRackFx_FormantEngine::modulated (int group) const noexcept
{
    const auto& p = model.mod[(size_t) group];
    return p.value.load (std::memory_order_relaxed) + blockModulation (p, 0);
}

void VxRackFx_FormantEngine::updateBlockParameters()
{
    using G = FxFormantData::Group;

    // The raw modulated value goes in, since vowelIndex copes with NaN and out-of-range positions
    // itself.
    const int vowel = vowelIndex (modulated (G::Vowel));
    // A restored state may carry a character the parameter cannot: keep it in the table.
    const int character = juce::jlimit (0, FormantTable::numCharacters - 1, (int) model.character.load (std::memory_order_relaxed));

    for (int b = 0; b < 3; ++b)
    {
        // Plain values, not ramps: the bands receive the new frequency as a target and glide to it
        // themselves.
        targets[(size_t) b] = table.frequency (character, vowel, b);
        bandGain[(size_t) b].setTargetValue (table.gain (vowel, b));
    }

    // Reports changes only, so a held vowel does not notify the model on every piece.
    if (vowel != model.currentVowel.load (std::memory_order_relaxed))
        model.reportVowel (vowel);

    smooth.setTargetValue (juce::jlimit (0.00001f, 0.999999f, vxdsp::finiteOr (modulated (G::Smooth), 0.5f)));

    const float gain = juce::jlimit (-0.999999f, 0.999999f, vxdsp::finiteOr (modulated (G::Gain), 0.0f));
    outputGain.setTargetValue (std::pow (10.0f, gain * 12.0f / 20.0f));

    const float w = juce::jlimit (0.00000001f, 0.999999f, vxdsp::finiteOr (modulated (G::DryWet), 1.0f));
    wetGain.setTargetValue (w);
    // The two targets add up to 1, for example 0.75 wet and 0.25 dry.
    dryGain.setTargetValue (1.0f - w);
}

void VxRackFx_FormantEngine::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();

    if (! beginBlock (model))
        return;

    // Each piece uses all three buffers, so the shortest one sets its length.
    const int capacity = (int) juce::jmin (scratch0.getNumSamples(), scratch1.getNumSamples(), work.getNumSamples());
    if (capacity <= 0 || block.getNumChannels() == 0)
        return;

    const int numChannels = juce::jmin (2, (int) block.getNumChannels());

    for (int start = 0; start < (int) block.getNumSamples(); start += capacity)
    {
        const int n = juce::jmin (capacity, (int) block.getNumSamples() - start);
        auto part = block.getSubBlock ((size_t) start, (size_t) n).getSubsetChannelBlock (0, (size_t) numChannels);
        auto dry = scratch1.getSubBlock (0, (size_t) n).getSubsetChannelBlock (0, (size_t) numChannels);
        auto dryCopy = scratch0.getSubBlock (0, (size_t) n).getSubsetChannelBlock (0, (size_t) numChannels);

        captureDry (part, dry);
        updateBlockParameters();
        // Has to precede the scaling and the bank, both of which change part in place.
        dryCopy.copyFrom (part);

        // The bank works at a quarter of the level; the factor 4 after it makes up for this.
        part.multiplyBy (0.25f);
        processFormantBank (part, numChannels, n);
        part.multiplyBy (4.0f);
        part.multiplyBy (outputGain);

        dryCopy.multiplyBy (dryGain);
        part.multiplyBy (wetGain);
        part.add (dryCopy);

        mixDry (part, dry);
    }
}

void VxRackFx_FormantEngine::processFormantBank (const juce::dsp::AudioBlock<float>& block, int numChannels, int numSamples) noexcept
{
    auto input = work.getSubsetChannelBlock (0, (size_t) numChannels).getSubBlock (0, (size_t) numSamples);
    auto output = work.getSubsetChannelBlock (2, (size_t) numChannels).getSubBlock (0, (size_t) numSamples);
    input.copyFrom (block);

    // The bands learn their glide time only here, so needsRefresh pushes it through even when the
    // ramp has settled.
    if (smooth.isSmoothing() || needsRefresh)
    {
        const float x = smooth.getNextValue();
        for (auto& b : bands)
            b.setGlideTime (x);
        needsRefresh = false;
    }

    // With one channel, numChannels - 1 is 0 and both pointers name the same channel, so neither
    // is ever null.
    const float* in[2] { input.getChannelPointer (0), input.getChannelPointer ((size_t) (numChannels - 1)) };
    float* out[2] { output.getChannelPointer (0), output.getChannelPointer ((size_t) (numChannels - 1)) };

    // Each band reads the saved input, because block already holds the running sum after the first
    // band. That band copies instead of adding, which removes the unfiltered signal.
    for (int b = 0; b < 3; ++b)
    {
        bands[(size_t) b].process (in, out, numChannels, numSamples, targets[(size_t) b], 0.1f);
        output.multiplyBy (bandGain[(size_t) b]);

        if (b == 0)
            block.copyFrom (output);
        else
            block.add (output);
    }
}
