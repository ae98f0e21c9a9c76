#include <gtest/gtest.h>

#include "engine/voice/VoiceTestRig.h"

#include <cmath>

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
        const double expected = 440.0 * std::pow (2.0, (c.note - 69) / 12.0);
        const double f = rig.peakFrequency();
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
        EXPECT_LT (rig.renderFor (0.1), 1.0e-6f) << oscMode;   // the Mod OSC sub at level 0 is practically silent
        rig.osc.units[0].enabled.store (true);
        EXPECT_GT (rig.renderFor (0.1), 0.01f) << oscMode;
    }
}

TEST (TorvinVoiceOscModes, LegatoGlideMovesTheSoundingVoice)
{
    for (const int oscMode : { 1, 2 })
    {
        VoiceTestRig rig (48000.0);
        rig.setMode (2, 6);   // legato
        rig.global.oscMode.store (oscMode);
        rig.global.mixerLevels[2].value.store (0.0f);
        rig.osc.units[0].wave.store (3.0f);
        rig.osc.units[0].wave2.store (2.0f);
        rig.noteOn (57);
        rig.renderFor (0.05);
        rig.noteOn (69);   // held 57: a legato change of the same voice
        rig.renderFor (0.1);
        EXPECT_EQ (rig.soundingVoices(), 1) << oscMode;
        EXPECT_NEAR (rig.peakFrequency(), 440.0, 2.0) << oscMode;
    }
}
