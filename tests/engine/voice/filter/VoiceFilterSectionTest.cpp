/*
 * Sets a filter section up through its parameter ids, feeds it audio, envelopes and modulation,
 * and judges the output in one of two ways. Measured gains are held against an analytic ladder
 * model within a few tenths of a dB, while the shortcuts of the section are held against a plainer
 * rendering, sample for sample. A harness owns the parameters, the inputs and one section; a test
 * sets parameters, calls start, then processes blocks whose states carry on from one to the next.
 * Slots can be run alone, or through the section with its routing and gains.
 */
#include "engine/voice/filter/VoiceFilterSection.h"
#include "engine/voice/filter/FilterLaneRunner.h"
#include "engine/voice/filter/SlotOversampler.h"
#include "dsp/smoothing/StereoOnePoleSmoother.h"
#include "models/FilterData.h"
#include "models/SynthGlobalData.h"

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
    // The harness buffers are this long, so no call may pass a larger n; several tests pass fewer
    // samples.
    constexpr int blockSize = 256;

    // The section takes the addresses of filterData and global, which live in the base. A base is
    // constructed before the members and destroyed after them, so those pointers hold for the
    // section's whole life.
    struct FilterHarness : filtertest::FilterInputs
    {
        explicit FilterHarness (double rate, int voiceIndex = 0)
            : FilterInputs (blockSize, 7),   // another voice is displayed
              section (&filterData, &global, voiceIndex), sampleRate (rate)
        {
            // Eight channels are four stereo sources side by side: source s uses channels 2s and
            // 2s + 1, so source 3 sits in 6 and 7.
            sourceBlock.setSize (8, blockSize);
            output.setSize (4, blockSize);
            section.prepare ({ rate, (juce::uint32) blockSize, 2 });
        }

        // An unknown id fails the test, but the assertion returns from this method alone, so the
        // body of the test runs on.
        void set (const juce::String& id, float value) { ASSERT_TRUE (filterData.handlesParameter (id, value)); }

        // Call this after the first parameters are set, so that the note starts from them.
        // Parameters set later act as changes during a note, which the ramp and steady-cutoff
        // tests rely on.
        void start()
        {
            section.reset();
            section.syncToNoteStart();
        }

        // Runs one slot on a stereo block.
        void processSlot (int slot, juce::dsp::AudioBlock<float> block, int n)
        {
            // The slot names the envelope row it listens to, so a test must fill the row that its
            // envelope source selects. The block is filtered in place and may have one channel or
            // two.
            section.getSlot (slot).processBlock (block, envelopes.getReadPointer (section.getSlot (slot).getEnvelopeSource()),
                                                 juce::dsp::AudioBlock<const float> (modStore).getSubBlock (0, (size_t) n),
                                                 juce::dsp::AudioBlock<const float> (sources), note, n);
        }

        // Runs the whole section with `source` (0..3) carrying the block and
        // every other source silent, returning the section's left output in place.
        void processSection (int source, juce::dsp::AudioBlock<float> block, int n)
        {
            // Clearing first removes what an earlier call left in other sources; otherwise a
            // change of source would mix both. The block must have two channels, since both are
            // read here and written back at the end.
            sourceBlock.clear();
            for (int c = 0; c < 2; ++c)
                sourceBlock.copyFrom (source * 2 + c, 0, block.getChannelPointer ((size_t) c), n);
            // The section writes its result whole, whatever the output held.
            for (int c = 0; c < output.getNumChannels(); ++c)
                juce::FloatVectorOperations::fill (output.getWritePointer (c), 7.0f, output.getNumSamples());
            section.process (juce::dsp::AudioBlock<const float> (sourceBlock).getSubBlock (0, (size_t) n),
                             juce::dsp::AudioBlock<float> (output).getSubBlock (0, (size_t) n),
                             juce::dsp::AudioBlock<const float> (envelopes).getSubBlock (0, (size_t) n),
                             juce::dsp::AudioBlock<const float> (modStore).getSubBlock (0, (size_t) n),
                             juce::dsp::AudioBlock<const float> (sources), note, n);
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::copy (block.getChannelPointer ((size_t) c), output.getReadPointer (c), n);
        }

        // The measurement hands blocks to the callback, which filters them in place. Nothing here
        // resets the slot, so a second frequency starts with the states the first one left.
        double slotGainDb (int slot, double f)
        {
            return filtertest::measureGainDb (sampleRate, f, blockSize,
                                              [this, slot] (juce::dsp::AudioBlock<float> b, int n) { processSlot (slot, b, n); });
        }

        double sectionGainDb (int source, double f)
        {
            return filtertest::measureGainDb (sampleRate, f, blockSize,
                                              [this, source] (juce::dsp::AudioBlock<float> b, int n) { processSection (source, b, n); });
        }

        // Inverse of the slot's cutoff mapping, hz = 20 * (top / 20)^x, with top being half the
        // rate held between 8000 and 22000. At 48000, 1000 Hz gives log 50 / log 1100, about
        // 0.559. The result is not clamped, so hz below 20 comes out negative.
        float normalisedFor (double hz) const
        {
            const double top = std::min (22000.0, std::max (8000.0, sampleRate / 2.0));
            return (float) (std::log (hz / 20.0) / std::log (top / 20.0));
        }

        VoiceFilterSection section;
        juce::AudioBuffer<float> sourceBlock, output;
        double sampleRate;
        // Note 64 is the centre of key tracking: the key tests expect equal shifts, up and down,
        // for notes 76 and 52.
        int note = 64;
    };

    // Ladder mode for type and pole: "--", LP 2..4, BP 9, HP 6..8.
    struct TypeCase { int type; int pole; int mode; int typeCode; };
    // The last row asks for pole 5, beyond the three poles a low-pass has, and expects mode 0, the
    // same as type 0.
    const TypeCase typeCases[] = {
        { 0, 0, 0, 0 }, { 1, 0, 2, 1 }, { 1, 1, 3, 2 }, { 1, 2, 4, 3 }, { 2, 0, 9, 4 },
        { 3, 0, 6, 5 }, { 3, 1, 7, 6 }, { 3, 2, 8, 7 }, { 1, 5, 0, -1 },
    };
}

TEST (VoiceFilterSection, ResponsePerTypeAndPoleAtTheMappedCutoff)
{
    const double fc = 1000.0;

    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const auto& c : typeCases)
        {
            // A fresh harness per row keeps one type's states and smoothed cutoff out of the next
            // measurement.
            FilterHarness h (rate);
            h.set ("synth_filter1_type", (float) c.type);
            h.set ("synth_filter1_pole", (float) c.pole);
            h.set ("synth_filter1_cf", h.normalisedFor (fc));
            h.set ("synth_filter1_reso", 0.0f);
            h.start();

            for (double f : { 250.0, 1000.0, 4000.0 })
            {
                // The ladder runs on up-sampled audio, so the model is given twice the rate; with
                // the plain rate its response would bend differently near the top.
                const double expected = filtertest::ladderModelGainDb (c.mode, f, fc, 2.0 * rate);
                EXPECT_NEAR (h.slotGainDb (0, f), expected, 0.3)
                    << "rate " << rate << " type " << c.type << " pole " << c.pole << " at " << f;
            }
        }
    }
}

TEST (VoiceFilterSection, CutoffEndsOfTheRange)
{
    for (double rate : { 44100.0, 48000.0, 192000.0 })
    {
        FilterHarness h (rate);
        // The span is 20 to 22000 Hz, a factor of 1100, and the mapping is exponential. The middle
        // is therefore the geometric mean, 20 * sqrt(1100), about 663 Hz, and not 11010. At 44100
        // half the rate is 22050, just enough to keep the full top.
        EXPECT_NEAR (h.section.getSlot (0).cutoffHzFor (0.0f), 20.0f, 0.01f);
        EXPECT_NEAR (h.section.getSlot (0).cutoffHzFor (1.0f), 22000.0f, 0.5f);
        EXPECT_NEAR (h.section.getSlot (0).cutoffHzFor (0.5f), 20.0f * std::sqrt (1100.0f), 0.5f);
    }

    // Half of 16000 is 8000, which is the lowest top the mapping uses, so a normalised 1 lands
    // there.
    FilterHarness low (16000.0);
    EXPECT_NEAR (low.section.getSlot (0).cutoffHzFor (1.0f), 8000.0f, 0.5f);
}

TEST (VoiceFilterSection, HighRatesKeepTheCutoffWhereItIsAsked)
{
    // The core runs twice up-sampled at every rate; its cutoff scaler follows.
    for (double rate : { 48000.0, 192000.0, 384000.0 })
    {
        FilterHarness h (rate);
        // The scaler is minus 2 pi over the doubled rate: about -6.545e-5 at 48000 and an eighth
        // of that at 384000. A scaler left at the plain rate would be twice as large and put the
        // cutoff in the wrong place.
        EXPECT_FLOAT_EQ (h.section.getSlot (0).getCore().getCutoffScaler(),
                         (float) (-2.0 * juce::MathConstants<double>::pi / (2.0 * rate)));

        h.set ("synth_filter1_type", 1.0f);
        h.set ("synth_filter1_pole", 2.0f);
        h.set ("synth_filter1_cf", h.normalisedFor (2000.0));
        h.start();
        EXPECT_NEAR (h.slotGainDb (0, 2000.0), filtertest::ladderModelGainDb (4, 2000.0, 2000.0, 2.0 * rate), 0.3) << rate;
    }
}

TEST (VoiceFilterSection, KeyTrackingMovesCutoffByATwelfthOctaveStepPerSemitone)
{
    struct Case { int note; float key; double normalisedShift; };
    // The shift is (note - 64) / 120 times the key amount: 76 at 1 gives 12 / 120 = 0.1, and at
    // 0.5 gives 0.05. The last case fixes that a negative amount shifts nothing, rather than
    // tracking backwards.
    const Case cases[] = { { 76, 1.0f, 0.1 }, { 52, 1.0f, -0.1 }, { 76, 0.5f, 0.05 }, { 76, 0.0f, 0.0 }, { 76, -1.0f, 0.0 } };

    for (const auto& c : cases)
    {
        FilterHarness h (48000.0);
        const float base = h.normalisedFor (800.0);
        h.set ("synth_filter1_type", 1.0f);
        h.set ("synth_filter1_pole", 2.0f);
        h.set ("synth_filter1_cf", base);
        h.set ("synth_filter1_key", c.key);
        h.note = c.note;
        h.start();

        // The shift adds to the normalised cutoff, so it multiplies the frequency. A shift of 0.1
        // is a factor of 1100^0.1, about 2.01, which takes 800 Hz to about 1611 Hz, close to one
        // octave for twelve semitones.
        const double fc = 20.0 * std::pow (1100.0, base + c.normalisedShift);
        EXPECT_NEAR (h.slotGainDb (0, 1000.0), filtertest::ladderModelGainDb (4, 1000.0, fc, 96000.0), 0.3)
            << c.note << " " << c.key;
    }
}

TEST (VoiceFilterSection, EnvelopeAmountAndCutoffLinkShiftTheCutoff)
{
    // Each case moves one influence and keeps the others without effect. The first has a full
    // envelope but no amount, so it must not shift; the last has a silent envelope and only the
    // link.
    struct Case { float envAmount; float envLevel; float link; double shift; };
    // Envelope amount 1 gives 1.08 times the envelope after curve 5 (1 at 1).
    const Case cases[] = { { 0.0f, 1.0f, 0.0f, 0.0 }, { 1.0f, 0.1f, 0.0f, 0.108 }, { -1.0f, 0.1f, 0.0f, -0.108 },
                           { 0.0f, 0.0f, -0.1f, -0.1 } };

    for (const auto& c : cases)
    {
        FilterHarness h (44100.0);
        const float base = h.normalisedFor (1000.0);
        h.set ("synth_filter1_type", 1.0f);
        h.set ("synth_filter1_pole", 2.0f);
        h.set ("synth_filter1_cf", base);
        h.set ("synth_filter1_modenv", c.envAmount);
        // Source 2 must match the envelope row filled below, because processSlot passes the row
        // the slot asks for.
        h.set ("synth_filter1_envsrc", 2.0f);
        h.set ("synth_filter_cflink", c.link);
        for (int i = 0; i < blockSize; ++i)
            h.envelopes.setSample (2, i, c.envLevel);
        h.start();

        // With amount 1 and level 0.1 the shift is 1.08 * 0.1 = 0.108, which takes 1000 Hz to
        // about 2130 Hz; amount -1 takes it to about 469 Hz. The link of -0.1 adds directly and
        // gives about 496 Hz.
        const double fc = 20.0 * std::pow (1100.0, base + c.shift);
        EXPECT_NEAR (h.slotGainDb (0, 1000.0), filtertest::ladderModelGainDb (4, 1000.0, fc, 88200.0), 0.3)
            << c.envAmount << " " << c.link;
    }
}

TEST (VoiceFilterSection, CutoffModulationSlotsFollowTheirSources)
{
    // Cutoff slot 3 driven by LFO1 at a constant 0.5 with depth 1 (shaped 1).
    FilterHarness h (48000.0);
    const float base = h.normalisedFor (500.0);
    h.set ("synth_filter1_type", 1.0f);
    h.set ("synth_filter1_pole", 2.0f);
    h.set ("synth_filter1_cf", base);
    // Source number 8 reads channel 0 of modStore, the row filled just below.
    h.set ("synth_filter1_cf_modsrc3", 8.0f);
    h.set ("synth_filter1_cf_moddep3", 1.0f);
    for (int i = 0; i < blockSize; ++i)
        h.modStore.setSample (0, i, 0.2f);
    h.start();

    // At depth 1 the modulation value of 0.2 is added unscaled to the normalised cutoff. That is a
    // factor of 1100^0.2, about 4.06, so 500 Hz becomes about 2029 Hz.
    const double fc = 20.0 * std::pow (1100.0, base + 0.2);
    EXPECT_NEAR (h.slotGainDb (0, 1000.0), filtertest::ladderModelGainDb (4, 1000.0, fc, 96000.0), 0.3);
}

TEST (VoiceFilterSection, ExtremeSettingsStayFiniteAtEveryRate)
{
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (int mode : { 1, 2, 3 })
        {
            for (float cf : { 0.0f, 1.0f })
            {
                FilterHarness h (rate);
                h.set ("synth_filter1_type", (float) mode);
                h.set ("synth_filter1_pole", 2.0f);
                h.set ("synth_filter1_cf", cf);
                h.set ("synth_filter1_reso", 1.0f);
                h.set ("synth_filter1_drive", 1.0f);
                h.set ("synth_filter1_key", 1.0f);
                h.set ("synth_filter1_modenv", 1.0f);
                h.set ("synth_filter2_type", (float) mode);
                h.set ("synth_filter2_reso", 1.0f);
                // Slot 2 takes the opposite end of the range, so each run has one slot at the
                // lowest cutoff and the other at the highest.
                h.set ("synth_filter2_cf", 1.0f - cf);
                h.note = 127;
                h.start();

                // The fixed seed repeats the same noise in every run, so a failure can be
                // reproduced.
                juce::Random rng (7);
                juce::AudioBuffer<float> buffer (2, blockSize);
                float peak = 0.0f;
                // About 0.2 seconds in whole blocks: 37 at 48000 and 150 at 192000. Integer
                // division drops the part block.
                const int blocks = (int) (0.2 * rate) / blockSize;

                for (int b = 0; b < blocks; ++b)
                {
                    for (int i = 0; i < blockSize; ++i)
                    {
                        h.envelopes.setSample (0, i, (b % 8) < 4 ? 1.0f : 0.0f);   // a jumping envelope
                        // Noise of up to 4 in size for the first half, far above full scale, then
                        // silence. The silent half shows whether the resonating filters stay
                        // bounded on their own states once nothing drives them.
                        for (int c = 0; c < 2; ++c)
                            buffer.setSample (c, i, b < blocks / 2 ? (rng.nextFloat() * 2.0f - 1.0f) * 4.0f : 0.0f);
                    }

                    // Rotating the source takes the noise through each input of the section in
                    // turn. The output replaces the buffer, which is refilled before the next
                    // block.
                    h.processSection (b % 4, juce::dsp::AudioBlock<float> (buffer), blockSize);

                    for (int c = 0; c < 2; ++c)
                        for (int i = 0; i < blockSize; ++i)
                        {
                            const float y = buffer.getSample (c, i);
                            // This check cannot be left to the peak: std::max keeps the old peak
                            // when y is NaN, so a NaN would pass the bound below unseen.
                            ASSERT_TRUE (std::isfinite (y)) << rate << " " << mode << " " << cf;
                            peak = std::max (peak, std::abs (y));
                        }
                }

                EXPECT_LT (peak, 100.0f) << rate << " " << mode << " " << cf;
            }
        }
    }
}

TEST (VoiceFilterSection, UnroutedSourcesPassUnfiltered)
{
    for (int route : { 0, 1 })
    {
        FilterHarness h (48000.0);
        h.set ("synth_filter_route", (float) route);
        h.set ("synth_filter1_type", 1.0f);
        // A low-pass at cutoff 0 sits at 20 Hz and nearly silences these tones, so even a small
        // share of the source going through a slot would break the comparison.
        h.set ("synth_filter1_cf", 0.0f);
        h.set ("synth_filter1_osc3in", 0.0f);
        h.set ("synth_filter2_type", 1.0f);
        h.set ("synth_filter2_cf", 0.0f);
        // In series the input switches of slot 2 have no say, so leaving this one on must still
        // let oscillator 3 bypass both slots. In parallel each slot has its own switches and both
        // must be off.
        h.set ("synth_filter2_osc3in", route == 0 ? 1.0f : 0.0f);   // serial: only slot 1 counts
        h.start();

        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (0, i, std::sin (0.3f * (float) i)), buffer.setSample (1, i, std::cos (0.2f * (float) i));
        // The untouched copy is needed because processSection writes its result over the buffer.
        juce::AudioBuffer<float> copy (buffer);

        // Source 2 counts from zero and is therefore oscillator 3, the one switched off above.
        h.processSection (2, juce::dsp::AudioBlock<float> (buffer), blockSize);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_FLOAT_EQ (buffer.getSample (c, i), copy.getSample (c, i)) << route;
    }
}

TEST (VoiceFilterSection, SerialRunsSlotOneThenSlotTwo)
{
    // Two low-passes in series: the responses add in dB.
    FilterHarness h (44100.0);
    h.set ("synth_filter1_type", 1.0f);
    h.set ("synth_filter1_pole", 0.0f);
    h.set ("synth_filter1_cf", h.normalisedFor (1000.0));
    // Type 3 with pole 0 is ladder mode 6 in the type table, and the expected value uses the model
    // of that mode for this slot.
    h.set ("synth_filter2_type", 3.0f);
    h.set ("synth_filter2_pole", 0.0f);
    h.set ("synth_filter2_cf", h.normalisedFor (300.0));
    h.start();

    for (double f : { 150.0, 600.0, 2000.0 })
    {
        // Gains of filters in series multiply, so their dB values add. Both models run at 88200,
        // twice the harness rate. The tolerance is wider than for a single slot because the
        // deviations of two can add up.
        const double expected = filtertest::ladderModelGainDb (2, f, 1000.0, 88200.0) + filtertest::ladderModelGainDb (6, f, 300.0, 88200.0);
        EXPECT_NEAR (h.sectionGainDb (1, f), expected, 0.4) << f;
    }
}

TEST (VoiceFilterSection, ParallelBalanceIsEqualPower)
{
    struct Case { float balance; double slot1Gain; double slot2Gain; };
    // The gains are sqrt(1 - balance) and sqrt(balance), so their squares sum to 1. At 0.25 that
    // is 0.866 and 0.5, whose squares are 0.75 and 0.25.
    const Case cases[] = { { 0.0f, 1.0, 0.0 }, { 1.0f, 0.0, 1.0 }, { 0.5f, std::sqrt (0.5), std::sqrt (0.5) }, { 0.25f, std::sqrt (0.75), 0.5 } };

    for (const auto& c : cases)
    {
        // Oscillator 1 goes only to slot 1, oscillator 2 only to slot 2; both slots pass through.
        FilterHarness h (48000.0);
        h.set ("synth_filter_route", 1.0f);
        h.set ("synth_filter_parabal", c.balance);
        // Cutting the cross routes leaves each source a single path, so its measured level is the
        // gain of one slot and not a sum of two.
        for (const char* id : { "synth_filter1_osc2in", "synth_filter2_osc1in" })
            h.set (id, 0.0f);
        h.start();

        for (int source = 0; source < 2; ++source)
        {
            const double g = source == 0 ? c.slot1Gain : c.slot2Gain;
            // Back from dB to a linear factor, because a gain of 0 has no finite dB value to
            // compare with; very low readings simply come out near 0.
            const double measured = std::pow (10.0, h.sectionGainDb (source, 1000.0) / 20.0);
            EXPECT_NEAR (measured, g, 0.01) << c.balance << " source " << source;
        }

        EXPECT_NEAR (h.section.getSlotGain (0), c.slot1Gain, 0.01);
        EXPECT_NEAR (h.section.getSlotGain (1), c.slot2Gain, 0.01);
    }
}

TEST (VoiceFilterSection, ParallelGainChangesRampOver50ms)
{
    FilterHarness h (48000.0);
    h.set ("synth_filter_route", 1.0f);
    h.set ("synth_filter_parabal", 0.0f);
    h.start();

    juce::AudioBuffer<float> buffer (2, blockSize);
    // Twenty silent blocks, 5120 samples, are more than twice the ramp's length, so the gains rest
    // before the change.
    for (int b = 0; b < 20; ++b)
    {
        buffer.clear();
        h.processSection (0, juce::dsp::AudioBlock<float> (buffer), blockSize);
    }
    ASSERT_NEAR (h.section.getSlotGain (1), 0.0f, 1.0e-6f);

    h.set ("synth_filter_parabal", 1.0f);
    // 0.05 * 48000 is 2400 samples.
    const int rampSamples = (int) std::floor (0.05 * 48000.0);
    int rendered = 0;
    // Stops at or before the middle of the ramp: of 1200 samples, four blocks of 256 fit, so
    // rendered ends at 1024.
    while (rendered + blockSize <= rampSamples / 2)
    {
        h.processSection (0, juce::dsp::AudioBlock<float> (buffer), blockSize);
        rendered += blockSize;
    }
    // The gain itself moves in a straight line from 0 to 1, so it should be 1024 / 2400, about
    // 0.427. A ramp of the balance, with the square root taken afterwards, would already stand
    // near 0.65.
    EXPECT_NEAR (h.section.getSlotGain (1), (float) rendered / (float) rampSamples, 0.01f);
    // Ten more blocks bring the total to 3584 samples, past the end of the ramp, where the gains
    // must rest on their targets.
    for (int b = 0; b < 10; ++b)
        h.processSection (0, juce::dsp::AudioBlock<float> (buffer), blockSize);
    EXPECT_FLOAT_EQ (h.section.getSlotGain (1), 1.0f);
    EXPECT_FLOAT_EQ (h.section.getSlotGain (0), 0.0f);
}

TEST (VoiceFilterSection, DisplayVoicePublishesItsSlotValues)
{
    struct Case { int displayVoice; bool publishes; };
    // The harness is voice 3. It publishes when it was the last voice started or when none is
    // recorded, given as -1, and stays silent when another voice was.
    for (const auto& c : { Case { 3, true }, Case { -1, true }, Case { 4, false } })
    {
        FilterHarness h (48000.0, 3);
        h.global.lastStartedVoice = c.displayVoice;
        h.set ("synth_filter1_type", 1.0f);
        h.set ("synth_filter1_pole", 2.0f);
        h.set ("synth_filter1_cf", 0.4f);
        h.set ("synth_filter1_reso", 0.3f);
        h.start();

        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();
        // The shown cutoff starts 0.6 away from its target and halves that each block. Twelve
        // blocks leave 0.6 / 4096, about 0.00015; nine would leave about 0.0012 and miss the
        // tolerance.
        for (int b = 0; b < 12; ++b)
            h.processSlot (0, juce::dsp::AudioBlock<float> (buffer), blockSize);

        const auto shown = h.filterData.getDisplayValues (0);
        if (c.publishes)
        {
            EXPECT_EQ (shown.typeCode, 3);
            EXPECT_NEAR (shown.cutoff, 0.4f, 1.0e-3f);   // halves towards 0.4 each block from 1.0
            EXPECT_NEAR (shown.resonance, 0.3f, 1.0e-6f);
            EXPECT_EQ (shown.slot, 0);
        }
        else
        {
            // These are the values the display holds when nobody has published.
            EXPECT_EQ (shown.typeCode, 0);
            EXPECT_FLOAT_EQ (shown.cutoff, 1.0f);
        }
    }
}

TEST (VoiceFilterSection, MovingCutoffFollowsTheSmoothedValueWithinTheBlock)
{
    // LFO1 ramps 0 -> 0.3 across every block (cutoff slot 1, depth 1): the
    // coefficients track the smoothed cutoff every 64 up-sampled samples, so
    // at the end of a block the core sits near the top of the ramp. A flat
    // LFO keeps the block's first value.
    for (bool moving : { true, false })
    {
        FilterHarness h (48000.0);
        const float base = 0.4f;
        h.set ("synth_filter1_type", 1.0f);
        h.set ("synth_filter1_pole", 2.0f);
        h.set ("synth_filter1_cf", base);
        h.set ("synth_filter1_cf_modsrc1", 8.0f);
        h.set ("synth_filter1_cf_moddep1", 1.0f);
        // The ramp falls back from 0.3 to 0 at each block start. Coefficients taken once per block
        // would therefore stay near the bottom of the ramp, which the lower bound below rules out.
        for (int i = 0; i < blockSize; ++i)
            h.modStore.setSample (0, i, moving ? 0.3f * (float) i / (float) (blockSize - 1) : 0.3f);
        h.start();

        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int b = 0; b < 4; ++b)
        {
            buffer.clear();
            h.processSlot (0, juce::dsp::AudioBlock<float> (buffer), blockSize);
        }

        // The core keeps the cutoff of its last coefficient update, so this reads the value used
        // for the final sub-block.
        const float coreCutoff = h.section.getSlot (0).getCore().getCutoff();
        const auto& slot = h.section.getSlot (0);

        if (moving)
        {
            // 64 up-sampled samples are 32 plain ones, so a block of 256 has eight sub-blocks and
            // the last starts at sample 224, where the ramp is about 0.264. Smoothing makes the
            // core lag somewhat, hence the loose bound at 0.2.
            EXPECT_GT (coreCutoff, slot.cutoffHzFor (base + 0.2f));   // the last sub-block starts near 7/8 of the ramp
            EXPECT_LT (coreCutoff, slot.cutoffHzFor (base + 0.3f));
        }
        else
        {
            EXPECT_FLOAT_EQ (coreCutoff, slot.cutoffHzFor (base + 0.3f));
        }
    }
}

// While both channels and every state are the same the slot filters one
// channel and copies it; once they part, each channel must go on exactly as
// a slot that filtered it alone from the start.
TEST (VoiceFilterSection, IdenticalChannelsFilteredOnceGoOnAsTwo)
{
    // 200 samples become 400 after up-sampling, which is six runs of 64 and a rest of 16, so a
    // short last run is covered too.
    constexpr int n = 200;
    // Three separate sections with equal settings: one gets the stereo block, the other two get
    // one channel each as mono and serve as references.
    FilterHarness stereo (48000.0), left (48000.0), right (48000.0);
    for (auto* h : { &stereo, &left, &right })
    {
        h->set ("synth_filter1_type", 1.0f);
        h->set ("synth_filter1_pole", 2.0f);
        h->set ("synth_filter1_cf", h->normalisedFor (900.0));
        h->set ("synth_filter1_reso", 0.7f);
        h->set ("synth_filter1_drive", 0.6f);
        h->start();
    }

    juce::AudioBuffer<float> both (2, n), alone0 (1, n), alone1 (1, n);
    for (int block = 0; block < 6; ++block)
    {
        // Blocks 0-2: the same on both channels; 3-5: the right one differs.
        for (int i = 0; i < n; ++i)
        {
            const float t = (float) (block * n + i);
            const float x = 0.8f * std::sin (0.07f * t) + (i == 0 ? 0.5f : 0.0f);
            // When block 3 begins, the right channel's states must equal those of a filter that
            // has run on it for 600 samples. States not carried over from the left channel would
            // show at once in the right output.
            const float y = block < 3 ? x : 0.6f * std::sin (0.013f * t);
            both.setSample (0, i, x);
            both.setSample (1, i, y);
            alone0.setSample (0, i, x);
            alone1.setSample (0, i, y);
        }

        stereo.processSlot (0, juce::dsp::AudioBlock<float> (both), n);
        left.processSlot (0, juce::dsp::AudioBlock<float> (alone0), n);
        // The right reference also runs during the equal blocks, since it needs that history for
        // the comparison after the channels part.
        right.processSlot (0, juce::dsp::AudioBlock<float> (alone1), n);

        for (int i = 0; i < n; ++i)
        {
            ASSERT_FALSE (std::isnan (both.getSample (0, i)));
            ASSERT_EQ (both.getSample (0, i), alone0.getSample (0, i)) << "block " << block << " left at " << i;
            ASSERT_EQ (both.getSample (1, i), alone1.getSample (0, i)) << "block " << block << " right at " << i;
        }
    }
}

// A steady cutoff block that starts as the last one started is not run
// again but takes that block's values and end states; the smoothed cutoff
// must stay what up-sampling and smoothing every block gives.
TEST (VoiceFilterSection, SteadyCutoffBlocksKeepTheSmoothedCutoff)
{
    constexpr int n = 128;
    const double rate = 48000.0;
    FilterHarness h (rate);
    h.set ("synth_filter1_type", 1.0f);
    h.set ("synth_filter1_pole", 1.0f);
    h.set ("synth_filter1_reso", 0.3f);
    h.set ("synth_filter1_cf", 0.55f);
    h.start();
    auto& slot = h.section.getSlot (0);

    // A resampler and smoother of the test's own, so that the reference shares no states with the
    // slot under test.
    SlotOversampler upsampler;
    upsampler.prepare (n);
    vxdsp::StereoOnePoleSmoother smoother;
    smoother.setup (rate, 330.0f);
    // The smoother starts on the cutoff set before start, as the slot does at note start. From
    // zero, the first blocks would glide and differ.
    smoother.state0 = smoother.state1 = 0.55f;

    juce::AudioBuffer<float> audio (2, n), cutoff (1, n);
    // Each cutoff is held for 40 blocks of 128, about 107 ms, which gives the smoothed value time
    // to settle so that blocks begin to repeat.
    for (int block = 0; block < 120; ++block)
    {
        // Steady, a jump, steady again, the lowest cutoff, steady.
        if (block == 40)
            h.set ("synth_filter1_cf", 0.2f);
        if (block == 80)
            h.set ("synth_filter1_cf", 0.0f);

        for (int i = 0; i < n; ++i)
            audio.setSample (0, i, 0.5f * std::sin (0.05f * (float) (block * n + i))), audio.setSample (1, i, audio.getSample (0, i));
        // Must run before the reference, which reads the cutoff block that this call leaves in the
        // slot.
        h.processSlot (0, juce::dsp::AudioBlock<float> (audio), n);

        // The reference runs every block.
        cutoff.copyFrom (0, 0, slot.getCutoffBlock(), n);
        vxdsp::HalfBandLanes::Lane lane;
        juce::dsp::AudioBlock<float> noAudio;
        // With an empty audio block and zero channels the cutoff is the one lane added, so a
        // single Lane is room enough. The assertion on the count guards that.
        const int count = upsampler.addUpLanes (&lane, noAudio, 0, cutoff.getReadPointer (0), n);
        ASSERT_EQ (count, 1);
        vxdsp::HalfBandLanes::up (SlotOversampler::upCoefficients(), &lane, count, n);
        upsampler.finishUp();
        float* up = upsampler.getUpCutoff();
        float* channels[] = { up };
        // Smooths the up-sampled row in place over 2n = 256 samples, so up then holds the
        // reference values.
        smoother.process (juce::dsp::AudioBlock<float> (channels, 1, (size_t) (2 * n)));

        for (int i = 0; i < 2 * n; ++i)
        {
            ASSERT_FALSE (std::isnan (slot.getSmoothedCutoffBlock()[i]));
            ASSERT_EQ (slot.getSmoothedCutoffBlock()[i], up[i]) << "block " << block << " at " << i;
        }
    }
}

// Silent noise that the filters' input sums leave out renders bit for bit as
// its zeros added: in series and in parallel, the noise routed alone, with
// one or with every oscillator, or to no filter; sources of -0 and of sound,
// through no filter and through a low-pass.
TEST (VoiceFilterSection, SilentNoiseLeftOutRendersAsItsZerosAdded)
{
    struct Case
    {
        const char* name;
        // Route 0 is series and 1 is parallel. The arrays in1 and in2 switch the four sources into
        // the first and second slot, in the order of the id suffixes below.
        int route;
        bool in1[VoiceFilterSection::numSources], in2[VoiceFilterSection::numSources];
    };
    const Case cases[] = {
        { "series, every source", 0, { true, true, true, true }, { true, true, true, true } },
        { "series, noise alone", 0, { false, false, false, true }, { false, false, false, false } },
        { "series, oscillator 2 and noise", 0, { false, true, false, true }, { false, false, false, false } },
        { "series, noise to no filter", 0, { true, true, true, false }, { false, false, false, false } },
        { "parallel, noise on the second", 1, { true, true, false, false }, { false, false, true, true } },
        { "parallel, noise on both", 1, { true, false, false, true }, { false, true, false, true } },
        { "parallel, noise alone on the first", 1, { false, false, false, true }, { true, true, true, false } },
    };
    const char* const inputs[] = { "_osc1in", "_osc2in", "_osc3in", "_noizin" };

    for (const auto& c : cases)
        for (const int type : { 0, 1 })
        {
            // Indexed by noiseSilent: entry 0 has the noise's zeros added, entry 1 has them left
            // out.
            std::vector<float> rendered[2];

            for (const bool noiseSilent : { false, true })
            {
                // Both renderings need a new harness, so that they start from the same states.
                FilterHarness h (48000.0);
                h.set ("synth_filter_route", (float) c.route);
                for (int f = 0; f < 2; ++f)
                {
                    const juce::String slot = "synth_filter" + juce::String (f + 1);
                    h.set (slot + "_type", (float) type);
                    h.set (slot + "_cf", 0.4f);
                    for (int s = 0; s < VoiceFilterSection::numSources; ++s)
                        h.set (slot + inputs[s], (f == 0 ? c.in1[s] : c.in2[s]) ? 1.0f : 0.0f);
                }
                h.start();

                for (int block = 0; block < 4; ++block)
                {
                    // Oscillator 1 -0 in the first half, oscillator 2 -0
                    // throughout, oscillator 3 in the first quarter; the noise +0.
                    h.sourceBlock.clear();
                    for (int i = 0; i < blockSize; ++i)
                        for (int ch = 0; ch < 2; ++ch)
                        {
                            // Negative zero is the value that tells the two renderings apart: -0 +
                            // 0 is +0, while -0 with the noise left out stays -0. The clear above
                            // leaves the noise channels at +0.
                            h.sourceBlock.setSample (ch, i, i < blockSize / 2 ? -0.0f : 0.3f * std::sin (0.05f * (float) (i + ch)));
                            h.sourceBlock.setSample (2 + ch, i, -0.0f);
                            h.sourceBlock.setSample (4 + ch, i, i < blockSize / 4 ? -0.0f : 0.5f * std::sin (0.011f * (float) (i + 256 * block)));
                        }

                    h.output.clear();
                    // Calls the section directly, because processSection clears the sources,
                    // carries just one of them and does not pass the flag for silent noise.
                    h.section.process (juce::dsp::AudioBlock<const float> (h.sourceBlock), juce::dsp::AudioBlock<float> (h.output),
                                       juce::dsp::AudioBlock<const float> (h.envelopes),
                                       juce::dsp::AudioBlock<const float> (h.modStore), juce::dsp::AudioBlock<const float> (h.sources),
                                       h.note, blockSize, noiseSilent);
                    for (int ch = 0; ch < 2; ++ch)
                        rendered[noiseSilent].insert (rendered[noiseSilent].end(), h.output.getReadPointer (ch),
                                                      h.output.getReadPointer (ch) + blockSize);
                }
            }

            // Equal sizes are checked first, since memcmp reads the length of the first from both.
            // Each holds 4 blocks of 2 channels, 2048 floats.
            ASSERT_EQ (rendered[0].size(), rendered[1].size());
            // Compares bytes because == treats +0 and -0 as equal and would miss the difference
            // this test looks for.
            EXPECT_EQ (std::memcmp (rendered[0].data(), rendered[1].data(), rendered[0].size() * sizeof (float)), 0)
                << c.name << ", type " << type;
        }
}

// In series, a second slot without a ladder after a first with one only
// resamples the first's output and runs in its pass. The section, alone and
// with its slots in the runner's lanes, must give bit for bit what the two
// slots give one after the other: channels alike, parting (the second slot's
// states then part first), alike again with states that stay apart, and the
// types changing between blocks.
TEST (VoiceFilterSection, SecondSlotThatOnlyResamplesGivesTheSlotsOneAfterTheOther)
{
    constexpr int n = 200;
    FilterHarness alone (48000.0), inLanes (48000.0), slots (48000.0);
    for (auto* h : { &alone, &inLanes, &slots })
    {
        h->set ("synth_filter1_type", 1.0f);
        h->set ("synth_filter1_pole", 2.0f);
        h->set ("synth_filter1_cf", h->normalisedFor (1200.0));
        h->set ("synth_filter1_reso", 0.6f);
        h->set ("synth_filter1_cf_modsrc1", 8.0f);
        h->set ("synth_filter1_cf_moddep1", 0.3f);
        h->set ("synth_filter2_type", 0.0f);
        h->start();
    }

    FilterLaneRunner runner;
    // Does what processSection does, but in steps: the section prepares its slots, the runner
    // filters them, and the section moves on. It works on the inLanes harness and writes the
    // result back into the block.
    const auto runInLanes = [&inLanes, &runner] (juce::dsp::AudioBlock<float> block)
    {
        auto& h = inLanes;
        h.sourceBlock.clear();
        for (int c = 0; c < 2; ++c)
            h.sourceBlock.copyFrom (c, 0, block.getChannelPointer ((size_t) c), n);
        h.output.clear();
        h.section.beginProcess (juce::dsp::AudioBlock<const float> (h.sourceBlock).getSubBlock (0, (size_t) n),
                                juce::dsp::AudioBlock<float> (h.output).getSubBlock (0, (size_t) n),
                                juce::dsp::AudioBlock<const float> (h.envelopes).getSubBlock (0, (size_t) n),
                                juce::dsp::AudioBlock<const float> (h.modStore).getSubBlock (0, (size_t) n),
                                juce::dsp::AudioBlock<const float> (h.sources), h.note, n);
        // One round may not finish the section, as slots in series can depend on each other.
        // Within a round the order is fixed: add the pending slots, run them, then advance, which
        // needs their results.
        while (! h.section.isFinished())
        {
            // A refused slot ends the lambda here, so the loop does not go on with a slot that was
            // never run.
            for (int k = 0; k < h.section.getNumPendingSlots(); ++k)
                ASSERT_TRUE (runner.add (h.section.getPendingSlot (k)));
            runner.run();
            h.section.advance();
        }
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::copy (block.getChannelPointer ((size_t) c), h.output.getReadPointer (c), n);
    };

    juce::AudioBuffer<float> input (2, n), viaSection (2, n), viaLanes (2, n), viaSlots (2, n);

    // Slot 2's channel states apart while slot 1's are alike: it then takes
    // two lanes where slot 1 takes one, and runs after slot 1's output is copied.
    for (int i = 0; i < n; ++i)
    {
        input.setSample (0, i, 0.3f * std::sin (0.02f * (float) i));
        input.setSample (1, i, -0.2f);
    }
    for (auto* h : { &alone, &inLanes, &slots })
    {
        // Refilled for each harness because processSlot filters in place; without it the second
        // harness would start from the first one's output and end with other states.
        viaSlots.makeCopyOf (input);
        h->processSlot (1, juce::dsp::AudioBlock<float> (viaSlots), n);
    }

    for (int block = 0; block < 12; ++block)
    {
        // Slot 2 a low-pass for a block, then without a ladder again; then
        // slot 1 without one too, then a band-pass.
        for (auto* h : { &alone, &inLanes, &slots })
        {
            // The three harnesses get the same types before each block, so chaining has to stop
            // and resume while the states carry on.
            h->set ("synth_filter2_type", block == 7 ? 1.0f : 0.0f);
            h->set ("synth_filter1_type", block == 9 ? 0.0f : (block >= 10 ? 2.0f : 1.0f));
        }

        for (int i = 0; i < n; ++i)
        {
            const float t = (float) (block * n + i);
            const float x = 0.8f * std::sin (0.07f * t) + (i == 0 ? 0.5f : 0.0f);
            input.setSample (0, i, x);
            // The channels part for blocks 3 and 4 and are alike again from block 5, by which time
            // their states have already drifted apart.
            input.setSample (1, i, block == 3 || block == 4 ? 0.6f * std::sin (0.013f * t) : x);
            // A ramp from 0 to nearly 1, at depth 0.3, moves slot 1's cutoff through the block, so
            // its coefficients change while the second slot runs in the same pass.
            for (auto* h : { &alone, &inLanes, &slots })
                h->modStore.setSample (0, i, (float) i / (float) n);
        }
        for (auto* out : { &viaSection, &viaLanes, &viaSlots })
            out->makeCopyOf (input);

        alone.processSection (0, juce::dsp::AudioBlock<float> (viaSection), n);
        runInLanes (juce::dsp::AudioBlock<float> (viaLanes));
        // The plain meaning of a series: slot 1 filters the buffer in place and slot 2 then takes
        // that result, with no shared pass. Swapping these calls would give another signal
        // whenever both have a ladder.
        slots.processSlot (0, juce::dsp::AudioBlock<float> (viaSlots), n);
        slots.processSlot (1, juce::dsp::AudioBlock<float> (viaSlots), n);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
            {
                ASSERT_FALSE (std::isnan (viaSlots.getSample (c, i)));
                // The reference is the same for both comparisons, so a failure in just one of them
                // points to the section's own run or to the runner.
                ASSERT_EQ (viaSection.getSample (c, i), viaSlots.getSample (c, i)) << "block " << block << ", channel " << c << " at " << i;
                ASSERT_EQ (viaLanes.getSample (c, i), viaSlots.getSample (c, i)) << "block " << block << ", channel " << c << " at " << i;
            }
    }
}
