/*
 * Tests the flanger's parameter curves, the sign and strength of its feedback, its stereo offset
 * and the size of its delay ring. Parameter checks start from a common set of values and change
 * one id, so a wrong target points to one curve. Feedback is judged from a left-only impulse by
 * finding the first echo and then looking for the second at twice the distance. The ring check
 * processes no audio and relies on the rig having prepared the engine.
 */
#include <gtest/gtest.h>

#include "engine/fx/modulation/ModFxRig.h"

#include <cmath>

namespace
{
// Sets every id that the map test varies, so its expected numbers do not depend on the model's
// initial values.
void setDefaults (FlangerRig& r)
{
    for (const auto& [id, v] : { std::pair<const char*, float> { "fx_flanger_rate", 0.41f }, { "fx_flanger_depth", 0.8f },
                                 { "fx_flanger_delay", 0.25f }, { "fx_flanger_fb", 0.6f }, { "fx_flanger_stereo", 0.0f },
                                 { "fx_flanger_mix", 0.7f } })
        r.set (id, v);
}

TEST (VxRackFx_FlangerEngineTest, ParameterMaps)
{
    struct Case { const char* id; float value; float lfo, depth, offsetMs, feedback, wet, dry; };
    constexpr float unset = -9.0f; // feedback is bipolar
    // In the first row depth is 0.1 + 0.899999 x 0.8, about 0.82. The delay of 0.25 is squared to
    // 0.0625, giving 1.7 x 0.071875, about 0.122 ms, while a delay of 1 gives the full 1.7 ms. Wet
    // is 0.707 x 0.7 and dry is 1 - 0.7.
    const Case cases[] = {
        { nullptr, 0.0f, 1.04f, 0.1f + 0.899999f * 0.8f, 0.17f * (0.99f * 0.0625f + 0.01f) * 10.0f, 0.694f, 0.4949f, 0.3f },
        { "fx_flanger_fb", 0.0f, -1, -1, -1, 0.1f, -1, -1 },
        { "fx_flanger_fb", -1.0f, -1, -1, -1, -0.95f, -1, -1 },
        { "fx_flanger_depth", 0.0f, -1, 0.1f, -1, unset, -1, -1 },
        { "fx_flanger_mix", 0.0f, -1, -1, -1, unset, 0.707f * 1.0e-7f, 1.0f },
        { "fx_flanger_rate", 0.0f, 0.05f, -1, -1, unset, -1, -1 },
        { "fx_flanger_rate", 1.0f, 20.0f, -1, -1, unset, -1, -1 },
        { "fx_flanger_delay", 1.0f, -1, -1, 1.7f, unset, -1, -1 },
    };

    for (const auto& c : cases)
    {
        FlangerRig r;
        setDefaults (r);
        if (c.id != nullptr)
            r.set (c.id, c.value);
        r.settle (0.3); // the rate glides one step per block
        const auto label = testing::Message() << (c.id != nullptr ? c.id : "defaults") << " " << c.value;
        // The tolerance is relative since rates span 0.05 to 20 Hz; a fixed one would be too loose
        // at the bottom or too tight at the top.
        if (c.lfo >= 0) { EXPECT_NEAR (r.engine->getLfoRateTarget(), c.lfo, 0.01f * c.lfo) << label; }
        if (c.depth >= 0) { EXPECT_NEAR (r.engine->getDepthTarget(), c.depth, 1.0e-4f) << label; }
        // The target is in samples, and 48 samples make one millisecond at the rig's default 48
        // kHz.
        if (c.offsetMs >= 0) { EXPECT_NEAR (r.engine->getOffsetTarget() / 48.0f, c.offsetMs, 0.001f) << label; }
        if (c.feedback > unset) { EXPECT_NEAR (r.engine->getFeedbackTarget(), c.feedback, 0.001f) << label; }
        if (c.wet >= 0) { EXPECT_NEAR (r.engine->getWetTarget(), c.wet, 1.0e-4f) << label; }
        if (c.dry >= 0) { EXPECT_NEAR (r.engine->getDryTarget(), c.dry, 1.0e-4f) << label; }
    }
}

// Left impulse, mix 1, shallow and slow sweep, no offset: the echo comes back
// every 20.8 .. 36.8 samples, each pass carrying the feedback's sign.
juce::AudioBuffer<float> echoes (float feedback)
{
    FlangerRig r;
    r.set ("fx_flanger_mix", 1.0f);
    r.set ("fx_flanger_depth", 0.0f);
    r.set ("fx_flanger_rate", 0.0f);
    r.set ("fx_flanger_delay", 0.0f);
    r.set ("fx_flanger_fb", feedback);
    // The rate needs many blocks to glide down, and the impulse should meet a sweep that is
    // already slow.
    r.settle (0.2);
    auto b = r.rig.impulse (0.01, 1.0f, 0.0f);
    r.rig.run (*r.engine, b);
    return b;
}

int peakIn (const juce::AudioBuffer<float>& b, int from, int to)
{
    // Looks at the left channel from from up to but not including to. The strict comparison keeps
    // the earliest of equal peaks, and an empty range returns from.
    int peak = from;
    for (int i = from; i < to; ++i)
        if (std::abs (b.getSample (0, i)) > std::abs (b.getSample (0, peak)))
            peak = i;
    return peak;
}

TEST (VxRackFx_FlangerEngineTest, FeedbackRecirculatesWithItsSign)
{
    const auto up = echoes (1.0f), down = echoes (-1.0f), least = echoes (0.0f);

    // Starts at 1 to step over the dry impulse at sample 0.
    const int first = peakIn (up, 1, 40);
    EXPECT_GE (first, 20);
    EXPECT_LE (first, 38);
    EXPECT_GT (up.getSample (0, first), 0.3f);

    // The window follows the first echo: if that is at 28, samples 38 to 65 are searched, which
    // leaves the first echo out and holds the expected 56.
    const int second = peakIn (up, first + 10, 2 * first + 10);
    // The sweep moves a little between passes, so the second echo need not fall on the exact
    // double.
    EXPECT_NEAR (second, 2 * first, 3);
    EXPECT_GT (up.getSample (0, second), 0.0f);
    EXPECT_LT (down.getSample (0, peakIn (down, first + 10, 2 * first + 10)), 0.0f) << "inverted feedback";
    // Gain 0.1 at feedback 0: a weak but present second pass.
    const float weak = std::abs (least.getSample (0, peakIn (least, first + 10, 2 * first + 10)));
    EXPECT_GT (weak, 0.005f);
    EXPECT_LT (weak, 0.3f * std::abs (up.getSample (0, second)));
}

TEST (VxRackFx_FlangerEngineTest, StereoShiftsTheRightSweep)
{
    for (const float stereo : { 0.0f, 1.0f })
    {
        FlangerRig r;
        setDefaults (r);
        r.set ("fx_flanger_stereo", stereo);
        r.set ("fx_flanger_rate", 0.8f);
        r.settle (0.1);
        // Both channels get the same sine, so any difference in the output comes from the engine.
        auto b = r.sine (700.0, 0.5, 0.3f);
        r.rig.run (*r.engine, b);
        float difference = 0.0f;
        for (int i = 0; i < b.getNumSamples(); ++i)
            difference = juce::jmax (difference, std::abs (b.getSample (0, i) - b.getSample (1, i)));
        if (stereo == 0.0f)
            EXPECT_LT (difference, 0.01f) << "stereo clamps to 1e-5";
        else
            EXPECT_GT (difference, 0.05f);
    }
}

TEST (VxRackFx_FlangerEngineTest, LongestDelayFitsTheRingAtEveryRate)
{
    for (const double rate : { 1000.0, 8000.0, 44100.0, 192000.0 })
    {
        FlangerRig r (rate);
        setDefaults (r);
        // The 0.0017 x rate part is the longest offset of 1.7 ms. The sum is 181.7 samples at 1000
        // Hz and 506.4 at 192 kHz.
        const float longest = 20.0f + 160.0f + 0.0017f * (float) rate;
        EXPECT_GT ((float) r.engine->getRingLength(), longest + 2.0f) << rate;
        // This minimum equals a tenth of a second: 19200 samples at 192 kHz but only 100 at 1000
        // Hz, where the check above is the stricter one.
        EXPECT_GE (r.engine->getRingLength(), (int) (rate / 44100.0 * 4410.0)) << rate;
    }
}
} // namespace
