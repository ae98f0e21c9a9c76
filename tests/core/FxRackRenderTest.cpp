#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"
#include "dsp/kernels/RandomSeed.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// Renders one fixed phrase through the processor's effect rack with each rack
// type alone (and with the empty rack) and compares a hash of the float output
// with the one recorded, so that moving code around the rack cannot change a
// single sample unnoticed. The voices seed their oscillators from the clock,
// so the phrase is made here and handed to the rack as the synthesiser would.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int phraseSamples = 48000;

// Four notes of a few harmonics with a plucked envelope, panned apart, then a
// quarter second for the tails.
std::vector<float> makePhrase (int channel)
{
    struct Note { double start, length, hz, pan; };
    const Note notes[] = { { 0.00, 0.20, 220.0, 0.2 }, { 0.20, 0.15, 329.63, 0.8 },
                           { 0.40, 0.25, 277.18, 0.5 }, { 0.55, 0.20, 440.0, 0.3 } };

    std::vector<double> mix ((size_t) phraseSamples, 0.0);
    for (const auto& n : notes)
    {
        const auto first = (int) (n.start * sampleRate);
        const auto count = (int) (n.length * sampleRate);
        const double gain = channel == 0 ? 1.0 - n.pan : n.pan;
        for (int i = 0; i < count && first + i < phraseSamples; ++i)
        {
            const double t = i / sampleRate;
            const double envelope = (1.0 - std::exp (-t * 400.0)) * std::exp (-t * 9.0);
            double tone = 0.0;
            for (int h = 1; h <= 5; ++h)
                tone += std::sin (2.0 * juce::MathConstants<double>::pi * n.hz * h * t) / h;
            mix[(size_t) (first + i)] += 0.3 * gain * envelope * tone;
        }
    }

    return std::vector<float> (mix.begin(), mix.end());
}

// FNV-1a over the bytes of the samples.
std::uint64_t hashSamples (const std::vector<float>& samples)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (float s : samples)
    {
        unsigned char bytes[sizeof (float)];
        std::memcpy (bytes, &s, sizeof (float));
        for (auto b : bytes)
        {
            hash ^= b;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

FxDataModelBase* modelOfStateType (TorvinAudioProcessor& processor, const juce::String& stateType)
{
    for (auto* model : processor.fxModels)
        if (model->moduleState.getType().toString() == stateType)
            return model;
    return nullptr;
}

// Both channels of the phrase after the rack, left then right.
std::vector<float> renderThroughRack (int rackType, const juce::String& stateType)
{
    vxdsp::restartRandomSeeds();
    TorvinAudioProcessor processor;
    processor.setPlayConfigDetails (0, 2, sampleRate, blockSize);

    // One parameter of the unit moved through the processor's routing: the
    // first after the on switch, 30 % into its range.
    auto* model = modelOfStateType (processor, stateType);
    EXPECT_EQ (model != nullptr, rackType >= 10 && rackType <= 33) << "model of rack type " << rackType;
    if (model != nullptr)
    {
        const int row = processor.parameterTable.indexOf (model->parameterIds[1]);
        const auto range = processor.parameterTable.getRange (row);
        processor.setParameterValue (row, range.start + 0.3f * (range.end - range.start));
    }

    processor.prepareToPlay (sampleRate, blockSize);
    processor.fxRackOrder.setOrderText (rackType > 0 ? "FxChain:" + juce::String (rackType * 10) : juce::String());

    juce::AudioBuffer<float> buffer (2, blockSize);
    auto runBlock = [&]
    {
        juce::dsp::AudioBlock<float> block (buffer);
        processor.fxRack.process (juce::dsp::ProcessContextReplacing<float> (block));
    };

    // The rebuild fades the rack input out and in again over 2 x 100 ms.
    for (int b = 0; b < 12; ++b)
    {
        buffer.clear();
        runBlock();
    }

    const auto left = makePhrase (0), right = makePhrase (1);
    std::vector<float> out ((size_t) phraseSamples * 2);
    for (int start = 0; start < phraseSamples; start += blockSize)
    {
        const int n = juce::jmin (blockSize, phraseSamples - start);
        buffer.setSize (2, n, false, false, true);
        buffer.copyFrom (0, 0, left.data() + start, n);
        buffer.copyFrom (1, 0, right.data() + start, n);
        runBlock();
        std::memcpy (out.data() + start, buffer.getReadPointer (0), sizeof (float) * (size_t) n);
        std::memcpy (out.data() + phraseSamples + start, buffer.getReadPointer (1), sizeof (float) * (size_t) n);
    }
    return out;
}

juce::String hexOf (std::uint64_t value)
{
    return juce::String::toHexString ((juce::int64) value).paddedLeft ('0', 16);
}
} // namespace

TEST (FxRackRender, EveryRackTypeRendersTheRecordedPhrase)
{
    struct Case { int rackType; const char* stateType; const char* hash; };
    const Case cases[] = {
        { 0, "", "bd0306ca9376ccae" },
        { 10, "AudioFX_Delay", "c523b8f12412efd4" },
        { 11, "AudioFX_RevDelay", "f7ff01c7928ec98d" },
        { 12, "AudioFX_ModDelay", "114bd71b9177969e" },
        { 13, "AudioFX_GrainDelay", "fda63bff8e07a3cc" },
        { 14, "AudioFX_LofiDelay", "5e5ccc94504b3cf1" },
        { 15, "AudioFX_Svf", "2b883bef9dbc14e3" },
        { 16, "AudioFX_Formant", "0305e94f570fc3ad" },
        { 17, "AudioFX_EQ3", "bc616bfd8d665828" },
        { 18, "AudioFX_Comb", "619c7aba2b2bf690" },
        { 19, "AudioFX_Dcomb", "d83ce1ab76ce0620" },
        { 20, "AudioFX_Chorus", "73b41c67500484c2" },
        { 21, "AudioFX_Flanger", "b3633871bd284e9b" },
        { 22, "AudioFX_Phaser", "8585770e2fb9b43f" },
        { 23, "AudioFX_TrePan", "02ff9dfa20636e1b" },
        { 24, "AudioFX_Fshift", "1d4c6c50bcf3571d" },
        { 25, "AudioFX_Gshift", "e6261ff5a35a1103" },
        { 26, "AudioFX_Lofi", "03635201b2babb3b" },
        { 27, "AudioFX_Clip", "65c50872ab754542" },
        { 28, "AudioFX_OdDist", "e906d7e75b19744b" },
        { 29, "AudioFX_Comp", "80c62c498490f887" },
        { 30, "AudioFX_Gate", "9774ea592ef4b5f0" },
        { 31, "AudioFX_Envs", "1cfa78e572e556b5" },
        { 32, "AudioFX_Reverb", "a25e9b3403da0d26" },
        { 33, "AudioFX_Util", "6875ab026c792496" },
        { 34, "AudioFX_Oscilo", "bd0306ca9376ccae" },
    };

    for (const auto& c : cases)
    {
        const auto out = renderThroughRack (c.rackType, c.stateType);
        const bool finite = std::all_of (out.begin(), out.end(), [] (float s) { return std::isfinite (s); });
        EXPECT_TRUE (finite) << "rack type " << c.rackType;
        EXPECT_EQ (hexOf (hashSamples (out)), juce::String (c.hash)) << "rack type " << c.rackType;
    }
}
