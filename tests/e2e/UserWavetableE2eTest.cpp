// A user wavetable, as the wave loader stores it in the plug-in state, changes
// what the built VST3's vector oscillator plays, and comes back with the
// state in a fresh instance.
#include "DemoPhrase.h"
#include "E2ePlugins.h"

#include <array>
#include <cmath>

namespace
{
using torvine2e::Format;
using torvine2e::testRate;

constexpr int note = 57;   // 220 Hz
constexpr int tableSize = 2048;

using Table = std::array<double, tableSize>;

Table makeTable (bool square)
{
    Table t {};
    for (int i = 0; i < tableSize; ++i)
        t[(size_t) i] = square ? (i < tableSize / 2 ? 0.8 : -0.8)
                               : 0.8 * std::sin (juce::MathConstants<double>::twoPi * i / tableSize);
    return t;
}

// The state text of a table: its doubles, little-endian, in the framework's
// base-64 form.
juce::String tableText (const Table& t)
{
    juce::MemoryOutputStream bytes;
    for (double v : t)
        bytes.writeDouble (v);
    return bytes.getMemoryBlock().toBase64Encoding();
}

// The hosted VST3 state with the plug-in's own chunk changed by `edit`; the
// wrapper's data behind the chunk is kept.
juce::MemoryBlock editPluginState (const juce::MemoryBlock& hostState, const std::function<void (juce::XmlElement&)>& edit)
{
    auto outer = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (outer == nullptr || outer->getChildByName ("IComponent") == nullptr)
        return {};
    auto* component = outer->getChildByName ("IComponent");

    juce::MemoryBlock chunk;
    if (! chunk.fromBase64Encoding (component->getAllSubText()) || chunk.getSize() < 8)
        return {};
    auto plugin = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    if (plugin == nullptr)
        return {};
    const auto ownSize = 8 + (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (chunk.getData()) + 4);
    if (ownSize > chunk.getSize())
        return {};

    edit (*plugin);
    juce::MemoryBlock rebuilt;
    juce::AudioProcessor::copyXmlToBinary (*plugin, rebuilt);
    rebuilt.append (static_cast<const char*> (chunk.getData()) + ownSize, chunk.getSize() - ownSize);

    component->deleteAllTextElements();
    component->addTextElement (rebuilt.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*outer, result);
    return result;
}

double goertzel (const float* x, int n, double hz)
{
    const double w = juce::MathConstants<double>::twoPi * hz / testRate;
    double re = 0.0, im = 0.0;
    for (int i = 0; i < n; ++i)
    {
        re += x[i] * std::cos (w * i);
        im -= x[i] * std::sin (w * i);
    }
    return std::sqrt (re * re + im * im) / n;
}

// Third harmonic over the fundamental of a held note: about 0 for a sine,
// 1/3 for a square; -1 when the note does not sound.
double thirdHarmonicRatio (torvinhost::OfflineHost& host)
{
    juce::MidiMessageSequence midi;
    torvinhost::addChord (midi, { note }, 0.0, 0.6, 100);
    const auto audio = host.render (midi, 0.6);
    const int start = (int) (0.3 * testRate), n = (int) (0.25 * testRate);
    if (audio.getNumSamples() < start + n)
        return -1.0;
    const double f0 = 440.0 * std::pow (2.0, (note - 69) / 12.0);
    const double h1 = goertzel (audio.getReadPointer (0) + start, n, f0);
    if (h1 <= 1.0e-3)
        return -1.0;
    return goertzel (audio.getReadPointer (0) + start, n, 3.0 * f0) / juce::jmax (h1, 1.0e-12);
}

TEST (UserWavetableE2e, LoadedTablesChangeTheVectorOscillatorAndSurviveTheState)
{
    auto host = torvine2e::loadFresh (Format::vst3);
    ASSERT_NE (host, nullptr);
    ASSERT_TRUE (torvine2e::pumpUntilReady (Format::vst3));

    // Oscillator 1 alone: the top-left corner of the mixing square.
    juce::String error;
    for (auto [id, v] : { std::pair<const char*, double> { "oscmode", 4.0 }, { "vec_xy_xpos", 0.0 }, { "vec_xy_ypos", 1.0 } })
        ASSERT_TRUE (host->setParameter (id, v, error)) << id << ": " << error;

    double ratios[2] {};
    for (int square = 0; square < 2; ++square)
    {
        const auto state = editPluginState (host->getState(), [square] (juce::XmlElement& e)
                                            { e.setAttribute ("wtable1", tableText (makeTable (square == 1))); });
        ASSERT_GT (state.getSize(), 0u);
        host->setState (state);
        // The plug-in builds a state's tables on its own message thread; a
        // note plays the loaded one once it is built, and plays it the same
        // way again (a render the hand-over fell into does not).
        double previous = -2.0;
        const bool played = torvine2e::pumpUntil ([&]
        {
            ratios[square] = thirdHarmonicRatio (*host);
            const bool same = std::abs (ratios[square] - previous) < 1.0e-3;
            previous = ratios[square];
            return same && (square == 1 ? ratios[square] > 0.2 : (ratios[square] >= 0.0 && ratios[square] < 0.05));
        }, 60000);
        EXPECT_TRUE (played) << "table " << square << ": " << ratios[square];
    }
    EXPECT_GE (ratios[0], 0.0) << "sine";
    EXPECT_LT (ratios[0], 0.05) << "sine";
    EXPECT_GT (ratios[1], 0.2) << "square";
    EXPECT_LT (ratios[1], 0.45) << "square";

    auto fresh = torvine2e::loadFresh (Format::vst3);
    ASSERT_NE (fresh, nullptr);
    fresh->setState (host->getState());
    ASSERT_TRUE (torvine2e::pumpUntilReady (Format::vst3));
    EXPECT_NEAR (thirdHarmonicRatio (*fresh), ratios[1], 0.02) << "the square comes back in a fresh instance";
}
} // namespace
