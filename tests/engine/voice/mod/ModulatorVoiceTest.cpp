/*
 * Plays notes through a whole synthesiser and checks that modulation arrives in the voices. Pitch
 * is measured by counting crossings in the audio, while modulator values are read from the rig's
 * displayBlock or from the global display values. Where a modulator can run per voice or shared
 * between voices, the tests take both ways, as trigger 0 and 1. The last test compares two renders
 * bit by bit and so restarts the random seeds before each.
 */
#include "ModulatorRig.h"
#include "dsp/kernels/RandomSeed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

TEST (ModulatorVoice, LfoOnOscillatorPitchBendsTheRenderedNote)
{
    struct Case
    {
        const char* name;
        bool routed;
        int trigger;   // 0 per voice, 1 shared
    };
    const Case cases[] = { { "per voice", true, 0 }, { "shared", true, 1 }, { "not routed", false, 0 } };

    for (const auto& c : cases)
    {
        ModulatorRig rig (48000.0);
        auto& u = rig.lfo.units[0];
        u.enabled.store (true);
        u.wave.store (0);          // "Sin": 0 at the cycle's start, 1 half-way
        u.sync.store (1);
        u.rate.store (0.4f);       // one bar at 120 bpm: 2 s
        u.retrigger.store (true);
        u.triggerMode.store (c.trigger);
        if (c.routed)
            route (rig.osc.units[0].tune, 8, 1.0f);   // LFO1, up to +12 semitones

        rig.render();   // the shared flags follow the trigger mode
        rig.noteOn (57);
        const int start = rig.countCrossings (0.1);
        // The first count takes 0.1 s, so this wait ends near 0.95 s and the second count lies
        // evenly around the peak at 1 s.
        rig.renderFor (0.85);
        const int middle = rig.countCrossings (0.1);   // around 1 s: the LFO's peak

        // Twelve semitones double the frequency, so the counts should stand near 2 to 1. The
        // tolerance allows for whole-number counts and for the LFO moving while they are taken.
        if (c.routed)
            EXPECT_NEAR ((double) middle / start, 2.0, 0.15) << c.name << ": " << start << " then " << middle;
        else
            EXPECT_NEAR (middle, start, 1) << c.name;
    }
}

TEST (ModulatorVoice, EveryModulatorReachesTheVoiceBlock)
{
    for (const int trigger : { 0, 1 })
    {
        ModulatorRig rig (48000.0);
        rig.lfo.units[1].enabled.store (true);
        rig.lfo.units[1].offset.store (1.0f);              // LFO2: constant 1
        rig.lfo.units[1].triggerMode.store (trigger);
        rig.sah.on.store (true);
        rig.sah.offset.store (0.0f);                        // S&H: held at 1e-8
        rig.sah.trigger.store (trigger);
        auto& seq = rig.stepSeq.units[0];
        seq.enabled.store (true);
        seq.triggerMode.store (trigger);
        // With every step alike, the result does not depend on which step the sequencer has
        // reached.
        for (auto& v : seq.stepValues)
            v.store (0.3f);                                 // SEQ1: 0.3
        rig.macros.macroValues[0].store (-0.5f);
        rig.math.mathUnits[0].source1.store (9);            // LFO2
        rig.math.mathUnits[0].source2.store (18);           // x Macro1
        rig.math.updateActiveFlag (0);

        rig.render();
        rig.noteOn (60);
        rig.render();

        const auto& d = rig.displayBlock;
        // Reads the end of the block that follows the note's start.
        const int last = rig.blockSize - 1;
        EXPECT_EQ (d.getSample (1, last), 1.0f) << "LFO2, trigger " << trigger;
        EXPECT_NEAR (d.getSample (2, last), 1.0e-8f, 1.0e-9f) << "S&H, trigger " << trigger;
        EXPECT_EQ (d.getSample (3, last), 0.3f) << "SEQ1, trigger " << trigger;
        EXPECT_EQ (d.getSample (12, last), -0.5f) << "Macro1, trigger " << trigger;
        EXPECT_EQ (d.getSample (10, last), -0.5f) << "MATH1 = LFO2 x Macro1, trigger " << trigger;
        // The global display counts its slots 7 above the block's channels: LFO2 in channel 1 is
        // slot 8 and SEQ1 in channel 3 is slot 10.
        EXPECT_EQ (rig.global.modulationDisplay[8].load(), 1.0f);
        EXPECT_EQ (rig.global.modulationDisplay[10].load(), 0.3f);
    }
}

TEST (ModulatorVoice, MultiPointEnvelopeReleasesWithTheNote)
{
    for (const int trigger : { 0, 1 })
    {
        ModulatorRig rig (48000.0);
        rig.global.stepSeqModes[2].store (1);
        auto& u = rig.stepSeq.units[2];
        u.enabled.store (true);
        u.triggerMode.store (trigger);
        u.rate.store (1.0f);          // 0.1 s curve
        u.retrigger.store (true);
        u.sustainOn.store (true);
        u.sustainPos.store (0.5f);
        // On a straight line from 0 to 1 the level equals the position on the curve, so the checks
        // below read directly how far it has played.
        std::vector<float> ramp (1024);
        for (int i = 0; i < 1024; ++i)
            ramp[(size_t) i] = (float) i / 1023.0f;
        rig.stepSeq.replaceEnvelopeTable (ramp.data(), 1024, 2);

        rig.render();
        rig.noteOn (60);
        // Twice the length of the curve, so without the hold at 0.5 it would have reached its end
        // by now.
        rig.renderFor (0.2);
        EXPECT_NEAR (rig.displayBlock.getSample (5, 0), 0.5f, 0.01f) << "held at the sustain point, trigger " << trigger;

        rig.noteOff (60);
        // Half of the 0.1 s curve is left after the hold, which takes about 0.05 s, so this is
        // long enough to reach the end.
        rig.renderFor (0.1);
        EXPECT_NEAR (rig.displayBlock.getSample (5, 0), 0.99f, 0.01f) << "played to the end, trigger " << trigger;
    }
}

TEST (ModulatorVoice, ExtremeSettingsStayFiniteAtEveryRate)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const int trigger : { 0, 1 })
        {
            ModulatorRig rig (rate, 512);
            rig.setExtremeSettings (trigger);

            // Also ends the loops over rounds and blocks once a sample is not finite, since
            // nothing after that could change the result.
            bool finite = true;
            for (int round = 0; round < 6 && finite; ++round)
            {
                juce::MidiBuffer midi;
                // Round 0 plays notes 30, 50, 70 and 90 at samples 0, 7, 14 and 21, and each round
                // moves them up by one. The highest, 95, stays within the MIDI range.
                for (int n = 0; n < 4; ++n)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 30 + 20 * n + round, (juce::uint8) 127), n * 7);
                rig.render (midi);
                for (int b = 0; b < 20 && finite; ++b)
                {
                    rig.render();
                    for (int c = 0; c < 2; ++c)
                        for (int s = 0; s < rig.blockSize; ++s)
                            finite = finite && std::isfinite (rig.buffer.getSample (c, s));
                    for (int c = 0; c < 16; ++c)
                        for (int s = 0; s < rig.blockSize; ++s)
                            finite = finite && std::isfinite (rig.displayBlock.getSample (c, s));
                }
                // Takes the same round offset as the notes above, or they would stay held into the
                // next round.
                rig.render (ModulatorRig::notesOff (30 + round));
            }
            EXPECT_TRUE (finite) << rate << " Hz, trigger " << trigger;
        }
    }
}

// Block-rate modulation (the envelopes', the filters' and the portamento's)
// reads the samples of the piece being rendered only: a host block shorter
// than the prepared maximum sounds the same as with that maximum prepared.
// Stale samples past the piece used to take part in the block's maximum.
TEST (ModulatorVoice, BlockRateModulationReadsOnlyThePieceRendered)
{
    struct Case
    {
        const char* name;
        std::function<void (ModulatorRig&)> addRoute;
    };
    const Case cases[] = {
        { "filter 1's resonance", [] (ModulatorRig& r) { route (r.filter.filters[0].resonance, 8, 0.9f); } },
        { "filter 1's envelope depth", [] (ModulatorRig& r) { route (r.filter.filters[0].envDepth, 8, -0.9f); } },
        { "the amp envelope's sustain", [] (ModulatorRig& r) { route (r.env.envelopes[0].sustain, 8, 0.9f); } },
    };
    constexpr int piece = 64;

    for (const auto& c : cases)
    {
        std::vector<float> out[2];

        // The first pass prepares for exactly the 64 samples it renders, the second for 256.
        for (const int prepared : { piece, 4 * piece })
        {
            // Both passes have to start from the same random numbers, or they could differ for
            // reasons that have nothing to do with the block size.
            vxdsp::restartRandomSeeds();
            ModulatorRig rig (48000.0, prepared);
            auto& u = rig.lfo.units[0];
            u.enabled.store (true);
            u.wave.store (0);
            u.bipolar.store (true);
            u.rate.store (0.8f);
            auto& f = rig.filter.filters[0];
            f.type.store (1);
            f.cutoff.value.store (0.4f);
            f.resonance.value.store (0.3f);
            // Lets envelope 1 drive the filter. Its decay to 0.2, set below, keeps it moving, so a
            // routed change of the envelope depth has something to act on.
            f.envSource.store (1);
            f.envDepth.value.store (0.5f);
            rig.env.envelopes[0].sustain.value.store (0.5f);
            rig.env.envelopes[1].decay.value.store (0.3f);
            rig.env.envelopes[1].sustain.value.store (0.2f);
            c.addRoute (rig);

            // Changed only after the rig has been prepared. In the second pass this leaves 192
            // samples behind each piece that must have no influence on the sound.
            rig.blockSize = piece;
            rig.render();
            rig.noteOn (57);
            auto& result = out[prepared == piece ? 0 : 1];
            // 400 blocks of 64 samples are 25600 samples, a little over half a second at 48 kHz.
            for (int block = 0; block < 400; ++block)
            {
                rig.render();
                result.insert (result.end(), rig.buffer.getReadPointer (0), rig.buffer.getReadPointer (0) + piece);
            }
        }

        ASSERT_EQ (out[0].size(), out[1].size());
        size_t firstDifference = out[0].size();
        for (size_t i = 0; i < out[0].size() && firstDifference == out[0].size(); ++i)
            if (std::memcmp (&out[0][i], &out[1][i], sizeof (float)) != 0)
                firstDifference = i;
        EXPECT_EQ (firstDifference, out[0].size()) << c.name << ": first different sample";
        // Two silent renders would also be equal, so the note has to be heard for the comparison
        // to count.
        EXPECT_GT (*std::max_element (out[0].begin(), out[0].end()), 0.01f) << c.name;
    }
}
