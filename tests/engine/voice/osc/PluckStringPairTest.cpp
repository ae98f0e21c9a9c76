#include "engine/voice/osc/PluckStringPair.h"

#include "dsp/kernels/SimdDispatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

// The pair of strings side by side gives, bit for bit, what each string's
// chain gives one sample at a time: comb and loop delays from none to the
// longest (all of them four samples or more in one case), with rings short
// enough that their writes and reads wrap many times, over blocks of odd
// lengths.
namespace
{
struct Parts
{
    vxdsp::TptOnePole dcBlocker;
    TptBellFilter treble, body;
    VxPluckPosFilter position;
    VxPluckResonator loop;

    Parts (double loopRate, float frequency, float combDelay, float trebleDb, float bodyDb)
    {
        dcBlocker.setup (48000.0, 20.0f, vxdsp::TptOnePole::Mode::highPass);
        for (auto* bell : { &treble, &body })
        {
            bell->setSampleRate (48000.0f);
            bell->setCutoff (bell == &treble ? 2000.0f : 400.0f);
            bell->setGainDecibels (bell == &treble ? trebleDb : bodyDb);
            bell->updateCoefficients();
        }
        position.prepare ({ 48000.0, 256, 1 });
        position.setDelay (combDelay);
        loop.prepare ({ loopRate, 256, 1 });   // a ring of loopRate samples
        loop.setFrequency (frequency);
        loop.setDecayTime (2.0f);
    }

    PluckStringPair::String begin()
    {
        position.beginBlock();
        loop.beginBlock();
        return { dcBlocker, treble.state(), position.state(), loop.state(), body.state() };
    }

    void end (const PluckStringPair::String& s)
    {
        dcBlocker = s.dcBlocker;
        treble.keep (s.treble);
        position.keep (s.position);
        loop.keep (s.loop);
        body.keep (s.body);
    }
};
} // namespace

TEST (PluckStringPair, MatchesEachStringAloneBitForBit)
{
    struct Case { double loopRate; float frequency[2]; float combDelay[2]; };
    const Case cases[] = {
        { 48000.0, { 220.0f, 1760.0f }, { 21.3f, 2.75f } },
        { 64.0, { 1.0f, 20.0f }, { 0.0f, 999.0f } },        // loop delays at the end of the ring, comb at none and the longest
        { 37.0, { 12.3f, 0.5f }, { 998.5f, 500.25f } },
        { 5.0, { 2.0f, 3.0f }, { 1.0f, 0.5f } },            // loop delays of a sample or less
        { 900.0, { 30.0f, 100.0f }, { 4.0f, 17.5f } },      // every delay four samples or more
    };
    const int lengths[] = { 1, 7, 256, 3, 255, 129, 64, 200 };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "ring " << c.loopRate << ", frequencies " << c.frequency[0] << ", " << c.frequency[1]);
        Parts pairA (c.loopRate, c.frequency[0], c.combDelay[0], 4.0f, 2.0f);
        Parts pairB (c.loopRate, c.frequency[1], c.combDelay[1], 9.0f, 6.0f);
        Parts aloneA (c.loopRate, c.frequency[0], c.combDelay[0], 4.0f, 2.0f);
        Parts aloneB (c.loopRate, c.frequency[1], c.combDelay[1], 9.0f, 6.0f);

        juce::Random random (0x51a7);
        std::vector<float> a (256), b (256), expectedA (256), expectedB (256);
        for (int block = 0; block < 60; ++block)
        {
            const int n = lengths[block % 8];
            const float level = block % 20 < 2 ? 1.0f : 0.0f;   // bursts, then the strings ring
            for (int i = 0; i < n; ++i)
            {
                a[(size_t) i] = expectedA[(size_t) i] = level * (2.0f * random.nextFloat() - 1.0f);
                b[(size_t) i] = expectedB[(size_t) i] = level * (2.0f * random.nextFloat() - 1.0f);
            }

            auto sa = pairA.begin();
            auto sb = pairB.begin();
            PluckStringPair::run (sa, a.data(), sb, b.data(), n);
            pairA.end (sa);
            pairB.end (sb);

            for (auto* p : { &aloneA, &aloneB })
            {
                auto s = p->begin();
                float* x = p == &aloneA ? expectedA.data() : expectedB.data();
                for (int i = 0; i < n; ++i)
                    x[i] = s.processSample (x[i]);
                p->end (s);
            }

            ASSERT_FALSE (std::isnan (expectedA[0]) || std::isnan (expectedB[0])) << block;
            ASSERT_EQ (std::memcmp (a.data(), expectedA.data(), sizeof (float) * (size_t) n), 0) << "string a, block " << block;
            ASSERT_EQ (std::memcmp (b.data(), expectedB.data(), sizeof (float) * (size_t) n), 0) << "string b, block " << block;
        }
    }
}

// Two pairs stepped together (strings of two voices) give, bit for bit, what
// each string gives alone, with rings of different lengths in the two pairs
// so that one pair's lines wrap where the other's do not; in SSE2 registers
// and, where the processor has them, in AVX2 registers.
TEST (PluckStringPair, TwoPairsTogetherMatchEachStringAloneBitForBit)
{
    std::vector<int> widths { vxdsp::SimdDispatch::baselineWidth };
    if (vxdsp::SimdDispatch::wideLanesAvailable())
        widths.push_back (vxdsp::SimdDispatch::wideWidth);

    struct Setting { double loopRate; float frequency; float combDelay; };
    const Setting settings[][4] = {
        { { 48000.0, 220.0f, 21.3f }, { 48000.0, 1760.0f, 2.75f }, { 64.0, 1.0f, 0.0f }, { 64.0, 20.0f, 999.0f } },
        { { 37.0, 12.3f, 998.5f }, { 37.0, 0.5f, 500.25f }, { 5.0, 2.0f, 1.0f }, { 48000.0, 3.0f, 0.5f } },
        // Every delay four samples or more.
        { { 48000.0, 220.0f, 21.3f }, { 48000.0, 330.0f, 9.5f }, { 700.0, 50.0f, 40.0f }, { 700.0, 110.0f, 4.0f } },
    };
    const int lengths[] = { 1, 7, 256, 3, 255, 129, 64, 200 };

    for (const int width : widths)
    {
        for (const auto& s : settings)
        {
            SCOPED_TRACE (testing::Message() << "width " << width << ", rings " << s[0].loopRate << ", " << s[2].loopRate);
            std::vector<std::unique_ptr<Parts>> together, alone;
            for (int k = 0; k < 4; ++k)
            {
                together.push_back (std::make_unique<Parts> (s[k].loopRate, s[k].frequency, s[k].combDelay, 3.0f + (float) k, 1.0f + (float) k));
                alone.push_back (std::make_unique<Parts> (s[k].loopRate, s[k].frequency, s[k].combDelay, 3.0f + (float) k, 1.0f + (float) k));
            }

            juce::Random random (0x2b9d);
            std::vector<std::vector<float>> data (4, std::vector<float> (256)), expected (4, std::vector<float> (256));
            for (int block = 0; block < 60; ++block)
            {
                const int n = lengths[block % 8];
                const float level = block % 20 < 2 ? 1.0f : 0.0f;
                for (int k = 0; k < 4; ++k)
                    for (int i = 0; i < n; ++i)
                        data[(size_t) k][(size_t) i] = expected[(size_t) k][(size_t) i] = level * (2.0f * random.nextFloat() - 1.0f);

                PluckStringPair::String chains[4];
                for (int k = 0; k < 4; ++k)
                    chains[k] = together[(size_t) k]->begin();
                PluckStringPair::String* a[2] { &chains[0], &chains[2] };
                PluckStringPair::String* b[2] { &chains[1], &chains[3] };
                float* aData[2] { data[0].data(), data[2].data() };
                float* bData[2] { data[1].data(), data[3].data() };
                PluckStringPair::runTwoAtWidth (width, a, aData, b, bData, n);
                for (int k = 0; k < 4; ++k)
                    together[(size_t) k]->end (chains[k]);

                for (int k = 0; k < 4; ++k)
                {
                    auto chain = alone[(size_t) k]->begin();
                    float* x = expected[(size_t) k].data();
                    for (int i = 0; i < n; ++i)
                        x[i] = chain.processSample (x[i]);
                    alone[(size_t) k]->end (chain);

                    ASSERT_FALSE (std::isnan (x[0])) << block;
                    ASSERT_EQ (std::memcmp (data[(size_t) k].data(), x, sizeof (float) * (size_t) n), 0)
                        << "string " << k << ", block " << block;
                }
            }
        }
    }
}
