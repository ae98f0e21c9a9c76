#include "engine/voice/osc/PdOscEngine.h"
#include "engine/voice/osc/OscModeTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
struct PdRig : OscModeRig
{
    explicit PdRig (double rate, int block = 256) : OscModeRig (rate, block)
    {
        global.oscMode = 3;
        data.units[0].enabled = true;
        for (int i = 0; i < 2; ++i)
        {
            global.mixerLevels[i].value = 1.0f;
            global.mixerPans[i].value = 0.5f;
        }
        engine.prepare (spec);
        engine.setGainBlocks (gains, pans);
    }

    void start (float note) { engine.startNote (global, note, -1.0f, 1.0); }

    // Renders `total` samples and returns the left channel of oscillator `which`.
    std::vector<float> render (int total, int which = 0)
    {
        std::vector<float> result;
        while ((int) result.size() < total)
        {
            const int n = juce::jmin (blockSize, total - (int) result.size());
            engine.renderBlock (pair (0), pair (2), pair (8), { phase, inc, mod, sources, lfo, vibrato, {}, global, 0.0f, n });
            const float* l = which == 0 ? osc0() : osc1();
            result.insert (result.end(), l, l + n);
        }
        return result;
    }

    const float* osc0() { return this->osc.getChannelPointer (0); }
    const float* osc1() { return this->osc.getChannelPointer (2); }

    PdOscEngine engine { &data, 3, 1234 };
};

int risingCrossings (float x, float y)
{
    int count = 0;
    float previous = PdOscEngine::transfer (0.0f, x, y);
    for (int i = 1; i < 20000; ++i)
    {
        const float v = PdOscEngine::transfer ((float) i / 20000.0f, x, y);
        if (previous < 0.0f && v >= 0.0f)
            ++count;
        previous = v;
    }
    return count;
}
} // namespace

TEST (PdOsc, TransferFunctionShapes)
{
    // Break point at the centre: a plain -cos (2 pi p) within the parabolic
    // approximation's error.
    for (int i = 0; i < 100; ++i)
    {
        const float p = (float) i / 100.0f;
        EXPECT_NEAR (PdOscEngine::transfer (p, 0.5f, 0.5f), -std::cos (juce::MathConstants<float>::twoPi * p), 0.0012f) << p;
    }

    // The bent phase is continuous at the break point and reaches the cosine's
    // value of q at p = x.
    struct Case { float x, y; int crossings; };
    const Case cases[] = {
        { 0.5f, 0.5f, 1 },      // one cycle
        { 0.018f, 0.5f, 1 },    // extreme break points keep one cycle
        { 0.982f, 0.5f, 1 },
        { 0.5f, 4.995f, 9 },    // five cycles up to Y', four back down to 1
        { 0.2f, 2.0f, 3 },      // two up, one back
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (risingCrossings (c.x, c.y), c.crossings) << c.x << ", " << c.y;
        const float below = PdOscEngine::transfer (c.x - 1.0e-5f, c.x, c.y);
        const float above = PdOscEngine::transfer (c.x + 1.0e-5f, c.x, c.y);
        EXPECT_NEAR (below, above, 0.01f) << c.x << ", " << c.y;
    }
}

// The block form gives transfer()'s samples bit for bit, on whole groups of
// four and on the tail, with break points changing sample by sample, phases
// on and around the break point and a NaN phase.
TEST (PdOsc, TransferBlockMatchesTransferBitForBit)
{
    juce::Random random (77);
    for (const int n : { 1, 3, 4, 7, 64, 1027 })
    {
        std::vector<float> p ((size_t) n), x ((size_t) n), y ((size_t) n), got;
        for (int k = 0; k < n; ++k)
        {
            x[(size_t) k] = 0.018f + 0.964f * random.nextFloat();
            y[(size_t) k] = 0.001f + 4.99f * random.nextFloat();
            p[(size_t) k] = k % 5 == 0 ? x[(size_t) k] : (k % 7 == 0 ? 0.0f : random.nextFloat());
        }
        if (n > 5)
            p[5] = std::numeric_limits<float>::quiet_NaN();
        got = p;
        PdOscEngine::transferBlock (got.data(), x.data(), y.data(), n);

        for (int k = 0; k < n; ++k)
        {
            const float expected = PdOscEngine::transfer (p[(size_t) k], x[(size_t) k], y[(size_t) k]);
            if (std::isnan (expected))
                EXPECT_TRUE (std::isnan (got[(size_t) k])) << n << ": " << k;
            else
                EXPECT_EQ (std::memcmp (&expected, &got[(size_t) k], sizeof (float)), 0)
                    << n << ": " << k << " " << expected << " vs " << got[(size_t) k];
        }
    }
}

TEST (PdOsc, BreakPointMappingAndClamps)
{
    struct Case { float x, y, yrange; float expectedX, expectedY; };
    const Case cases[] = {
        { 0.5f, 0.5f, 1.0f, 0.5f, 0.5f },
        { 0.0f, 0.5f, 1.0f, 0.018f, 0.5f },          // X held inside 0.018..0.982
        { 1.0f, 0.5f, 1.0f, 0.982f, 0.5f },
        { 0.5f, 1.0f, 5.0f, 0.5f, 0.999f * 5.0f },    // Y' up to about 5
        { 0.5f, 0.0f, 0.0f, 0.5f, 0.001f },           // Y and yrange clamped from below
        { 0.5f, 0.5f, 9.0f, 0.5f, 2.5f },             // yrange at most 5
    };
    for (const auto& c : cases)
    {
        PdRig rig (44100.0);
        rig.data.units[0].pdX.value = c.x;
        rig.data.units[0].pdY.value = c.y;
        rig.data.units[0].pdYRange.value = c.yrange;
        rig.start (69.0f);
        rig.render (256);
        EXPECT_NEAR (rig.engine.getShapeXTarget (0), c.expectedX, 1.0e-5f);
        EXPECT_NEAR (rig.engine.getShapeYTarget (0), c.expectedY, 1.0e-5f);
        // The first block after a note start takes the break point at once.
        EXPECT_FLOAT_EQ (rig.engine.getShapeX (0), rig.engine.getShapeXTarget (0));
    }
}

TEST (PdOsc, LaterBreakPointChangesRamp)
{
    PdRig rig (44100.0, 16);
    rig.start (69.0f);
    rig.render (16);
    rig.data.units[0].pdX.value = 1.0f;
    rig.render (16);
    // 1.5 ms at the four-times rate: 265 high-rate steps, 64 taken.
    const float x = rig.engine.getShapeX (0);
    EXPECT_GT (x, 0.5f);
    EXPECT_LT (x, 0.982f);
    rig.render (16 * 8);
    EXPECT_EQ (rig.engine.getShapeX (0), rig.engine.getShapeXTarget (0));
    EXPECT_NEAR (rig.engine.getShapeX (0), 0.982f, 1.0e-5f);
}

TEST (PdOsc, PitchAtEverySampleRate)
{
    struct Case { double rate; float note; int factor; };
    const Case cases[] = {
        { 44100.0, 69.0f, 4 }, { 48000.0, 57.0f, 4 }, { 96000.0, 81.0f, 4 }, { 192000.0, 45.0f, 4 }, { 500000.0, 69.0f, 2 },
    };
    for (const auto& c : cases)
    {
        PdRig rig (c.rate);
        EXPECT_EQ (rig.engine.getOversamplingFactor(), c.factor);
        rig.start (c.note);
        const auto x = rig.render ((int) (0.3 * c.rate));
        const double hz = osctest::zeroCrossingFrequency (x, c.rate, (size_t) (0.05 * c.rate));
        EXPECT_NEAR (OscModeRig::cents (hz, osctest::midiHz (c.note)), 0.0, 1.0) << c.rate;
        EXPECT_TRUE (OscModeRig::allFinite (x, 1.0f));
    }
}

TEST (PdOsc, BendingTheBreakPointAddsHarmonics)
{
    auto secondHarmonicShare = [] (float y, float yrange)
    {
        PdRig rig (48000.0);
        rig.data.units[0].pdY.value = y;
        rig.data.units[0].pdYRange.value = yrange;
        rig.start (57.0f);   // 220 Hz
        const auto x = rig.render (1 << 15);
        // Correlate with the fundamental and the second harmonic.
        double c1 = 0.0, s1 = 0.0, c2 = 0.0, s2 = 0.0;
        const double w = juce::MathConstants<double>::twoPi * 220.0 / 48000.0;
        for (size_t i = 4000; i < x.size(); ++i)
        {
            c1 += x[i] * std::cos (w * (double) i);
            s1 += x[i] * std::sin (w * (double) i);
            c2 += x[i] * std::cos (2.0 * w * (double) i);
            s2 += x[i] * std::sin (2.0 * w * (double) i);
        }
        return std::hypot (c2, s2) / std::hypot (c1, s1);
    };
    EXPECT_LT (secondHarmonicShare (0.5f, 1.0f), 0.01);   // the default is a plain cosine
    EXPECT_GT (secondHarmonicShare (0.9f, 1.0f), 0.1);
}

TEST (PdOsc, SilentOscillatorIsNotComputed)
{
    PdRig rig (48000.0);
    rig.data.units[1].enabled = true;
    rig.global.mixerLevels[1].value = 0.0f;   // no gain above 1e-6
    rig.start (69.0f);
    // The voice does not clear the outputs first: the engine writes the silence.
    rig.osc.fill (std::numeric_limits<float>::quiet_NaN());
    const float phaseBefore = rig.engine.getPhase (1);
    const auto second = rig.render (1024, 1);
    for (const float v : second)
        ASSERT_EQ (v, 0.0f);
    EXPECT_EQ (rig.engine.getPhase (1), phaseBefore);

    // Switched off: silent as well, while the first oscillator plays.
    rig.global.mixerLevels[1].value = 1.0f;
    rig.data.units[1].enabled = false;
    rig.osc.fill (std::numeric_limits<float>::quiet_NaN());
    const auto first = rig.render (1024, 0);
    for (int i = 0; i < rig.blockSize; ++i)
        ASSERT_TRUE (rig.osc1()[i] == 0.0f && rig.osc.getSample (3, i) == 0.0f) << i;
    EXPECT_GT (*std::max_element (first.begin(), first.end()), 0.1f);
}

TEST (PdOsc, DisplayFollowsTheDisplayVoice)
{
    PdRig rig (48000.0);
    rig.global.lastStartedVoice = 3;
    rig.data.units[0].pdX.value = 0.25f;
    rig.data.units[0].pdYRange.value = 2.0f;
    rig.data.pdDisplayChanged = false;
    rig.start (60.0f);
    rig.render (256);
    EXPECT_TRUE (rig.data.pdDisplayChanged.load());
    EXPECT_FLOAT_EQ (rig.data.units[0].pdDisplayX.load(), 0.25f);
    EXPECT_FLOAT_EQ (rig.data.units[0].pdDisplayYRange.load(), 2.0f);

    // Another voice's engine leaves the display alone.
    rig.data.pdDisplayChanged = false;
    rig.global.lastStartedVoice = 5;
    rig.data.units[0].pdX.value = 0.75f;
    rig.render (256 * 8);
    EXPECT_FALSE (rig.data.pdDisplayChanged.load());
    EXPECT_FLOAT_EQ (rig.data.units[0].pdDisplayX.load(), 0.25f);
}

TEST (PdOsc, ExtremeSettingsStayFinite)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const float note : { 0.0f, 127.0f })
        {
            PdRig rig (rate, 64);
            for (int i = 0; i < 2; ++i)
            {
                auto& u = rig.data.units[i];
                u.enabled = true;
                u.octave = note > 64.0f ? 2.0f : -2.0f;
                u.tune.value = note > 64.0f ? 12.0f : -12.0f;
                u.pdX.value = i == 0 ? 0.0f : 1.0f;
                u.pdY.value = 1.0f;
                u.pdYRange.value = 5.0f;
                u.pdX.source1 = 8;   // LFO1 channel, driven wildly below
                u.pdX.depth1 = 1.0f;
                u.pdX.updateModulationFlags();
            }
            rig.global.transpose = note > 64.0f ? 24.0f : -24.0f;
            rig.global.vibratoRateHz = 1000.0f;
            rig.global.vibratoDepths[0].value = 1.0f;
            rig.global.vibratoDepths[1].value = 1.0f;
            rig.mod.getSingleChannelBlock (0).fill (std::numeric_limits<float>::quiet_NaN());
            rig.start (note);
            const auto x = rig.render ((int) (0.05 * rate), 0);
            const auto y = rig.render ((int) (0.05 * rate), 1);
            EXPECT_TRUE (OscModeRig::allFinite (x, 2.0f)) << rate << " " << note;
            EXPECT_TRUE (OscModeRig::allFinite (y, 2.0f)) << rate << " " << note;
        }
    }
}
