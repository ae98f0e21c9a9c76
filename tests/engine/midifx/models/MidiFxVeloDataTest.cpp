/*
 * Checks a 1024-point velocity curve model that is loaded from base 64 text or a float array and
 * handed to an engine through takeCurve. The helpers build text from known floats, so a test can
 * compare what comes out with what went in. Loading a usable curve raises curveChanged and a
 * successful takeCurve lowers it, so a test that looks for a new change has to take the old one
 * first. The handover runs under the model's lock, which one test holds from a second thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "engine/midifx/models/MidiFxVeloData.h"

namespace
{
    using Curve = MidiFxVeloData::Curve;

    // Curve text as the framework writes it: little-endian float32 values in base 64.
    juce::String encode (const std::vector<float>& values)
    {
        // Shifting out the bytes gives the same text on a host of either byte order: 0.5f has the
        // bits 0x3F000000 and is appended as 00 00 00 3F.
        juce::MemoryBlock block;
        for (float v : values)
        {
            uint32_t bits;
            std::memcpy (&bits, &v, 4);
            const uint8_t b[4] = { (uint8_t) bits, (uint8_t) (bits >> 8), (uint8_t) (bits >> 16), (uint8_t) (bits >> 24) };
            block.append (b, 4);
        }
        // JUCE writes the byte count and a dot before the characters, so 1024 floats give a text
        // that starts with "4096.".
        return block.toBase64Encoding();
    }

    // Divides by curveSize - 1 whatever n is, so a short ramp is the start of the full one: ramp
    // (10, 0.5f) ends at 0.5 * 9 / 1023, about 0.0044.
    std::vector<float> ramp (int n, float scale = 1.0f)
    {
        std::vector<float> v ((size_t) n);
        for (int i = 0; i < n; ++i)
            v[(size_t) i] = scale * (float) i / (float) (MidiFxVeloData::curveSize - 1);
        return v;
    }

    float straight (int i) { return (float) i / (float) (MidiFxVeloData::curveSize - 1); }
}

TEST (MidiFxVeloData, StartsWithZeroCurveAndNothingPending)
{
    MidiFxVeloData m;
    EXPECT_FALSE (m.curveChanged.load());
    EXPECT_EQ (m.curvePointCount, 1024);
    const auto c = m.getStateCurve();
    for (float v : c)
        EXPECT_EQ (v, 0.0f);

    Curve dest {};
    EXPECT_FALSE (m.takeCurve (dest));
}

TEST (MidiFxVeloData, RoundTripThroughCurveText)
{
    MidiFxVeloData a;
    std::vector<float> values ((size_t) MidiFxVeloData::curveSize);
    // The sine stays within 0..1, so cleaning leaves it alone and the comparisons below can be
    // exact.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = 0.5f + 0.5f * std::sin ((float) i * 0.01f);

    a.setCurveFromText (encode (values));
    EXPECT_TRUE (a.curveChanged.load());

    const auto text = a.getCurveText();
    EXPECT_TRUE (text.startsWith ("4096."));
    EXPECT_EQ (text, encode (values));   // same text as the framework's own encoding

    MidiFxVeloData b;
    b.setCurveFromText (text);
    const auto curve = b.getStateCurve();
    for (size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ (curve[i], values[i]) << i;

    // The engine receives the same curve, once.
    Curve dest {};
    EXPECT_TRUE (b.takeCurve (dest));
    EXPECT_EQ (dest, curve);
    EXPECT_FALSE (b.curveChanged.load());
    EXPECT_FALSE (b.takeCurve (dest));
}

TEST (MidiFxVeloData, CleansDecodedValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    auto values = ramp (MidiFxVeloData::curveSize);
    values[0] = nan;
    values[1] = -inf;
    values[2] = inf;
    values[3] = -0.25f;
    values[4] = 1.75f;
    values[5] = 0.5f;

    MidiFxVeloData m;
    m.setCurveFromText (encode (values));
    const auto c = m.getStateCurve();
    EXPECT_EQ (c[0], 0.0f);
    EXPECT_EQ (c[1], 0.0f);
    // Plus infinity becomes 0 while 1.75 becomes 1: non-finite values are replaced, not limited to
    // the nearer end.
    EXPECT_EQ (c[2], 0.0f);
    EXPECT_EQ (c[3], 0.0f);
    EXPECT_EQ (c[4], 1.0f);
    EXPECT_EQ (c[5], 0.5f);
    EXPECT_EQ (c[1023], 1.0f);
}

TEST (MidiFxVeloData, DecodesOnlyWhatTheTextHolds)
{
    struct Case
    {
        const char* name;
        juce::String text;
        int expectedValues;
    };

    // Half scale keeps the decoded values apart from the straight line that setCurveFromText uses
    // as filler.
    const auto full = encode (ramp (MidiFxVeloData::curveSize, 0.5f));
    // The split has to be at the first dot, because JUCE's base 64 alphabet also contains the dot
    // as a digit.
    const auto body = full.fromFirstOccurrenceOf (".", false, false);

    // A character carries 6 bits and only whole floats count. 40 characters hold 240 bits, which
    // is 30 bytes or 7 floats; a count of 7 bytes leaves 1 float; the last case has 11 usable
    // characters, 66 bits, enough for the 8 bytes of 2 floats.
    const Case cases[] = {
        { "full", full, 1024 },
        { "short block", encode (ramp (10, 0.5f)), 10 },
        { "count claims more than the characters carry", "4096." + body.substring (0, 40), 40 * 6 / 8 / 4 },
        { "count claims less than the characters carry", "16." + body, 4 },
        { "count far beyond the curve", "99999999999999999999." + body, 1024 },
        { "count not a multiple of four", "7." + body, 1 },
        { "no dot", body, 0 },
        { "empty body", "4096.", 0 },
        { "count with junk", "40x96." + body, 0 },
        { "negative count", "-4096." + body, 0 },
        { "characters outside the alphabet are skipped", "8." + body.substring (0, 5) + "!!##" + body.substring (5, 11), 2 },
    };

    for (const auto& c : cases)
    {
        Curve dest;
        // No ramp value is negative, so a slot that still reads -7 was not written by the decoder.
        dest.fill (-7.0f);
        const int n = MidiFxVeloData::decodeCurveText (c.text, dest);
        EXPECT_EQ (n, c.expectedValues) << c.name;

        for (int i = 0; i < MidiFxVeloData::curveSize; ++i)
        {
            if (i < n)
                ASSERT_FLOAT_EQ (dest[(size_t) i], 0.5f * straight (i)) << c.name << " at " << i;
            else
                ASSERT_EQ (dest[(size_t) i], -7.0f) << c.name << " wrote past its values at " << i;
        }
    }
}

TEST (MidiFxVeloData, TruncatedTextFillsTheRestWithAStraightLine)
{
    MidiFxVeloData m;
    m.setCurveFromText (encode (std::vector<float> (100, 0.25f)));
    EXPECT_TRUE (m.curveChanged.load());

    const auto c = m.getStateCurve();
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (c[(size_t) i], 0.25f);
    // The filler does not hold the last decoded value: slot 100 reads 100 / 1023, about 0.098,
    // right after a 0.25.
    for (int i = 100; i < MidiFxVeloData::curveSize; ++i)
        ASSERT_FLOAT_EQ (c[(size_t) i], straight (i));
}

TEST (MidiFxVeloData, UnusableTextChangesNothing)
{
    MidiFxVeloData m;
    m.setCurveFromText (encode (ramp (MidiFxVeloData::curveSize)));
    Curve dest {};
    // Taking the first curve lowers curveChanged; otherwise the checks in the loop would see the
    // flag left by this load.
    ASSERT_TRUE (m.takeCurve (dest));
    const auto before = m.getStateCurve();

    // "2.AB" has a valid count, but two characters carry only 12 bits, less than one float, so it
    // is refused like the others.
    for (auto* text : { "", "garbage", "4096.", "2.AB", ".", "abc.def" })
    {
        m.setCurveFromText (text);
        EXPECT_FALSE (m.curveChanged.load()) << text;
        EXPECT_EQ (m.getStateCurve(), before) << text;
    }
}

TEST (MidiFxVeloData, PanelHandOverIsCleanedAndBounded)
{
    MidiFxVeloData m;
    std::vector<float> values (2000, 0.75f);   // more than the curve holds
    values[0] = std::numeric_limits<float>::quiet_NaN();
    values[1] = 3.0f;
    m.setCurve (values.data(), (int) values.size());

    EXPECT_TRUE (m.curveChanged.load());
    const auto c = m.getStateCurve();
    EXPECT_EQ (c[0], 0.0f);
    EXPECT_EQ (c[1], 1.0f);
    EXPECT_EQ (c[1023], 0.75f);

    // A null pointer counts as no values even with a length of 50, so slot 512 goes from 0.75 to
    // the straight line's 512 / 1023.
    m.setCurve (nullptr, 50);
    EXPECT_FLOAT_EQ (m.getStateCurve()[512], straight (512));
}

TEST (MidiFxVeloData, CurveTextWritesNonFiniteAsZero)
{
    // The state copy is cleaned on the way in, so check the writer on the
    // decoder's own path: a text full of NaN comes back as zeros.
    std::vector<float> values ((size_t) MidiFxVeloData::curveSize, std::numeric_limits<float>::quiet_NaN());
    MidiFxVeloData m;
    m.setCurveFromText (encode (values));
    // Comparing text compares bits, so the zeros must be positive ones; -0.0f would encode
    // differently.
    EXPECT_EQ (m.getCurveText(), encode (std::vector<float> ((size_t) MidiFxVeloData::curveSize, 0.0f)));
}

TEST (MidiFxVeloData, EngineDoesNotWaitWhileTheEditorHoldsTheLock)
{
    MidiFxVeloData m;
    m.setCurveFromText (encode (ramp (MidiFxVeloData::curveSize)));

    std::atomic<bool> locked { false }, release { false };
    // The lock is held on another thread because a JUCE CriticalSection is re-entrant and would
    // let its own thread in again.
    std::thread holder ([&] {
        const juce::ScopedLock sl (m.lock);
        locked = true;
        while (! release)
            std::this_thread::yield();
    });

    // Without this wait takeCurve could run before the holder owns the lock and succeed.
    while (! locked)
        std::this_thread::yield();

    Curve dest {};
    // The holder lets go only after release is set below, so a takeCurve that waited for the lock
    // would hang here. The flag stays raised for a later try.
    EXPECT_FALSE (m.takeCurve (dest));
    EXPECT_TRUE (m.curveChanged.load());

    release = true;
    // The lock is freed when the lambda returns, so the join has to come before the next
    // takeCurve.
    holder.join();

    EXPECT_TRUE (m.takeCurve (dest));
    EXPECT_FLOAT_EQ (dest[1023], 1.0f);
}
