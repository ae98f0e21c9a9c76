/*
 * Follows samples into an oscilloscope's store: pushing puts them in a fifo, draining folds each
 * group of four into one minimum-maximum pixel in a ring, and the display side reads pixels, a
 * trigger position and a flatness flag from that ring. Pixels change only on a drain, so tests
 * push, drain and then look. The cases cover a full fifo, extra channels, wrap-around and resets.
 * The last test compares a shortened store of a long constant run with one that kept every sample,
 * and both must show the same picture.
 */
#include <gtest/gtest.h>

#include "engine/fx/scope/ScopeData.h"
#include "engine/fx/scope/VxRackFx_OscilloEngine.h"

#include <cmath>
#include <vector>

namespace
{
// Takes the vector by value because the block needs writable pointers. The block only points into
// it, so the samples are gone once this returns.
void push (ScopeData& scope, std::vector<float> samples)
{
    float* channels[] = { samples.data() };
    scope.pushSamples (juce::dsp::AudioBlock<float> (channels, 1, samples.size()));
}

TEST (ScopeDataTest, FoldsPushedSamplesIntoPixels)
{
    ScopeData scope;
    ASSERT_EQ (scope.getNumChannels(), 1);
    EXPECT_FALSE (scope.takeArrival());

    // 400 samples: 100 pixels of 4, each holding -0.25 and 0.5.
    std::vector<float> samples;
    for (int i = 0; i < 400; ++i)
        samples.push_back (i % 4 == 0 ? -0.25f : (i % 4 == 2 ? 0.5f : 0.0f));
    push (scope, samples);
    EXPECT_TRUE (scope.takeArrival());
    EXPECT_FALSE (scope.takeArrival()) << "once per arrival";

    const auto version = scope.getPixelVersion();
    scope.drainFifos();
    EXPECT_NE (scope.getPixelVersion(), version);

    EXPECT_EQ (scope.getWritePosition (0), 100);
    EXPECT_EQ (scope.getNumWaitingSamples (0), 0);
    EXPECT_EQ (scope.getPixel (0, 0), juce::Range<float> (-0.25f, 0.5f));
    EXPECT_EQ (scope.getPixel (0, 99), juce::Range<float> (-0.25f, 0.5f));
    // The position after the last written pixel still holds the empty range, so exactly 100 pixels
    // were folded.
    EXPECT_EQ (scope.getPixel (0, 100), juce::Range<float> (0.0f, 0.0f));

    // Three samples complete no pixel: the pixels did not change.
    const auto folded = scope.getPixelVersion();
    push (scope, { 0.1f, 0.1f, 0.1f });
    scope.drainFifos();
    EXPECT_EQ (scope.getPixelVersion(), folded);

    scope.resetChannelBuffers();
    EXPECT_EQ (scope.getNumChannels(), 1);
    EXPECT_EQ (scope.getWritePosition (0), 0);
    EXPECT_EQ (scope.getPixel (0, 0), juce::Range<float> (0.0f, 0.0f));
}

TEST (ScopeDataTest, FullFifoKeepsTheOldestSamples)
{
    ScopeData scope; // nothing drains

    push (scope, std::vector<float> (30000, 0.1f));
    EXPECT_EQ (scope.getNumWaitingSamples (0), 30000);

    push (scope, std::vector<float> (5000, 0.2f));
    // 30000 + 5000 is more than fits. One slot stays unused, as usual in a ring fifo, so that full
    // and empty can be told apart; the next push finds no room and leaves the count as it is.
    EXPECT_EQ (scope.getNumWaitingSamples (0), ScopeChannel::fifoCapacity - 1);

    push (scope, std::vector<float> (10, 0.3f));
    EXPECT_EQ (scope.getNumWaitingSamples (0), ScopeChannel::fifoCapacity - 1);
}

TEST (ScopeDataTest, ExtraChannelsOfABlockAreIgnored)
{
    ScopeData scope;

    std::vector<float> left (16, 0.1f), right (32, 0.2f);
    float* channels[] = { left.data(), right.data() };
    scope.pushSamples (juce::dsp::AudioBlock<float> (channels, 2, 16));

    EXPECT_EQ (scope.getNumWaitingSamples (0), 16);
    // Asking for a channel that does not exist gives 0 here, while the block's second channel
    // leaves no samples behind.
    EXPECT_EQ (scope.getNumWaitingSamples (1), 0);
}

std::vector<float> sine (int numSamples, float period, float phase = 0.0f)
{
    std::vector<float> samples;
    // The period is in samples and the phase in cycles, so a period of 160 spans 40 pixels of four
    // samples.
    for (int i = 0; i < numSamples; ++i)
        samples.push_back (0.8f * std::sin (juce::MathConstants<float>::twoPi * ((float) i / period + phase)));
    return samples;
}

TEST (ScopeDataTest, TriggerFindsARisingCrossingOrFallsBackToOneWidthBack)
{
    const int width = 300;

    {
        // A sine of 40 pixels per cycle: the trigger pixel rises through 0.
        ScopeData scope;
        push (scope, sine (4 * 2000, 160.0f, 0.37f));
        scope.drainFifos();
        const int r = scope.findTriggerPoint (width, 0.0f);
        const int start = scope.getWritePosition (0) - width;
        EXPECT_LE (scope.getPixel (0, r - 1).getStart(), 0.0f);
        EXPECT_GT (scope.getPixel (0, r).getEnd(), 0.0f);
        EXPECT_LE (r, start);
        // The 8000 samples make 2000 pixels, so the search starts at 1700. One rising crossing
        // comes every 40 pixels, so the nearest one must lie above 1659.
        EXPECT_GT (r, start - 41) << "the nearest crossing at or before one width back";
    }

    for (const float level : { 0.0f, 0.5f, -0.5f })
    {
        // Never crossing: the search ends one image width before the newest pixel.
        ScopeData scope;
        push (scope, std::vector<float> (4 * 1000, level));
        scope.drainFifos();
        // Adding the ring size before the modulo keeps the position from going negative; here it
        // is 1000 - 300 = 700.
        const int start = (scope.getWritePosition (0) - width + 4096) % 4096;
        if (level > 0.0f)
        {
            // Pixels never written are 0 and pixels written are 0.5: a crossing at the ring's seam.
            EXPECT_EQ (scope.findTriggerPoint (width, 0.0f), 0) << level;
        }
        else
        {
            // A crossing needs a pixel strictly above the trigger level. At 0 and -0.5 neither the
            // written pixels nor the empty ones get above 0, so the search falls back.
            EXPECT_EQ (scope.findTriggerPoint (width, 0.0f), start) << level;
        }
    }
}

TEST (ScopeDataTest, FlatOnlyWhenTheWholeRingHoldsOneValue)
{
    const int ring = ScopeChannel::ringSize;
    struct Case
    {
        const char* name;
        std::vector<float> samples;
        bool flat;
    };
    // Four samples per pixel make exactly one ring of pixels. The loud sample at 100 lands in the
    // 26th of them and is not yet overwritten.
    std::vector<float> tail (4 * ring, 0.0f);
    tail[100] = 0.5f; // one loud sample early in the last ring's worth
    std::vector<float> quiet (4 * ring);
    // Alternates by half the tolerance around 0, so each pixel spans exactly one flatTolerance,
    // which still has to count as flat.
    for (size_t i = 0; i < quiet.size(); ++i)
        quiet[i] = (i % 2 == 0 ? 1.0f : -1.0f) * 0.5f * ScopeData::flatTolerance;
    std::vector<float> nan (4 * ring, 0.0f);
    nan[4 * ring - 3] = std::nanf ("");

    const Case cases[] = {
        { "fresh", {}, true },
        { "silence", std::vector<float> (4 * ring, 0.0f), true },
        { "a constant", std::vector<float> (4 * ring, 0.3f), true },
        { "noise below the tolerance", quiet, true },
        { "less than a ring of silence after a sound", tail, false },
        { "a sine", sine (4 * ring, 160.0f), false },
        { "a NaN, which folds into no pixel", nan, true },
    };

    for (const auto& c : cases)
    {
        ScopeData scope;
        if (! c.samples.empty())
        {
            // Fills the ring with 0.9 so that the following samples must replace every pixel; a
            // single one left over would make a flat case fail.
            push (scope, std::vector<float> (4 * ring, 0.9f)); // a different value first
            scope.drainFifos();
            push (scope, c.samples);
            scope.drainFifos();
        }
        EXPECT_EQ (scope.isFlat(), c.flat) << c.name;
    }
}

TEST (ScopeDataTest, OscilloEngineCopiesTheFirstChannelOnly)
{
    ScopeData scope;
    VxRackFx_OscilloEngine engine (&scope);
    engine.prepare ({ 48000.0, 64, 2 });

    juce::AudioBuffer<float> buffer (2, 64);
    for (int i = 0; i < 64; ++i)
    {
        buffer.setSample (0, i, 0.5f);
        buffer.setSample (1, i, -0.5f);
    }
    juce::dsp::AudioBlock<float> block (buffer);
    engine.process (juce::dsp::ProcessContextReplacing<float> (block));

    EXPECT_EQ (buffer.getSample (0, 10), 0.5f) << "the signal passes unchanged";
    EXPECT_EQ (buffer.getSample (1, 10), -0.5f);
    EXPECT_EQ (scope.getNumWaitingSamples (0), 64);
    scope.drainFifos();
    // Had the second channel been folded in, its -0.5 would have pulled the minimum of this pixel
    // down.
    EXPECT_EQ (scope.getPixel (0, 0), juce::Range<float> (0.5f, 0.5f));
}
// A long run of one value is taken without storing what cannot change a
// pixel any more; the pixels after it are those of storing all of it.
TEST (ScopeDataTest, ALongRunOfOneValueStoresOnlyWhatShows)
{
    // One pixel more than the ring, since the run can begin in the middle of a pixel and that
    // mixed pixel must be pushed out too.
    const int ringFull = 4 * (ScopeChannel::ringSize + 1);
    // 1001 samples are 250 pixels and one sample over, so the run starts inside a pixel.
    const std::vector<float> before = sine (1001, 150.0f), after = sine (2002, 90.0f, 0.3f);
    const auto ringFromNewest = [] (const ScopeData& scope)
    {
        std::vector<juce::Range<float>> pixels;
        const int newest = scope.getWritePosition (0);
        // The write position is the next slot to fill, so i = 1 reads the newest pixel. Counting
        // back from there allows a comparison even when the two rings stand at different
        // positions, as they do when fewer samples were stored.
        for (int i = 1; i <= ScopeChannel::ringSize; ++i)
            pixels.push_back (scope.getPixel (0, (newest - i + ScopeChannel::ringSize) % ScopeChannel::ringSize));
        return pixels;
    };

    for (const float value : { 0.0f, 0.25f })
    {
        // Extras of 1 to 4 end the run at each of the four places within a pixel, and 517 repeats
        // the first of them with a longer run.
        for (const int extra : { 1, 2, 3, 4, 517 })
        {
            // All of the run in one block, drained as it goes: stored whole.
            ScopeData whole;
            push (whole, before);
            whole.drainFifos();
            push (whole, std::vector<float> ((size_t) (ringFull + extra), value));
            whole.drainFifos();
            push (whole, after);
            whole.drainFifos();

            // The same value in blocks of 64 with a far longer run: once the
            // ring is full of it, more of it arrives as nothing.
            ScopeData run;
            push (run, before);
            run.drainFifos();
            // The added 6400 samples are a multiple of four, so this run ends at the same place
            // within a pixel as the one stored whole.
            const int length = ringFull + extra + 64 * 100;
            int arrivals = 0;
            for (int i = 0; i < length; i += 64)
            {
                push (run, std::vector<float> ((size_t) juce::jmin (64, length - i), value));
                arrivals += run.takeArrival() ? 1 : 0;
                run.drainFifos();
            }
            // The number of blocks needed to cover ringFull, rounded up. With a ring of 4096
            // pixels that is 16388 samples, so 257 blocks of 64 arrive and the rest are reported
            // as nothing.
            EXPECT_EQ (arrivals, (ringFull + 63) / 64) << value << " " << extra;
            EXPECT_EQ (run.getNumWaitingSamples (0), 0);
            EXPECT_TRUE (run.isFlat());

            push (run, after);
            EXPECT_TRUE (run.takeArrival());
            run.drainFifos();
            EXPECT_EQ (ringFromNewest (run), ringFromNewest (whole)) << value << " " << extra;
        }
    }

    // A cleared ring takes the value again.
    ScopeData scope;
    // The division rounds down, so two more blocks make sure that the ring is full of the value
    // before it is cleared.
    for (int i = 0; i < ringFull / 256 + 2; ++i)
        push (scope, std::vector<float> (256, 0.5f));
    scope.drainFifos();
    scope.resetChannelBuffers();
    push (scope, std::vector<float> (256, 0.5f));
    // If the knowledge that the ring is full of 0.5 outlived the reset, these samples would be
    // dropped and the cleared display would stay empty.
    EXPECT_EQ (scope.getNumWaitingSamples (0), 256);
}
} // namespace
