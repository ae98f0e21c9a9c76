/*
 * Sets up a synthesiser rig by storing settings in its models, sends notes, renders blocks and
 * judges the sound that comes out. Settings that must hold from a note's start are stored before
 * the note is sent, since sending a note already renders a block. The pitch tests measure a
 * spectral peak, while the silence test looks at block peaks. The last two tests render the same
 * phrase twice with one thing changed and compare sample by sample, which works because the random
 * seeds are restarted before each render.
 */
#include <gtest/gtest.h>

#include "engine/voice/VoiceTestRig.h"
#include "engine/voice/mod/ModulatorRig.h"
#include "dsp/kernels/RandomSeed.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

// Oscillator modes 1 ("3OSC") and 2 ("Mod OSC") through the synthesiser,
// the voice and its filter section: each plays the note's pitch.
TEST (TorvinVoiceOscModes, ModesOneAndTwoPlayTheNotePitch)
{
    struct Case { int oscMode; float wave; int unison; int note; };
    const Case cases[] = {
        { 1, 3.0f, 0, 69 }, { 1, 0.0f, 6, 60 }, { 1, 2.0f, 2, 57 },
        { 2, 0.0f, 0, 69 }, { 2, 2.0f, 0, 60 },
    };
    for (const auto& c : cases)
    {
        VoiceTestRig rig (48000.0);
        rig.global.oscMode.store (c.oscMode);
        rig.global.mixerLevels[2].value.store (0.0f);
        rig.osc.units[0].wave.store (c.wave);
        rig.osc.units[0].wave2.store (c.wave);
        rig.osc.units[0].unisonCount.store (c.unison);
        rig.osc.units[0].detune.value.store (0.0f);
        rig.osc.units[0].edge.value.store (1.0f);

        rig.noteOn (c.note);
        rig.renderFor (0.1);
        // Equal temperament around A4: note 57 gives 440 * 2^(-12/12) = 220 Hz and note 60 gives
        // about 261.63 Hz.
        const double expected = 440.0 * std::pow (2.0, (c.note - 69) / 12.0);
        const double f = rig.peakFrequency();
        // The error is in cents, so one limit suits every note. 3 cents at 440 Hz is about 0.76
        // Hz, roughly half of a 1.46 Hz FFT bin, so the peak search has to interpolate between
        // bins. Cases with unison get 12 cents, about 1.8 Hz at note 60.
        EXPECT_NEAR (1200.0 * std::log2 (f / expected), 0.0, c.unison > 0 ? 12.0 : 3.0)
            << "mode " << c.oscMode << " wave " << c.wave << " unison " << c.unison << ": " << f;
        EXPECT_EQ (rig.voice (0)->getOscMode(), c.oscMode);
    }
}

TEST (TorvinVoiceOscModes, TheModesEnginesPlayNotAStandIn)
{
    // With its only oscillator switched off the mode is silent; a stand-in tone would sound.
    for (const int oscMode : { 1, 2 })
    {
        VoiceTestRig rig (48000.0);
        rig.global.oscMode.store (oscMode);
        rig.global.mixerLevels[2].value.store (0.0f);
        rig.osc.units[0].enabled.store (false);
        rig.noteOn (60);
        // renderFor returns the peak of its last block alone, so a click at the note's start would
        // not count here.
        EXPECT_LT (rig.renderFor (0.1), 1.0e-6f) << oscMode;   // the Mod OSC sub at level 0 is practically silent
        // The note is still held and no new one is sent, so the sounding voice itself has to take
        // up the switch.
        rig.osc.units[0].enabled.store (true);
        EXPECT_GT (rig.renderFor (0.1), 0.01f) << oscMode;
    }
}

TEST (TorvinVoiceOscModes, LegatoGlideMovesTheSoundingVoice)
{
    for (const int oscMode : { 1, 2 })
    {
        VoiceTestRig rig (48000.0);
        // setMode releases all voices, so it has to come before the first note.
        rig.setMode (2, 6);   // legato
        rig.global.oscMode.store (oscMode);
        rig.global.mixerLevels[2].value.store (0.0f);
        rig.osc.units[0].wave.store (3.0f);
        rig.osc.units[0].wave2.store (2.0f);
        rig.noteOn (57);
        rig.renderFor (0.05);
        // Note 69 is an octave above 57, so the peak has to move from 220 to 440 Hz. The 0.1 s
        // rendered next gives the pitch time to arrive before it is measured.
        rig.noteOn (69);   // held 57: a legato change of the same voice
        rig.renderFor (0.1);
        EXPECT_EQ (rig.soundingVoices(), 1) << oscMode;
        EXPECT_NEAR (rig.peakFrequency(), 440.0, 2.0) << oscMode;
    }
}

namespace
{
// Every unit of the mode sounding with vibrato, modulated levels, pans,
// shapes and noise; notes that start in different blocks, one released.
std::vector<float> renderBusyPhrase (int oscMode, bool sharedScratch)
{
    // The two renders are compared bit by bit, so both must draw the same random numbers. Without
    // the restart the second would carry on from where the first stopped.
    vxdsp::restartRandomSeeds();
    auto rig = std::make_unique<ModulatorRig> (48000.0, 256);
    rig->synth.setSharesVoiceScratch (sharedScratch);
    auto& g = rig->global;
    g.oscMode.store (oscMode);

    for (int k = 0; k < 2; ++k)
    {
        auto& u = rig->lfo.units[k];
        u.enabled.store (true);
        u.wave.store (k);
        u.rate.store (0.6f + 0.1f * (float) k);
        u.bipolar.store (true);
    }

    for (int u = 0; u < 3; ++u)
    {
        rig->osc.units[u].enabled.store (true);
        rig->osc.units[u].wave.store ((float) u);
        g.mixerLevels[u].value.store (0.6f);
        g.mixerPans[u].value.store (0.2f * (float) u);
        g.vibratoDepths[u].value.store (0.5f);
    }
    route (g.mixerLevels[0], 8, 0.4f);
    route (g.mixerPans[1], 9, 0.8f);
    route (g.vibratoDepths[3], 9, 0.5f);
    route (rig->osc.units[0].pdX, 8, 0.6f);
    route (rig->osc.units[1].pulseWidth, 9, 0.5f);
    g.noiseLevel.value.store (0.3f);
    route (g.noiseLevel, 8, 0.3f);
    route (g.noisePan, 9, 0.7f);
    g.vibratoRateHz.store (5.5f);
    for (auto& v : g.vectorOscs)
    {
        v.volume.value.store (0.7f);
        route (v.pan, 8, 0.5f);
    }

    std::vector<float> out;
    for (int block = 0; block < 48; ++block)
    {
        juce::MidiBuffer midi;
        // Notes start in blocks 0, 6, 12, 18 and 24. 5 * block / 6 is evaluated from the left, so
        // they are 43, 48, 53, 58 and 63, with velocities 70 to 94. Position 17 puts each start
        // inside a block, not on its edge.
        if (block % 6 == 0 && block < 30)
            midi.addEvent (juce::MidiMessage::noteOn (1, 43 + 5 * block / 6, (juce::uint8) (70 + block)), 17);
        // Note 48 is the second one, started in block 6. Its release has the last 15 blocks, 80
        // ms, to be heard beside the held notes.
        if (block == 33)
            midi.addEvent (juce::MidiMessage::noteOff (1, 48), 100);
        rig->render (midi);
        // The channels are appended one after the other per block, 256 left samples and then 256
        // right. A reported index i therefore belongs to block i / 512, and to the right channel
        // if i % 512 is 256 or more.
        for (int ch = 0; ch < 2; ++ch)
            out.insert (out.end(), rig->buffer.getReadPointer (ch), rig->buffer.getReadPointer (ch) + rig->blockSize);
    }
    return out;
}
} // namespace

// The voices work one after another in the synthesiser's shared blocks:
// each renders what it renders in blocks of its own. (Vec OSC needs the
// processor's wavetables; OscModeRender plays it.)
TEST (TorvinVoiceOscModes, VoicesSharingTheWorkBlocksRenderAsWithTheirOwn)
{
    for (const int oscMode : { 0, 1, 2, 3, 5 })
    {
        const auto own = renderBusyPhrase (oscMode, false);
        const auto shared = renderBusyPhrase (oscMode, true);
        ASSERT_EQ (shared.size(), own.size());

        // The size of the vector stands for "no difference", which is what the last check expects.
        size_t firstDifference = own.size();
        double power = 0.0;
        for (size_t i = 0; i < own.size(); ++i)
        {
            // The comparison is of bits, so 0.0 and -0.0 count as different. The power is summed
            // as well because two silent renders would also be equal; the limit of 1.0e-5 is an
            // RMS of about 0.003.
            power += (double) own[i] * own[i];
            if (firstDifference == own.size() && std::memcmp (&own[i], &shared[i], sizeof (float)) != 0)
                firstDifference = i;
        }

        EXPECT_GT (power / (double) own.size(), 1.0e-5) << "mode " << oscMode << " is silent";
        EXPECT_EQ (firstDifference, own.size()) << "mode " << oscMode << ": first different sample";
    }
}

// Noise adds to what the oscillators play in every mode that has it, through
// the filters and past them.
TEST (TorvinVoiceOscModes, NoiseSoundsInEveryModeThatHasIt)
{
    for (const int oscMode : { 0, 1, 2, 3, 5 })
        for (const bool filtered : { true, false })
        {
            std::vector<float> out[2];

            for (int noise = 0; noise < 2; ++noise)
            {
                // Restarted for the run without noise and again for the run with it, so that
                // whatever random numbers the oscillators use are alike and the difference between
                // the runs comes from the noise.
                vxdsp::restartRandomSeeds();
                VoiceTestRig rig (48000.0);
                rig.global.oscMode.store (oscMode);
                rig.global.noiseLevel.value.store (noise == 1 ? 0.5f : 0.0f);
                for (auto& f : rig.filter.filters)
                    f.noiseIn.store (filtered);

                rig.noteOn (60);
                for (int block = 0; block < 20; ++block)
                {
                    rig.render();
                    out[noise].insert (out[noise].end(), rig.buffer.getReadPointer (0), rig.buffer.getReadPointer (0) + rig.blockSize);
                }
            }

            float largest = 0.0f;
            for (size_t i = 0; i < out[0].size(); ++i)
                largest = juce::jmax (largest, std::abs (out[1][i] - out[0][i]));
            EXPECT_GT (largest, 0.01f) << "mode " << oscMode << (filtered ? ", filtered" : ", past the filters");
        }
}
