/*
 * Checks the envelope bank and the single envelope under it in two ways: against closed-form times
 * and levels, and bit for bit against a second rendering of the same inputs. In the bank tests,
 * parameters go into the harness by name, a note is started, blocks are rendered into a shared
 * modulation store, and the stage, value and samples are read back. The single-envelope tests hold
 * each envelope's value and stage themselves, pass them in by reference, and compare a fast or
 * long-lived rendering with a plain or fresh one.
 */
#include "engine/voice/env/VoiceEnvelopeBank.h"
#include "models/EnvData.h"
#include "models/SynthGlobalData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

namespace
{
    // Indexed by envelope number, which is also the offset from channel 6 in the modulation store.
    // Entry 0 is the amplitude envelope, the one with a shortest stage time above zero.
    const char* const units[] = { "ampenv", "modenv1", "modenv2", "modenv3" };

    // Maps a 0 to 1 parameter to seconds on an exponential curve. At 0 the power term cancels and
    // leaves minTime; at 1 the fraction is 330 / 330 and gives 20 s. With minTime 0, a parameter
    // of 0.5 gives (18.19 - 1) / 330 * 20, about 1.042 s.
    double expectedTime (double x, double minTime)
    {
        return minTime + (std::pow (331.0, x) - 1.0) / 330.0 * (20.0 - minTime);
    }

    // Closed form of the target ratio for a curve shape: 2.0 at shape 0, about 0.3656 at 0.5 and
    // about 0.0369 at 0.9. It holds for the shapes the decay and release test uses; at shape 1 it
    // gives 0.0001, which is not the 0.0151 that ShapeSetsTargetRatios expects there.
    double exactRatio (double shape)
    {
        return 1.9999 * (std::pow (20.0, 1.0 - shape) - 1.0) / 19.0 + 0.0001;
    }

    // Owns all that a bank needs to run: parameters, global data, the modulation store and the
    // per-voice sources. The store has 16 channels, with the envelopes' outputs in 6 to 9, and it
    // serves as both output and modulation input.
    struct EnvHarness
    {
        static constexpr int blockSize = 512;

        explicit EnvHarness (double rate, int voiceIndex = 0)
            : bank (&env, &global, voiceIndex), sampleRate (rate)
        {
            // The parameters get their defaults before the bank is prepared, so a test only sets
            // what it cares about. Both buffers need an explicit clear because setSize leaves new
            // memory unset, and stray values there would act as modulation.
            env.initialise();
            modStore.setSize (16, blockSize);
            modStore.clear();
            sources.setSize (1, 7);
            sources.clear();
            bank.prepare ({ rate, (juce::uint32) blockSize, 2 });
        }

        // The assert catches a misspelt suffix, which would otherwise leave a default in place and
        // let a test pass on the wrong settings. Being fatal only inside this function, it marks
        // the test as failed but the caller carries on.
        void set (int envelope, const juce::String& suffix, float value)
        {
            ASSERT_TRUE (env.handlesParameter (juce::String ("synth_") + units[envelope] + suffix, value));
        }

        // Renders numSamples, appending envelope `which` to `trace`.
        void render (int numSamples, int which, std::vector<float>* trace = nullptr, int blockLength = blockSize,
                     uint32_t firstOnly = 0)
        {
            while (numSamples > 0)
            {
                // Long requests are cut into blocks no longer than the buffers; 1000 samples
                // become 512 and 488. Each block is written from sample 0, so after the call the
                // store holds only the last block and sample 0 is that block's first value.
                const int n = std::min ({ numSamples, blockLength, blockSize });
                juce::dsp::AudioBlock<float> store (modStore);
                // The output is a window on the same store that is passed as modulation input, so
                // an envelope can read what an earlier one wrote in this very block. All four
                // envelopes are rendered on each pass; `which` only picks the one that is traced.
                bank.processBlock (store.getSubsetChannelBlock (6, 4).getSubBlock (0, (size_t) n),
                                   juce::dsp::AudioBlock<const float> (modStore).getSubBlock (0, (size_t) n),
                                   juce::dsp::AudioBlock<const float> (sources), n, firstOnly);
                if (trace != nullptr)
                    for (int i = 0; i < n; ++i)
                        trace->push_back (modStore.getSample (6 + which, i));
                numSamples -= n;
            }
        }

        // The order of these members matters: the bank is built from the addresses of env and
        // global, so both are declared before it and outlive it on destruction.
        EnvData env;
        SynthGlobalData global;
        VoiceEnvelopeBank bank;
        juce::AudioBuffer<float> modStore, sources;
        double sampleRate;
    };

    // Returns -1 when the level is never reached, so callers assert the result is not negative
    // before they use it. The index counts from 0, which is why the tests add 1 to get a number of
    // samples.
    int firstIndexAtLeast (const std::vector<float>& t, float level)
    {
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i] >= level)
                return (int) i;
        return -1;
    }

    // With a level of 0 this finds the end of a fall, since a finished decay to 0 or a finished
    // release is expected to give exactly 0 and not just a small value.
    int firstIndexAtMost (const std::vector<float>& t, float level)
    {
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i] <= level)
                return (int) i;
        return -1;
    }
}

// Counts the samples until the output first reaches 1 and compares them with the time formula.
// Sustain is 1, so the decay has nowhere to fall and the envelope must already be in sustain when
// the trace ends.
TEST (VoiceEnvelopeBank, AttackTimeFollowsParameterAtEveryRate)
{
    struct Case { double rate; int envelope; float attack; };
    const Case cases[] = {
        { 44100.0, 0, 0.0f }, { 44100.0, 0, 0.3f }, { 48000.0, 0, 0.5f }, { 96000.0, 0, 0.6f },
        { 192000.0, 0, 0.45f }, { 48000.0, 2, 0.3f }, { 192000.0, 3, 0.2f }, { 8000.0, 1, 0.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " env " + juce::String (c.envelope) + " atk " + juce::String (c.attack));
        EnvHarness h (c.rate);
        h.set (c.envelope, "_atk", c.attack);
        h.set (c.envelope, "_sus", 1.0f);
        h.bank.startNote (1.0f);

        // Only the amplitude envelope has the 0.5 ms floor. In the last case, 0.5 on envelope 1 at
        // 8 kHz, the formula gives 1.042 s or about 8336 samples, and the tolerance below comes to
        // about 44 samples.
        const double minTime = c.envelope == 0 ? 0.0005 : 0.0;
        const double expectedSamples = expectedTime (c.attack, minTime) * c.rate;

        std::vector<float> trace;
        // The extra 1000 samples let an attack that runs slightly long still reach its end within
        // the trace.
        h.render ((int) expectedSamples + 1000, c.envelope, &trace);

        const int reached = firstIndexAtLeast (trace, 1.0f);
        ASSERT_GE (reached, 0);
        // Single-precision coefficients near 1 leave a few tenths of a percent.
        EXPECT_NEAR (reached + 1, expectedSamples, 2.0 + expectedSamples * 0.005);
        EXPECT_EQ (h.bank.getStage (c.envelope), VxADSR_base::sustain);

        // Rising all the way.
        for (int i = 1; i <= reached; ++i)
            ASSERT_GE (trace[(size_t) i], trace[(size_t) i - 1]);
    }
}

TEST (VoiceEnvelopeBank, AttackZeroJumpsForModEnvelopesButNotForAmp)
{
    EnvHarness h (44100.0);
    for (int e = 0; e < 4; ++e)
    {
        h.set (e, "_atk", 0.0f);
        h.set (e, "_sus", 1.0f);
    }
    h.bank.startNote (1.0f);

    // One call renders a single sample of all four envelopes, so every channel from 6 to 9 can be
    // read afterwards.
    h.render (1, 0);
    EXPECT_LT (h.modStore.getSample (6, 0), 0.2f);   // 0.0005 s at 44.1 kHz is 22 samples
    for (int e = 1; e < 4; ++e)
        EXPECT_FLOAT_EQ (h.modStore.getSample (6 + e, 0), 1.0f);
}

// Compares the length of exponential falls with their closed form. Such a curve heads for a point
// `ratio` below 0, so its distance to that point goes from 1 + ratio to end + ratio. The samples
// needed are the full stage time scaled by ln of that quotient over ln ((1 + ratio) / ratio),
// which would be exactly the stage time if the end level were 0.
TEST (VoiceEnvelopeBank, DecayAndReleaseTimesAtSeveralRates)
{
    struct Case { double rate; float decay; float release; float shape; };
    const Case cases[] = {
        { 44100.0, 0.5f, 0.4f, 0.5f }, { 48000.0, 0.3f, 0.2f, 0.0f }, { 96000.0, 0.4f, 0.5f, 0.9f }, { 192000.0, 0.25f, 0.3f, 0.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate));
        EnvHarness h (c.rate);
        h.set (0, "_atk", 0.0f);
        h.set (0, "_dec", c.decay);
        h.set (0, "_sus", 0.0f);
        h.set (0, "_rel", c.release);
        h.set (0, "_drshape", c.shape);
        h.bank.startNote (1.0f);

        // Worked through for the first case: shape 0.5 gives a ratio of 0.3656 and decay 0.5 gives
        // 1.0425 s, or 45974 samples at 44.1 kHz. Stopping at 0.00011 takes off about 10 samples,
        // and the check allows about 141 either way.
        const double ratio = exactRatio (c.shape);

        // Decay from 1 to sustain 0 ends 0.00011 above the target.
        const double decaySamples = expectedTime (c.decay, 0.0005) * c.rate
                                  * std::log ((1.0 + ratio) / (0.00011 + ratio)) / std::log ((1.0 + ratio) / ratio);
        std::vector<float> trace;
        // Rounded up so the attack is over before the decay is timed: 22.05 samples at 44.1 kHz
        // become 23. The trace is then cleared because render appends, and index 0 must be the
        // first decay sample.
        const int attackSamples = (int) std::ceil (0.0005 * c.rate);
        h.render (attackSamples, 0, &trace);
        trace.clear();
        h.render ((int) decaySamples + 2000, 0, &trace);
        EXPECT_EQ (h.bank.getStage (0), VxADSR_base::sustain);
        const int decayEnd = firstIndexAtMost (trace, 0.0f);
        ASSERT_GE (decayEnd, 0);
        EXPECT_NEAR (decayEnd + 1, decaySamples, 3.0 + decaySamples * 0.003);

        // Release from a sustain of 1 ends at 0.0002.
        EnvHarness r (c.rate);
        // A second harness is used because the release has to start from exactly 1, while the
        // decay above needed a sustain of 0. Ten samples past the attack are enough, as a decay to
        // a sustain of 1 ends at once.
        r.set (0, "_atk", 0.0f);
        r.set (0, "_sus", 1.0f);
        r.set (0, "_rel", c.release);
        r.set (0, "_drshape", c.shape);
        r.bank.startNote (1.0f);
        r.render (attackSamples + 10, 0);
        ASSERT_FLOAT_EQ (r.bank.getValue (0), 1.0f);

        // Passing true asks for the normal release with its own time and shape; false would start
        // the fixed linear fade instead.
        r.bank.release (true);
        const double releaseSamples = expectedTime (c.release, 0.0005) * c.rate
                                    * std::log ((1.0 + ratio) / (0.0002 + ratio)) / std::log ((1.0 + ratio) / ratio);
        trace.clear();
        r.render ((int) releaseSamples + 2000, 0, &trace);
        const int releaseEnd = firstIndexAtMost (trace, 0.0f);
        ASSERT_GE (releaseEnd, 0);
        EXPECT_NEAR (releaseEnd + 1, releaseSamples, 3.0 + releaseSamples * 0.003);
        EXPECT_EQ (r.bank.getStage (0), VxADSR_base::idle);
        EXPECT_TRUE (r.bank.isAmpEnvelopeIdle());
        // The reported release time is the nominal one from the parameter, without the small
        // shortening caused by ending at 0.0002, so it is compared with the time formula alone.
        EXPECT_NEAR (r.bank.getAmpReleaseTimeSeconds(), expectedTime (c.release, 0.0005), 1.0e-4 * expectedTime (c.release, 0.0005) + 1.0e-6);
    }
}

TEST (VoiceEnvelopeBank, SustainHoldsAndFollowsChangesAtOnce)
{
    EnvHarness h (48000.0);
    h.set (1, "_atk", 0.0f);
    h.set (1, "_dec", 0.1f);
    h.set (1, "_sus", 0.35f);
    h.bank.startNote (1.0f);

    std::vector<float> trace;
    // One second is far more than the decay of about 48 ms, so the last sample is surely the held
    // level.
    h.render (48000, 1, &trace);
    EXPECT_EQ (h.bank.getStage (1), VxADSR_base::sustain);
    EXPECT_FLOAT_EQ (trace.back(), 0.35f);

    // A new sustain level must show from the first sample of the next block. Each of the 64
    // samples is checked, so any glide from 0.35 to 0.6 would fail.
    h.set (1, "_sus", 0.6f);
    trace.clear();
    h.render (64, 1, &trace);
    for (float v : trace)
        EXPECT_FLOAT_EQ (v, 0.6f);

    // A sustain of 1 ends the decay on its first sample.
    EnvHarness full (48000.0);
    full.set (1, "_atk", 0.0f);
    full.set (1, "_sus", 1.0f);
    full.bank.startNote (1.0f);
    // Two samples are enough: the first completes the zero-length attack and the second completes
    // the decay.
    full.render (2, 1);
    EXPECT_EQ (full.bank.getStage (1), VxADSR_base::sustain);
}

// Covers the fade started by release (false), which runs in a straight line from the current value
// to 0 whatever the release parameter says. It must end in idle, at exactly 0, with the quick
// release flag cleared.
TEST (VoiceEnvelopeBank, QuickReleaseFadesLinearlyIn50ms)
{
    const double rates[] = { 4000.0, 44100.0, 48000.0, 96000.0, 192000.0 };

    for (double rate : rates)
    {
        SCOPED_TRACE (rate);
        EnvHarness h (rate);
        h.set (0, "_atk", 0.0f);
        h.set (0, "_sus", 0.8f);
        h.set (0, "_dec", 0.0f);
        h.bank.startNote (1.0f);
        h.render ((int) (0.01 * rate), 0);
        ASSERT_FLOAT_EQ (h.bank.getValue (0), 0.8f);

        h.bank.release (false);
        // Rates under 8 kHz are treated as 8 kHz, so at 4 kHz the fade still takes 400 samples,
        // which is 100 ms at that rate. At 48 kHz it takes 2400 samples.
        const double fadeSamples = 0.05 * std::max (8000.0, rate);

        std::vector<float> trace;
        // Blocks of 100 samples make each fade span several calls, so its progress has to carry
        // over from block to block. The 700 extra samples show that the output stays at 0 and does
        // not go below it.
        h.render ((int) fadeSamples + 700, 0, &trace, 100);

        for (float v : trace)
            ASSERT_GE (v, 0.0f);

        const int end = firstIndexAtMost (trace, 0.0f);
        ASSERT_GE (end, 0);
        EXPECT_NEAR (end + 1, fadeSamples, 2.0);
        // Halfway through, a straight line from 0.8 must be at 0.4. At 48 kHz that is index 1199,
        // the value after 1200 samples; an exponential fall would already be well off this.
        EXPECT_NEAR (trace[(size_t) (fadeSamples / 2) - 1], 0.4f, 0.01f);
        EXPECT_EQ (h.bank.getStage (0), VxADSR_base::idle);
        EXPECT_EQ (h.bank.getValue (0), 0.0f);
        EXPECT_FALSE (h.bank.getEnvelope (0).isQuickReleaseActive());
    }
}

TEST (VoiceEnvelopeBank, ReleaseOfIdleOrTinyEnvelopeEndsAtOnce)
{
    EnvHarness h (44100.0);
    h.set (0, "_atk", 0.0f);
    // This level lies below the 0.0002 at which a release ends. Although a release parameter of 1
    // stands for 20 s, the first release sample must therefore finish the stage.
    h.set (0, "_sus", 0.0001f);
    h.set (0, "_dec", 0.0f);
    h.set (0, "_rel", 1.0f);
    h.bank.startNote (1.0f);
    h.render (100, 0);
    h.bank.release (true);
    h.render (1, 0);
    EXPECT_EQ (h.bank.getStage (0), VxADSR_base::idle);

    // An idle envelope released without tail-off stays idle at 0.
    EnvHarness idle (44100.0);
    // No note was started on this harness, so the fade has nothing to fade. The release must not
    // leave an envelope stuck in its release stage or produce any sample other than 0.
    idle.bank.release (false);
    std::vector<float> trace;
    idle.render (64, 2, &trace);
    EXPECT_EQ (idle.bank.getStage (2), VxADSR_base::idle);
    for (float v : trace)
        EXPECT_EQ (v, 0.0f);
}

// The expected values follow 1 - amount * (1 - velocity). With amount 0.5 and velocity 0.5 that is
// 1 - 0.25 = 0.75, while amount 0 ignores the velocity and velocity 1 leaves the level alone
// whatever the amount.
TEST (VoiceEnvelopeBank, VelocityScalesOnlyWithAmount)
{
    struct Case { float amount; float velocity; float expected; };
    const Case cases[] = { { 0.0f, 0.2f, 1.0f }, { 1.0f, 0.5f, 0.5f }, { 0.5f, 0.5f, 0.75f }, { 1.0f, 1.0f, 1.0f } };

    for (const auto& c : cases)
    {
        EnvHarness h (44100.0);
        h.set (3, "_atk", 0.0f);
        h.set (3, "_sus", 1.0f);
        h.set (3, "_vel", c.amount);
        h.bank.startNote (c.velocity);
        std::vector<float> trace;
        h.render (100, 3, &trace);
        EXPECT_FLOAT_EQ (trace.back(), c.expected) << c.amount << " " << c.velocity;
    }
}

TEST (VoiceEnvelopeBank, ShapeSetsTargetRatios)
{
    struct Case { float shape; float ratio; float tolerance; };
    // The ratio falls as the shape rises, until the end of the range: 0.99 gives 0.0033 but 1.0
    // gives 0.0151. The last case pins that step, so a change that makes the mapping follow the
    // plain curve up to 1 would fail here.
    const Case cases[] = { { 0.0f, 1.998f, 0.002f }, { 0.5f, 0.366f, 0.001f }, { 0.9f, 0.0369f, 0.0002f },
                           { 0.99f, 0.0033f, 0.0001f }, { 1.0f, 0.0151f, 0.0003f } };

    for (const auto& c : cases)
    {
        EnvHarness h (44100.0);
        h.set (0, "_ashape", c.shape);
        h.set (0, "_drshape", c.shape);
        h.bank.startNote (1.0f);
        EXPECT_NEAR (h.bank.getEnvelope (0).getAttackTargetRatio(), c.ratio, c.tolerance) << c.shape;
        EXPECT_NEAR (h.bank.getEnvelope (0).getDecayReleaseTargetRatio(), c.ratio, c.tolerance) << c.shape;
    }

    // A strongly curved attack is far above a straight one halfway through.
    auto halfway = [] (float shape)
    {
        EnvHarness h (44100.0);
        h.set (1, "_atk", 0.5f);
        h.set (1, "_sus", 1.0f);
        h.set (1, "_ashape", shape);
        h.bank.startNote (1.0f);
        std::vector<float> trace;
        // Renders half of the nominal attack time, about 22976 samples, so the last value shows
        // how far the curve has bent away from a straight line.
        h.render ((int) (expectedTime (0.5, 0.0) * 44100.0 / 2.0), 1, &trace);
        return trace.back();
    };

    EXPECT_NEAR (halfway (0.0f), 0.5f, 0.05f);
    EXPECT_GT (halfway (0.99f), 0.85f);
}

// Checks how a modulated sustain is formed: base plus shaped depth times source, then limited.
// With a base of 0.5 and a source of 1, depth 1 would give 1.5 and is held at 1, and depth -1
// would give -0.5 and is held at 1.0e-8.
TEST (VoiceEnvelopeBank, ModulatedStageParametersStayInRange)
{
    struct Case { float sustain; float depth; float expected; };
    // Source 4 is the velocity, 1.0 here; depth 1 shapes to 1.
    const Case cases[] = { { 0.5f, 1.0f, 1.0f }, { 0.5f, -1.0f, 1.0e-8f }, { 0.5f, 0.0f, 0.5f } };

    for (const auto& c : cases)
    {
        EnvHarness h (44100.0);
        // Source numbers count from 1 here, so source 4 is sample 3 of this buffer. Numbers from 8
        // on select channels of the modulation store instead: 8 is channel 0 and 14 is channel 6,
        // the amplitude envelope.
        h.sources.setSample (0, 3, 1.0f);
        h.set (1, "_atk", 0.0f);
        h.set (1, "_dec", 0.0f);
        h.set (1, "_sus", c.sustain);
        h.set (1, "_sus_modsrc1", 4.0f);
        h.set (1, "_sus_moddep1", c.depth);
        h.bank.startNote (1.0f);
        std::vector<float> trace;
        h.render (64, 1, &trace);
        EXPECT_NEAR (trace.back(), c.expected, 1.0e-6f) << c.depth;
        EXPECT_NEAR (h.bank.getEnvelope (1).getSustainLevel(), c.expected, 1.0e-6f);
    }

    // A signal source contributes its block maximum; an out-of-range source
    // number is kept inside the block (channel 15, silent here).
    EnvHarness h (44100.0);
    // A single high sample among negative ones tells the block maximum apart from the first
    // sample, the last sample or the mean. It sits at index 10, so the block rendered below has to
    // include it.
    for (int i = 0; i < EnvHarness::blockSize; ++i)
        h.modStore.setSample (0, i, i == 10 ? 0.8f : -0.5f);   // LFO1
    h.set (2, "_atk", 0.0f);
    h.set (2, "_dec", 0.0f);
    h.set (2, "_sus", 0.1f);
    h.set (2, "_sus_modsrc1", 8.0f);
    h.set (2, "_sus_moddep1", 0.5f);
    h.set (2, "_sus_modsrc2", 99.0f);
    h.set (2, "_sus_moddep2", 1.0f);
    h.bank.startNote (1.0f);
    h.render (EnvHarness::blockSize, 2);
    // The depth passes through the curve 3 d^2.3 - 2 d^3.3, which gives 0 at 0 and 1 at 1. A depth
    // of 0.5 becomes about 0.406, so the expected sustain is 0.1 + 0.406 * 0.8, about 0.425.
    const float shaped = 3.0f * std::pow (0.5f, 2.3f) - 2.0f * std::pow (0.5f, 3.3f);
    EXPECT_NEAR (h.bank.getEnvelope (2).getSustainLevel(), 0.1f + shaped * 0.8f, 2.0e-3f);
}

// Runs voice 3 twice, once as the voice started last and once with voice 5 in that place. Only the
// matching voice may write the display values, each of them the first sample of its latest block.
TEST (VoiceEnvelopeBank, DisplayVoicePublishesFirstSamples)
{
    for (int displayVoice : { 3, 5 })
    {
        EnvHarness h (44100.0, 3);
        h.global.lastStartedVoice = displayVoice;
        for (int e = 0; e < 4; ++e)
        {
            h.set (e, "_atk", 0.0f);
            h.set (e, "_sus", 0.25f * (float) (e + 1));
            // A marker that no envelope can produce, so an untouched slot can be told from one
            // that was written. Slots 13 to 16 belong to envelopes 0 to 3.
            h.global.modulationDisplay[13 + e] = -7.0f;
        }
        h.bank.startNote (1.0f);
        h.render (200, 0);
        // The second, shorter block shows that the display is refreshed per block. The store then
        // holds this block only, so its sample 0 is what must have been published.
        h.render (64, 0);

        for (int e = 0; e < 4; ++e)
        {
            const float expected = displayVoice == 3 ? h.modStore.getSample (6 + e, 0) : -7.0f;
            EXPECT_FLOAT_EQ (h.global.modulationDisplay[13 + e].load(), expected);
        }
    }
}

TEST (VoiceEnvelopeBank, StartNoteRestartsFromZero)
{
    EnvHarness h (44100.0);
    h.set (0, "_atk", 0.3f);
    h.set (0, "_sus", 1.0f);
    h.bank.startNote (1.0f);
    h.render (44100, 0);
    ASSERT_FLOAT_EQ (h.bank.getValue (0), 1.0f);
    h.bank.release (false);
    // The fade takes 2205 samples at this rate, so after 100 it is still running at about 0.95.
    // The new note must cancel it and start from 0, not from that level.
    h.render (100, 0);
    h.bank.startNote (1.0f);
    EXPECT_FALSE (h.bank.getEnvelope (0).isQuickReleaseActive());
    EXPECT_EQ (h.bank.getStage (0), VxADSR_base::attack);
    std::vector<float> trace;
    h.render (1, 0, &trace);
    EXPECT_LT (trace[0], 0.01f);
}

// Blocks in sustain or idle are filled at once; the values and stages must
// stay those of the envelope stepped sample by sample.
TEST (VxADSR, BlocksMatchTheSampleBySampleEnvelope)
{
    EnvData env;
    env.initialise();
    ASSERT_TRUE (env.handlesParameter ("synth_ampenv_atk", 0.02f));
    ASSERT_TRUE (env.handlesParameter ("synth_ampenv_dec", 0.05f));
    ASSERT_TRUE (env.handlesParameter ("synth_ampenv_sus", 0.6f));
    ASSERT_TRUE (env.handlesParameter ("synth_ampenv_rel", 0.03f));

    juce::AudioBuffer<float> modStore (16, 64), sources (1, 7);
    modStore.clear();
    sources.clear();
    const juce::dsp::AudioBlock<const float> store (modStore), src (sources);
    const float rate = 48000.0f;

    // Two envelopes with the same inputs: one renders whole blocks, the other is stepped by hand.
    // Value and stage live in the variables below and not in the envelope, so each has its own
    // pair.
    VxADSR_base blocks, samples;
    for (auto* e : { &blocks, &samples })
        e->setSampleRate ({ rate, 64, 2 });

    float blockValue = 0.0f, sampleValue = 0.0f;
    int blockStage = VxADSR_base::attack, sampleStage = VxADSR_base::attack;
    float out[64];

    for (int block = 0; block < 400; ++block)
    {
        // The stage is set directly, as there is no bank here to do it. By block 250 the envelope
        // has long been held, since attack and decay together last at most about 22 blocks. The
        // release takes about 9 more, so both the held and the idle stretch cover many whole
        // blocks.
        if (block == 250)
            blockStage = sampleStage = VxADSR_base::release;

        blocks.processBlock (out, store, src, env, blockValue, blockStage, 0, 64, rate);
        // With no output and no samples, this call only brings the envelope's coefficients up to
        // date with the parameters, which getNextSample needs before it is stepped.
        samples.processBlock (nullptr, store, src, env, sampleValue, sampleStage, 0, 0, rate);

        for (int i = 0; i < 64; ++i)
        {
            const float expected = samples.getNextSample (sampleValue, sampleStage);
            ASSERT_FALSE (std::isnan (out[i]));
            ASSERT_EQ (out[i], expected) << "block " << block << " sample " << i;
        }
        ASSERT_EQ (blockStage, sampleStage) << "block " << block;
        ASSERT_EQ (blockValue, sampleValue) << "block " << block;
    }
    EXPECT_EQ (blockStage, VxADSR_base::idle);
}

// Renders a block of 32 from both envelopes, each from the same value and
// stage, and expects the same bits and the same stage after it.
static void expectLivedRendersAsFresh (VxADSR_base& lived, VxADSR_base& fresh, const juce::dsp::AudioBlock<const float>& store,
                                const juce::dsp::AudioBlock<const float>& src, const EnvData& env, float value, int stage,
                                float rate, int step)
{
    // The starting value and stage are copied, so the caller's stay as they were and every call
    // begins from the same point. Any difference must then come from what the long-lived envelope
    // remembers.
    float livedValue = value, freshValue = value;
    int livedStage = stage, freshStage = stage;
    float a[32], b[32];
    lived.processBlock (a, store, src, env, livedValue, livedStage, 0, 32, rate);
    fresh.processBlock (b, store, src, env, freshValue, freshStage, 0, 32, rate);

    // Comparing bytes is stricter than comparing floats: 0 and -0 count as different. A failing
    // assert leaves only this function, so the calling test goes on to its next block.
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ (std::memcmp (&a[i], &b[i], sizeof (float)), 0) << "step " << step << " sample " << i;
    EXPECT_EQ (livedStage, freshStage) << "step " << step;
}

// An envelope that lives on gives, block by block, what a fresh one gives for
// the same inputs: stage times, target ratios and the sample rate change and
// come back to earlier values.
TEST (VxADSR, LongLivedEnvelopeMatchesAFreshOneEveryBlock)
{
    EnvData env;
    env.initialise();
    juce::AudioBuffer<float> modStore (16, 32), sources (1, 7);
    modStore.clear();
    sources.clear();
    const juce::dsp::AudioBlock<const float> store (modStore), src (sources);

    // Each step changes one input while the stage that reads it runs.
    struct Step { float atk, dec, sus, rel, ratioA, ratioDR, rate; int stage, index; };
    // The last row repeats the first, so anything kept from the rows between would show as a
    // difference. The decay rows use a sustain of 0.1, which leaves the starting value of 0.25
    // room to fall.
    const Step steps[] = {
        { 0.02f, 0.05f, 0.6f, 0.03f, 0.3f, 0.3f, 48000.0f, VxADSR_base::attack, 1 },
        { 0.02f, 0.05f, 0.6f, 0.03f, 1.5f, 0.3f, 48000.0f, VxADSR_base::attack, 1 },    // attack ratio
        { 0.3f, 0.05f, 0.6f, 0.03f, 1.5f, 0.3f, 48000.0f, VxADSR_base::attack, 1 },     // attack time
        { 0.3f, 0.05f, 0.6f, 0.03f, 1.5f, 0.3f, 48000.0f, VxADSR_base::attack, 0 },     // attack's shortest time
        { 0.3f, 0.05f, 0.6f, 0.03f, 1.5f, 0.3f, 44100.0f, VxADSR_base::attack, 0 },     // sample rate
        { 0.3f, 0.05f, 0.1f, 0.03f, 1.5f, 0.01f, 48000.0f, VxADSR_base::decay, 1 },     // decay ratio
        { 0.3f, 0.2f, 0.1f, 0.03f, 1.5f, 0.01f, 48000.0f, VxADSR_base::decay, 1 },      // decay time
        { 0.3f, 0.2f, 0.1f, 0.03f, 1.5f, 0.3f, 48000.0f, VxADSR_base::release, 1 },     // release ratio
        { 0.3f, 0.2f, 0.1f, 0.5f, 1.5f, 0.3f, 48000.0f, VxADSR_base::release, 1 },      // release time
        { 0.02f, 0.05f, 0.6f, 0.03f, 0.3f, 0.3f, 48000.0f, VxADSR_base::attack, 1 },    // back to the start
    };
    const char* const names[] = { "synth_ampenv", "synth_modenv1" };

    VxADSR_base lived;
    // Prepared once at 48 kHz and not again. When a step runs at 44.1 kHz, the new rate arrives
    // only as an argument of processBlock, and the envelope has to follow it from there.
    lived.setSampleRate ({ 48000.0, 32, 2 });

    for (int k = 0; k < (int) std::size (steps); ++k)
    {
        const auto& s = steps[k];
        const juce::String name (names[s.index]);
        ASSERT_TRUE (env.handlesParameter (name + "_atk", s.atk));
        ASSERT_TRUE (env.handlesParameter (name + "_dec", s.dec));
        ASSERT_TRUE (env.handlesParameter (name + "_sus", s.sus));
        ASSERT_TRUE (env.handlesParameter (name + "_rel", s.rel));

        VxADSR_base fresh;
        for (auto* e : { &lived, &fresh })
        {
            e->setEnvelopeIndex (s.index);
            e->setTargetRatioA (s.ratioA);
            e->setTargetRatioDR (s.ratioDR);
        }
        fresh.setSampleRate ({ 48000.0, 32, 2 });

        // The first block meets the changed input. The next two repeat it unchanged, so they cover
        // the path where nothing has to be worked out again.
        for (int block = 0; block < 3; ++block)
            expectLivedRendersAsFresh (lived, fresh, store, src, env, 0.25f, s.stage, s.rate, k);
    }
}

// The bank steps its envelopes side by side; each must give, bit for bit,
// what the envelope stepped on its own in bank order gives: stage ends at
// different samples, blocks of odd lengths, a release, a quick release and a
// decay modulated by the amplitude envelope of the same block.
TEST (VoiceEnvelopeBank, SideBySideEnvelopesMatchEachEnvelopeOnItsOwn)
{
    EnvHarness h (48000.0);
    // Each row is attack, decay, sustain and release. The zero entries give envelope 2 no attack
    // and envelope 3 no decay and a sustain of 0, so the four lanes change stage at different
    // times.
    const float times[4][4] = { { 0.02f, 0.05f, 0.6f, 0.03f }, { 0.05f, 0.02f, 0.3f, 0.06f },
                                { 0.0f, 0.04f, 0.8f, 0.01f }, { 0.03f, 0.0f, 0.0f, 0.04f } };
    for (int e = 0; e < 4; ++e)
    {
        h.set (e, "_atk", times[e][0]);
        h.set (e, "_dec", times[e][1]);
        h.set (e, "_sus", times[e][2]);
        h.set (e, "_rel", times[e][3]);
    }
    h.set (2, "_dec_modsrc1", 14.0f);   // the amplitude envelope
    h.set (2, "_dec_moddep1", 0.7f);
    // Without this check the test could still pass if the modulation were never set up, and the
    // dependency between envelopes in one block would go untested.
    ASSERT_TRUE (h.env.envelopes[2].decay.modulated.load());

    juce::AudioBuffer<float> referenceStore (16, EnvHarness::blockSize);
    referenceStore.clear();
    VxADSR_base own[4];
    float ownValues[4] {};
    int ownStages[4] {};
    for (int e = 0; e < 4; ++e)
    {
        own[e].setEnvelopeIndex (e);
        own[e].setSampleRate ({ 48000.0, (juce::uint32) EnvHarness::blockSize, 2 });
    }

    // Repeats on the separate envelopes what startNote does in the bank: clear any fade, go back
    // to 0 and enter the attack. The harness sets no shapes, so the ratios for 0.5 have to match
    // the bank's default shape.
    auto startBoth = [&]
    {
        h.bank.startNote (1.0f);
        for (int e = 0; e < 4; ++e)
        {
            own[e].setTargetRatioA (VxADSR_base::targetRatioForShape (0.5f));
            own[e].setTargetRatioDR (VxADSR_base::targetRatioForShape (0.5f));
            own[e].cancelQuickRelease (true);
            ownValues[e] = 0.0f;
            ownStages[e] = VxADSR_base::attack;
        }
    };

    startBoth();
    const int lengths[] = { 37, 256, 1, 64, 255, 3 };
    for (int block = 0; block < 700; ++block)
    {
        if (block == 300)
        {
            h.bank.release (true);
            // A normal release leaves idle envelopes idle; moving them to the release stage here
            // would make the reference differ from the bank.
            for (int e = 0; e < 4; ++e)
                if (ownStages[e] != VxADSR_base::idle)
                    ownStages[e] = VxADSR_base::release;
        }
        if (block == 450)
            startBoth();
        if (block == 520)
        {
            h.bank.release (false);
            for (int e = 0; e < 4; ++e)
            {
                // The quick release differs from the normal one in that the stage is set even for
                // an idle envelope. The flag passed first tells the envelope whether there is
                // anything to fade, and the value gives the level to fade from.
                own[e].startQuickRelease (ownStages[e] != VxADSR_base::idle, ownValues[e]);
                ownStages[e] = VxADSR_base::release;
            }
        }
        if (block == 600)
            startBoth();

        const int n = lengths[block % (int) std::size (lengths)];
        h.render (n, 0);
        // The order from 0 to 3 matters. Envelope 2 reads channel 6 of this same store for its
        // decay, so envelope 0 must have written the current block before envelope 2 runs.
        for (int e = 0; e < 4; ++e)
            own[e].processBlock (referenceStore.getWritePointer (6 + e), juce::dsp::AudioBlock<const float> (referenceStore).getSubBlock (0, (size_t) n),
                                 juce::dsp::AudioBlock<const float> (h.sources), h.env, ownValues[e], ownStages[e], 0, n, 48000.0f);

        for (int e = 0; e < 4; ++e)
        {
            for (int i = 0; i < n; ++i)
            {
                const float got = h.modStore.getSample (6 + e, i), expected = referenceStore.getSample (6 + e, i);
                ASSERT_FALSE (std::isnan (got));
                ASSERT_EQ (std::memcmp (&got, &expected, sizeof (float)), 0)
                    << "envelope " << e << " block " << block << " sample " << i << ": " << got << " vs " << expected;
            }
            ASSERT_EQ (h.bank.getStage (e), ownStages[e]) << "envelope " << e << " block " << block;
        }
    }
}

// Envelopes stepped side by side must give, bit for bit, what getNextSample
// gives sample by sample: stage edges at every offset within a group of
// samples, zero-length stages, release to zero, retriggers mid-stage, very
// long and very short stages, held and idle lanes beside stepping ones, one
// to four lanes and blocks of odd lengths.
TEST (VxADSR, SideBySideMatchesSampleBySampleAcrossStageEdges)
{
    struct Lane { float attack, decay, release, sustain, ratioA, ratioDR; int stage; float value; };
    struct Case { const char* name; std::vector<Lane> lanes; };
    const int A = VxADSR_base::attack, D = VxADSR_base::decay, S = VxADSR_base::sustain, R = VxADSR_base::release,
              I = VxADSR_base::idle;
    // The longest stage time of 20 s at 192 kHz, 3840000 samples. The change per sample is then
    // tiny, where any difference in rounding between the two ways of stepping would build up.
    const float longest = 20.0f * 192000.0f;

    // Each lane gives attack, decay and release in samples, then sustain, both ratios, and the
    // stage and value to start from. Attacks of 5, 6, 7 and 8 samples put the first stage edge at
    // each position within a group of four. A release from 0.0001 starts below its end level, so
    // it finishes on the first sample.
    const Case cases[] = {
        { "attack, decay and sustain at every offset",
          { { 5, 9, 40, 0.3f, 0.3f, 0.3f, A, 0 }, { 6, 10, 41, 0.4f, 0.3f, 0.3f, A, 0 },
            { 7, 11, 42, 0.5f, 0.3f, 0.3f, A, 0 }, { 8, 12, 43, 0.6f, 0.3f, 0.3f, A, 0 } } },
        { "zero-length stages",
          { { 0, 0, 0, 0.5f, 0.3f, 0.3f, A, 0 }, { 0, 30, 0, 1.0f, 0.3f, 0.3f, A, 0 },
            { 20, 0, 25, 0.2f, 0.3f, 0.3f, A, 0 }, { 0, 0, 0, 0.7f, 0.3f, 0.3f, R, 0.5f } } },
        { "release to zero",
          { { 10, 10, 100, 0.8f, 0.3f, 0.3f, R, 1.0f }, { 10, 10, 33, 0.8f, 0.01f, 0.01f, R, 0.5f },
            { 10, 10, 50, 0.8f, 0.3f, 0.3f, R, 0.0001f }, { 10, 10, 3, 0.8f, 1.9999f, 1.9999f, R, 0.0f } } },
        { "retriggered mid-stage",
          { { 90, 20, 30, 0.5f, 0.3f, 0.3f, A, 0.6f }, { 300, 20, 30, 0.5f, 0.0001f, 0.3f, A, 0.99f },
            { 20, 50, 30, 0.7f, 0.3f, 0.3f, D, 0.3f }, { 20, 70, 30, 0.2f, 0.3f, 0.05f, D, 0.9f } } },
        { "very long and very short",
          { { longest, longest, longest, 0.5f, 0.3f, 0.3f, A, 0 }, { 1, longest, 1, 0.1f, 0.3f, 0.0001f, A, 0 },
            { 1, 1, 1, 0.5f, 0.3f, 0.3f, A, 0 }, { 2, 3, longest, 0.9f, 1.9999f, 1.9999f, R, 0.9f } } },
        { "held and idle lanes beside stepping ones",
          { { 10, 10, 10, 0.4f, 0.3f, 0.3f, S, 0.4f }, { 37, 45, 60, 0.25f, 0.3f, 0.3f, A, 0 },
            { 10, 10, 10, 0.4f, 0.3f, 0.3f, I, 0 }, { 13, 17, 19, 0.6f, 0.3f, 0.3f, D, 1.0f } } },
        { "three lanes", { { 5, 19, 23, 0.5f, 0.3f, 0.3f, A, 0 }, { 14, 6, 9, 0.1f, 0.3f, 0.3f, A, 0 },
                           { 3, 44, 12, 0.9f, 0.3f, 0.3f, D, 1.0f } } },
        { "two lanes", { { 9, 13, 21, 0.5f, 0.3f, 0.3f, A, 0 }, { 2, 70, 15, 0.3f, 0.3f, 0.3f, A, 0 } } },
        { "one lane", { { 11, 29, 31, 0.45f, 0.3f, 0.3f, A, 0 } } },
    };
    // The ten lengths add up to 531 samples, so the 40 blocks below cover 2124, with the release
    // after 1062 and the retrigger after 1593. No length may exceed 256, the size of the output
    // buffers.
    const int lengths[] = { 1, 3, 4, 5, 61, 256, 7, 128, 2, 64 };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const int count = (int) c.lanes.size();
        VxADSR_base envelopes[4];
        // Pointers to const are enough, since the rendering only reads the envelopes' settings and
        // changes the values and stages outside them. That is why the same envelopes can also be
        // stepped as the reference.
        const VxADSR_base* pointers[4] {};
        float values[4] {}, referenceValues[4] {};
        int stages[4] {}, referenceStages[4] {};
        std::vector<float> outputs[4];
        float* outputPointers[4] {};
        float* valuePointers[4] {};
        int* stagePointers[4] {};

        for (int e = 0; e < count; ++e)
        {
            const auto& lane = c.lanes[(size_t) e];
            auto& env = envelopes[e];
            env.setTargetRatioA (lane.ratioA);
            env.setTargetRatioDR (lane.ratioDR);
            env.setSustainLevel (lane.sustain);
            env.setAttackRate (lane.attack);
            env.setDecayRate (lane.decay);
            env.setReleaseRate (lane.release);
            pointers[e] = &env;
            values[e] = referenceValues[e] = lane.value;
            stages[e] = referenceStages[e] = lane.stage;
            outputs[e].assign (256, 0.0f);
            outputPointers[e] = outputs[e].data();
            valuePointers[e] = &values[e];
            stagePointers[e] = &stages[e];
        }

        for (int block = 0; block < 40; ++block)
        {
            // The bank's release, then a retrigger that keeps the value.
            for (int e = 0; e < count; ++e)
            {
                // The reference is moved to the new stage together with the tested lane, before
                // either renders the block, so both see the change at the same sample. Idle lanes
                // are left out of the release, but the retrigger takes them in.
                if (block == 20 && stages[e] != I)
                    stages[e] = referenceStages[e] = R;
                if (block == 30)
                    stages[e] = referenceStages[e] = A;
            }

            const int n = lengths[block % (int) std::size (lengths)];
            VxADSR_base::renderSideBySide (pointers, outputPointers, valuePointers, stagePointers, count, n);

            for (int e = 0; e < count; ++e)
            {
                for (int i = 0; i < n; ++i)
                {
                    const float expected = envelopes[e].getNextSample (referenceValues[e], referenceStages[e]);
                    ASSERT_EQ (std::memcmp (&outputs[(size_t) e][(size_t) i], &expected, sizeof (float)), 0)
                        << "lane " << e << " block " << block << " sample " << i << ": "
                        << outputs[(size_t) e][(size_t) i] << " vs " << expected;
                }
                ASSERT_EQ (stages[e], referenceStages[e]) << "lane " << e << " block " << block;
                // The carried value is compared as well as the output, because a difference there
                // would only become audible in the next block.
                ASSERT_EQ (std::memcmp (&values[e], &referenceValues[e], sizeof (float)), 0) << "lane " << e << " block " << block;
            }
        }
    }
}

// Quick releases run side by side must give, bit for bit, what processBlock
// gives each envelope on its own: fades that end within a block, in a later
// block or at once (just under the end level with a zero step), a -0 that
// stays -0, one to four lanes and blocks of odd lengths at several rates.
TEST (VxADSR, QuickReleasesSideBySideMatchProcessBlock)
{
    // The value is where the envelope stands now, while the level sets the size of each step. At
    // 48 kHz a level of 1 falls by 1 / 2400 per sample, so a lane starting at 0.2 ends after about
    // 480 samples. A level of 0 gives no step at all.
    struct Lane { float value, level; };
    struct Case { double rate; std::vector<Lane> lanes; };
    const Case cases[] = {
        { 48000.0, { { 1.0f, 1.0f }, { 0.5f, 0.5f }, { 0.2f, 1.0f }, { 0.0003f, 0.0003f } } },
        { 8000.0, { { 0.9f, 0.9f }, { -0.0f, 0.0f }, { 0.7f, 0.1f } } },
        { 44100.0, { { 0.8f, 0.8f }, { 0.00045f, 0.0f } } },
        { 48000.0, { { 0.6f, 0.6f } } },
    };
    const int lengths[] = { 5, 1, 3, 4, 61, 256, 7, 2 };

    EnvData env;
    env.initialise();
    juce::AudioBuffer<float> modStore (16, 256), sources (1, 7);
    modStore.clear();
    sources.clear();
    const juce::dsp::AudioBlock<const float> store (modStore), src (sources);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        const int count = (int) c.lanes.size();
        // Two sets are needed here, as the running fade is part of the envelope itself. Rendering
        // both ways on one object would advance its fade twice.
        VxADSR_base fast[4], reference[4];
        VxADSR_base* pointers[4] {};
        float values[4] {}, referenceValues[4] {};
        int stages[4] {}, referenceStages[4] {};
        std::vector<float> outputs[4];
        float* outputPointers[4] {};
        float* valuePointers[4] {};
        int* stagePointers[4] {};

        for (int e = 0; e < count; ++e)
        {
            for (auto* envelope : { &fast[e], &reference[e] })
            {
                envelope->setEnvelopeIndex (e);
                envelope->setSampleRate ({ c.rate, 256, 2 });
                envelope->startQuickRelease (true, c.lanes[(size_t) e].level);
            }
            pointers[e] = &fast[e];
            values[e] = referenceValues[e] = c.lanes[(size_t) e].value;
            stages[e] = referenceStages[e] = VxADSR_base::release;
            outputs[e].assign (256, 0.0f);
            outputPointers[e] = outputs[e].data();
            valuePointers[e] = &values[e];
            stagePointers[e] = &stages[e];
        }

        // Eighty blocks of these lengths make 3390 samples. The slowest lane, 0.7 falling by 0.1 /
        // 400 per sample at 8 kHz, needs about 2800, so every fade ends inside the loop.
        for (int block = 0; block < 80; ++block)
        {
            const int n = lengths[block % (int) std::size (lengths)];
            // The lanes still fading, as the bank groups them.
            VxADSR_base* group[4] {};
            float* groupOutputs[4] {};
            float* groupValues[4] {};
            int* groupStages[4] {};
            int active = 0;
            for (int e = 0; e < count; ++e)
            {
                // Finished lanes are dropped and the rest are packed to the front without gaps, so
                // the group shrinks as fades end. The pointers still lead to each lane's own
                // value, stage and output.
                if (! fast[e].isQuickReleaseActive())
                    continue;
                group[active] = pointers[e];
                groupOutputs[active] = outputPointers[e];
                groupValues[active] = valuePointers[e];
                groupStages[active] = stagePointers[e];
                ++active;
            }
            // Called on every pass, also once all the fades are over, so a group of 0 lanes has to
            // be accepted.
            VxADSR_base::fadeSideBySide (group, groupOutputs, groupValues, groupStages, active, n);

            for (int e = 0; e < count; ++e)
            {
                // Once the reference fade is over there is no new block to compare with, and the
                // output still holds older samples. It is enough that the tested lane has ended
                // too.
                if (! reference[e].isQuickReleaseActive())
                {
                    ASSERT_FALSE (fast[e].isQuickReleaseActive()) << "lane " << e << " block " << block;
                    continue;
                }

                float expected[256];
                reference[e].processBlock (expected, store, src, env, referenceValues[e], referenceStages[e], 0, n, (float) c.rate);
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (std::memcmp (&outputs[(size_t) e][(size_t) i], &expected[i], sizeof (float)), 0)
                        << "lane " << e << " block " << block << " sample " << i << ": "
                        << outputs[(size_t) e][(size_t) i] << " vs " << expected[i];
                ASSERT_EQ (stages[e], referenceStages[e]) << "lane " << e << " block " << block;
                ASSERT_EQ (std::memcmp (&values[e], &referenceValues[e], sizeof (float)), 0) << "lane " << e << " block " << block;
                ASSERT_EQ (fast[e].isQuickReleaseActive(), reference[e].isQuickReleaseActive()) << "lane " << e << " block " << block;
            }
        }

        for (int e = 0; e < count; ++e)
            EXPECT_FALSE (fast[e].isQuickReleaseActive()) << "lane " << e;
    }
}

// An envelope that lives on follows each input of its stage parameters as a
// fresh one does when only that input changes between blocks: the sample
// rate, each stage parameter and a modulation source's value.
TEST (VxADSR, LongLivedEnvelopeFollowsEachInputOnItsOwn)
{
    EnvData env;
    env.initialise();
    juce::AudioBuffer<float> modStore (16, 32), sources (1, 7);
    modStore.clear();
    sources.clear();
    const juce::dsp::AudioBlock<const float> store (modStore), src (sources);
    ASSERT_TRUE (env.handlesParameter ("synth_modenv1_atk", 0.2f));
    ASSERT_TRUE (env.handlesParameter ("synth_modenv1_dec", 0.2f));
    ASSERT_TRUE (env.handlesParameter ("synth_modenv1_sus", 0.3f));
    ASSERT_TRUE (env.handlesParameter ("synth_modenv1_rel", 0.2f));
    ASSERT_TRUE (env.handlesParameter ("synth_modenv1_sus_modsrc1", 8.0f));   // LFO 1, channel 0
    ASSERT_TRUE (env.handlesParameter ("synth_modenv1_sus_moddep1", 0.5f));

    // Each step changes one input from the step before.
    struct Step { const char* id; float value; float rate; float source; int stage; };
    // The first row is the starting point and each later one changes a single thing. In the sixth,
    // the source goes to 0.5 at a depth of 0.5, which lifts the sustain from 0.4 to about 0.603.
    const Step steps[] = {
        { "synth_modenv1_atk", 0.2f, 48000.0f, 0.0f, VxADSR_base::attack },
        { "synth_modenv1_atk", 0.2f, 44100.0f, 0.0f, VxADSR_base::attack },
        { "synth_modenv1_atk", 0.3f, 44100.0f, 0.0f, VxADSR_base::attack },
        { "synth_modenv1_dec", 0.3f, 44100.0f, 0.0f, VxADSR_base::decay },
        { "synth_modenv1_sus", 0.4f, 44100.0f, 0.0f, VxADSR_base::decay },
        { "synth_modenv1_sus", 0.4f, 44100.0f, 0.5f, VxADSR_base::decay },
        { "synth_modenv1_rel", 0.3f, 44100.0f, 0.5f, VxADSR_base::release },
    };

    VxADSR_base lived;
    lived.setEnvelopeIndex (1);
    lived.setSampleRate ({ 48000.0, 32, 2 });

    for (int k = 0; k < (int) std::size (steps); ++k)
    {
        const auto& s = steps[k];
        ASSERT_TRUE (env.handlesParameter (s.id, s.value));
        // The whole channel gets one level, so the block maximum that the modulation uses is the
        // level itself.
        for (int i = 0; i < 32; ++i)
            modStore.setSample (0, i, s.source);

        VxADSR_base fresh;
        fresh.setEnvelopeIndex (1);
        fresh.setSampleRate ({ 48000.0, 32, 2 });

        for (int block = 0; block < 2; ++block)
        {
            expectLivedRendersAsFresh (lived, fresh, store, src, env, 0.6f, s.stage, s.rate, k);
            // The sustain level and the release time do not affect every stage, so a wrong one
            // could go unseen in the samples. Reading them directly catches it in any step.
            EXPECT_EQ (lived.getSustainLevel(), fresh.getSustainLevel()) << "step " << k;
            EXPECT_EQ (lived.getReleaseTimeSeconds(), fresh.getReleaseTimeSeconds()) << "step " << k;
        }
    }
}

// Envelopes whose first values alone are read step on as those read whole:
// the same first values (after the velocity gains) and the same stages and
// values through attack, sustain, release, a quick release and idle, while
// those read whole keep every sample.
TEST (VoiceEnvelopeBank, FirstValuesAloneStepOnAsEnvelopesReadWhole)
{
    // Bit e marks envelope e as read at its first sample only: the amplitude envelope alone, the
    // three modulation envelopes, then all four. The mixed cases show that the marked envelopes do
    // not disturb those rendered in full.
    for (const uint32_t firstOnly : { 0x1u, 0xeu, 0xfu })
    {
        SCOPED_TRACE (testing::Message() << "first only " << firstOnly);
        EnvHarness whole (48000.0), first (48000.0);

        for (auto* h : { &whole, &first })
        {
            for (int e = 0; e < 4; ++e)
            {
                h->set (e, "_atk", 0.01f * (float) e);
                h->set (e, "_dec", 0.02f);
                h->set (e, "_sus", 0.2f * (float) (e + 1));
                h->set (e, "_rel", 0.05f);
                h->set (e, "_vel", 0.5f);
            }
            h->bank.startNote (0.7f);
        }

        const int lengths[] = { 256, 37, 1, 64 };
        for (int block = 0; block < 400; ++block)
        {
            for (auto* h : { &whole, &first })
            {
                // The bank goes through a release, a new note and a quick release at fixed blocks,
                // each far enough apart for the stage before to finish. Both banks get the call
                // before the same block.
                if (block == 150)
                    h->bank.release (true);
                if (block == 250)
                    h->bank.startNote (0.7f);
                if (block == 320)
                    h->bank.release (false);
                // Clearing both stores before each block keeps samples of an earlier, longer block
                // from being taken for output of this one.
                h->modStore.clear();
            }

            const int n = lengths[block % 4];
            whole.render (n, 0);
            first.render (n, 0, nullptr, EnvHarness::blockSize, firstOnly);

            for (int e = 0; e < 4; ++e)
            {
                // For a marked envelope only sample 0 is promised, so the rest of its channel is
                // not compared. The others must match over all n samples.
                const int compared = ((firstOnly >> e) & 1u) != 0 ? 1 : n;
                ASSERT_EQ (0, std::memcmp (first.modStore.getReadPointer (6 + e), whole.modStore.getReadPointer (6 + e),
                                           sizeof (float) * (size_t) compared))
                    << "envelope " << e << " block " << block;
                // Stage and value must agree after the full n samples even where only one was
                // written, so a marked envelope still has to advance through the whole block.
                ASSERT_EQ (first.bank.getStage (e), whole.bank.getStage (e)) << "envelope " << e << " block " << block;
                ASSERT_EQ (first.bank.getValue (e), whole.bank.getValue (e)) << "envelope " << e << " block " << block;
            }
        }
        EXPECT_EQ (whole.bank.getStage (0), VxADSR_base::idle);
    }
}
