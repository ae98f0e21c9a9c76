#include <cmath>
#include "DemoPhrase.h"
#include "E2ePlugins.h"

#include <limits>
#include <map>
#include <utility>
#include <vector>

using torvine2e::Format;

namespace
{

// Each format is loaded once for the suite and given its start-up time once.
class PluginFormatE2e : public ::testing::TestWithParam<Format>
{
public:
    static void SetUpTestSuite()
    {
        for (auto f : { Format::vst3, Format::vst2 })
        {
            auto host = std::make_unique<torvinhost::OfflineHost>();

            if (host->load (torvine2e::pluginFile (f), torvine2e::testRate, torvine2e::testBlock, loadErrors()[f]))
                readyHosts()[f] = std::move (host);
        }

        for (auto f : { Format::vst3, Format::vst2 })
        {
            if (readyHosts()[f] != nullptr)
            {
                EXPECT_TRUE (torvine2e::pumpUntilReady (f)) << f;
            }
        }
    }

    static void TearDownTestSuite()
    {
        readyHosts().clear();
    }

protected:
    void SetUp() override
    {
        host = readyHosts()[GetParam()].get();
        ASSERT_NE (host, nullptr) << "could not load " << torvine2e::pluginFile (GetParam()).getFullPathName()
                                  << ": " << loadErrors()[GetParam()];
    }

    static std::map<Format, std::unique_ptr<torvinhost::OfflineHost>>& readyHosts()
    {
        static std::map<Format, std::unique_ptr<torvinhost::OfflineHost>> hosts;
        return hosts;
    }

    static std::map<Format, juce::String>& loadErrors()
    {
        static std::map<Format, juce::String> errors;
        return errors;
    }

    torvinhost::OfflineHost* host = nullptr;
};

TEST_P (PluginFormatE2e, ReportsTheInstrumentsIdentity)
{
    const auto id = host->getIdentity();
    EXPECT_EQ (id.name, juce::String ("TORVIN"));
    EXPECT_EQ (id.manufacturer, juce::String ("Vastrel"));
    EXPECT_EQ (id.version, juce::String ("1.4.6"));
    EXPECT_TRUE (id.isInstrument);
    EXPECT_TRUE (id.acceptsMidi);
}

TEST_P (PluginFormatE2e, HasNoInputAndTakesOnlyAStereoOutput)
{
    auto& plugin = *host->getInstance();
    EXPECT_EQ (plugin.getBusCount (true), 0);
    EXPECT_EQ (plugin.getTotalNumInputChannels(), 0);
    EXPECT_EQ (plugin.getTotalNumOutputChannels(), 2);

    EXPECT_TRUE (host->supportsMainOutputLayout (juce::AudioChannelSet::stereo()));
    EXPECT_FALSE (host->supportsMainOutputLayout (juce::AudioChannelSet::mono()));
}

TEST_P (PluginFormatE2e, RendersFiniteOutputBelowTheClipOnceReady)
{
    // Without notes and with the built-in phrase: the output stays finite
    // and never reaches the processor's clip limit; the phrase sounds.
    const auto quiet = host->render ({}, 1.0);
    ASSERT_EQ (quiet.getNumChannels(), 2);
    ASSERT_EQ (quiet.getNumSamples(), 48000);
    EXPECT_TRUE (torvine2e::allFiniteBelow (quiet, 20.0f));

    const auto played = host->render (torvinhost::makeDemoPhrase (2.0), 2.0);
    ASSERT_EQ (played.getNumSamples(), 96000);
    EXPECT_TRUE (torvine2e::allFiniteBelow (played, 20.0f));
    EXPECT_TRUE (torvine2e::hasSignal (played));
}

TEST_P (PluginFormatE2e, StateRestoreGivesBackTheSameChunk)
{
    const auto saved = host->getState();

    // Move a parameter away from its stored value so the restore has work to do.
    juce::AudioProcessorParameter* moved = nullptr;
    float savedValue = 0.0f;

    if (host->getNumOwnParameters() > 0)
    {
        moved = host->getInstance()->getParameters().getFirst();
        savedValue = moved->getValue();
        moved->setValueNotifyingHost (savedValue < 0.5f ? 1.0f : 0.0f);

        // Once the host has played, a VST3 plug-in takes parameter changes with the next block.
        host->render ({}, 0.05);
        EXPECT_NE (host->getState(), saved) << "a changed parameter should change the state";
    }

    host->setState (saved);
    torvine2e::deliverPending();
    // The host's copy of a parameter follows the restore on a later message.
    if (moved != nullptr)
        torvine2e::pumpUntil ([&] { return std::abs (moved->getValue() - savedValue) <= 1.0e-6f; });

    EXPECT_EQ (host->getState(), saved);

    if (moved != nullptr)
    {
        EXPECT_NEAR (moved->getValue(), savedValue, 1.0e-6f);
    }
}

TEST_P (PluginFormatE2e, StateRestoresEveryParameterInAFreshInstance)
{
    auto source = torvine2e::loadFresh (GetParam());
    auto target = torvine2e::loadFresh (GetParam());
    ASSERT_NE (source, nullptr);
    ASSERT_NE (target, nullptr);
    const int count = source->getNumOwnParameters();
    ASSERT_GT (count, 0);

    // Move every seventh parameter to a value of its own.
    auto& params = source->getInstance()->getParameters();
    for (int i = 0; i < count; i += 7)
        params[i]->setValueNotifyingHost (params[i]->getValue() < 0.5f ? 0.9f : 0.1f);
    source->render ({}, 0.05);

    // A VST3 host keeps the value it sent, not the one the plug-in snapped to a
    // step; reading the source's own state back brings both sides in line.
    const auto state = source->getState();
    source->setState (state);
    target->setState (state);
    target->render ({}, 0.05);

    // Both hosts' copies of the parameters follow the restores on later messages.
    const auto& restored = target->getInstance()->getParameters();
    auto differing = [&]
    {
        int n = 0;
        for (int i = 0; i < count; ++i)
            if (std::abs (restored[i]->getValue() - params[i]->getValue()) > 1.0e-5f)
                ++n;
        return n;
    };
    torvine2e::pumpUntil ([&] { return differing() == 0; });
    EXPECT_EQ (differing(), 0);
}

TEST_P (PluginFormatE2e, StateFilesRoundTrip)
{
    const juce::TemporaryFile temp (".torvinstate");
    juce::String error;

    ASSERT_TRUE (host->saveState (temp.getFile(), error)) << error;
    juce::MemoryBlock onDisk;
    ASSERT_TRUE (temp.getFile().loadFileAsData (onDisk));
    EXPECT_EQ (onDisk, host->getState());

    ASSERT_TRUE (host->loadState (temp.getFile(), error)) << error;
    EXPECT_EQ (host->getState(), onDisk);

    EXPECT_FALSE (host->loadState (temp.getFile().getSiblingFile ("no-such-state"), error));
    EXPECT_TRUE (error.isNotEmpty());
}

TEST_P (PluginFormatE2e, StaysSilentUntilReadyWhateverMidiArrives)
{
    // A fresh instance rendered at once, without giving its timers any time.
    auto fresh = torvine2e::loadFresh (GetParam());
    ASSERT_NE (fresh, nullptr);

    juce::MidiMessageSequence notes;
    torvinhost::addChord (notes, { 48, 60, 64, 67, 72 }, 0.0, 0.4, 127);
    const auto audio = fresh->render (notes, 0.5);

    ASSERT_EQ (audio.getNumSamples(), 24000);
    EXPECT_FALSE (torvine2e::hasSignal (audio));
}

TEST_P (PluginFormatE2e, FirstChordAfterARestoreSounds)
{
    // As a host opens a project: the chunk arrives before the first prepare,
    // the plug-in gets its start-up time, and the chord starts at the first block.
    const auto chunk = host->getState();
    auto fresh = torvine2e::loadFresh (GetParam());
    ASSERT_NE (fresh, nullptr);
    fresh->setState (chunk);
    ASSERT_TRUE (torvine2e::pumpUntilReady (GetParam()));

    juce::MidiMessageSequence chord;
    torvinhost::addChord (chord, { 48, 60, 64, 67 }, 0.0, 0.4, 100);

    auto firstBlocks = [] (juce::AudioBuffer<float>& audio)
    {
        return juce::AudioBuffer<float> (audio.getArrayOfWritePointers(), audio.getNumChannels(), 0, 2 * torvine2e::testBlock);
    };

    auto audio = fresh->render (chord, 0.5);
    EXPECT_TRUE (torvine2e::hasSignal (firstBlocks (audio))) << "chord after a restore before prepare";

    // A restore into the running instance: the next chord sounds as well.
    fresh->setState (chunk);
    torvine2e::deliverPending();
    audio = fresh->render (chord, 0.5);
    EXPECT_TRUE (torvine2e::hasSignal (firstBlocks (audio))) << "chord after a restore while running";
}

// Renders `total` samples in blocks of `blockLength` after announcing
// `announced` as the longest block. The host's buffer starts out as NaN each
// block, so a sample the plug-in leaves alone shows. `events` hold positions
// from the start of the render.
juce::AudioBuffer<float> renderInBlocks (juce::AudioPluginInstance& plugin, int announced, int blockLength,
                                         const juce::MidiBuffer& events, int total)
{
    plugin.prepareToPlay (torvine2e::testRate, announced);

    juce::AudioBuffer<float> output (2, total), block (2, blockLength);
    for (int start = 0; start < total; start += blockLength)
    {
        const int n = juce::jmin (blockLength, total - start);
        block.setSize (2, n, false, false, true);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (block.getWritePointer (ch), std::numeric_limits<float>::quiet_NaN(), n);

        juce::MidiBuffer midi;
        midi.addEvents (events, start, n, -start);
        plugin.processBlock (block, midi);

        for (int ch = 0; ch < 2; ++ch)
            output.copyFrom (ch, start, block, ch, 0, n);
    }

    plugin.releaseResources();
    return output;
}

// The first and the last sample at which either channel is not exactly 0 (-1 when none is).
std::pair<int, int> soundingSpan (const juce::AudioBuffer<float>& buffer)
{
    int first = -1, last = -1;
    for (int s = 0; s < buffer.getNumSamples(); ++s)
    {
        if (buffer.getSample (0, s) != 0.0f || buffer.getSample (1, s) != 0.0f)
        {
            first = first < 0 ? s : first;
            last = s;
        }
    }
    return { first, last };
}

double rms (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    double sum = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int s = start; s < start + length; ++s)
            sum += (double) buffer.getSample (ch, s) * buffer.getSample (ch, s);
    return std::sqrt (sum / (2.0 * length));
}

TEST_P (PluginFormatE2e, BlockLongerThanAnnouncedPlaysAsInAnnouncedBlocks)
{
    // The host announces a short longest block, then sends far longer ones.
    // Every sample of them must be the plug-in's signal: the notes start and
    // end on the same samples as in blocks of the announced length, at the
    // same level (the voices' random phases and drift differ per instance,
    // so the waveforms themselves do not match).
    struct Case { int announced, sent; };
    const Case cases[] = { { 64, 8192 }, { 512, 8192 } };

    std::vector<std::unique_ptr<torvinhost::OfflineHost>> longBlocks, announcedBlocks;
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        longBlocks.push_back (torvine2e::loadFresh (GetParam()));
        announcedBlocks.push_back (torvine2e::loadFresh (GetParam()));
        ASSERT_NE (longBlocks.back(), nullptr);
        ASSERT_NE (announcedBlocks.back(), nullptr);
    }
    ASSERT_TRUE (torvine2e::pumpUntilReady (GetParam()));

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto [announced, sent] = cases[i];
        SCOPED_TRACE (testing::Message() << "announced " << announced << ", sent " << sent);

        // Silence, then a note far past the announced length of the first
        // block, another in the second; both end early in the third.
        const int total = 3 * sent, noteOn = sent / 2 + 7, noteOff = 2 * sent + 100;
        juce::MidiBuffer events;
        events.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 110), noteOn);
        events.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), sent + 3001);
        for (int key : { 60, 67 })
            events.addEvent (juce::MidiMessage::noteOff (1, key), noteOff);

        const auto expected = renderInBlocks (*announcedBlocks[i]->getInstance(), announced, announced, events, total);
        const auto audio = renderInBlocks (*longBlocks[i]->getInstance(), announced, sent, events, total);
        ASSERT_TRUE (torvine2e::allFiniteBelow (expected, 20.0f));
        const auto span = soundingSpan (expected);
        ASSERT_GE (span.first, noteOn);
        ASSERT_GT (span.second, noteOff);

        int nonFinite = 0;
        float peak = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
        {
            for (int s = 0; s < total; ++s)
            {
                const float x = audio.getSample (ch, s);
                if (std::isfinite (x))
                    peak = juce::jmax (peak, std::abs (x));
                else
                    ++nonFinite;
            }
        }
        EXPECT_EQ (nonFinite, 0);
        EXPECT_LT (peak, 20.0f);
        if (nonFinite > 0 || ! (peak < 20.0f))
            continue;

        EXPECT_EQ (soundingSpan (audio), span);

        // While the notes are held: no gap longer than in the announced
        // blocks, and their level.
        auto longestGapWhileHeld = [&] (const juce::AudioBuffer<float>& buffer)
        {
            const juce::AudioBuffer<float> held (const_cast<float* const*> (buffer.getArrayOfReadPointers()), 2,
                                                 span.first, noteOff - span.first);
            return torvine2e::longestSilence (held, 0);
        };
        EXPECT_LE (longestGapWhileHeld (audio), longestGapWhileHeld (expected) + 2);

        constexpr int window = 1024;
        int offLevel = 0, firstOffLevel = -1;
        double firstRatio = 0.0;
        for (int start = span.first; start + window <= noteOff; start += window)
        {
            const auto ratio = rms (audio, start, window) / rms (expected, start, window);
            if (! (ratio > 0.7 && ratio < 1.4) && offLevel++ == 0)
            {
                firstOffLevel = start;
                firstRatio = ratio;
            }
        }
        EXPECT_EQ (offLevel, 0) << "first at sample " << firstOffLevel << ", level ratio " << firstRatio;

        // Afterwards the instance plays normally at the suite's block size.
        juce::MidiMessageSequence note;
        torvinhost::addChord (note, { 64 }, 0.0, 0.2, 110);
        const auto after = longBlocks[i]->render (note, 0.3);
        EXPECT_TRUE (torvine2e::hasSignal (after));
        EXPECT_TRUE (torvine2e::allFiniteBelow (after, 20.0f));
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, PluginFormatE2e, ::testing::Values (Format::vst3, Format::vst2),
                          torvine2e::FormatName());

} // namespace
