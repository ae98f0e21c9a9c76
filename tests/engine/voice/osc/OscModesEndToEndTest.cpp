#include <gtest/gtest.h>

#include "engine/voice/VoiceTestRig.h"

// At note-off the plucked strings take the amplitude envelope's release time
// and fade with it; the voice is free once the envelope has ended.
TEST (OscModesEndToEnd, PluckedStringsFadeOverTheReleaseTime)
{
    VoiceTestRig rig (48000.0);
    rig.global.oscMode.store (5);
    rig.osc.units[0].pluckDecay.value.store (1.0f);   // rings for seconds on its own

    rig.noteOn (57);
    rig.renderFor (0.1);
    EXPECT_GT (rig.render(), 0.01f);

    rig.noteOff (57);
    rig.renderFor (0.05);   // the release lasts about 28 ms
    EXPECT_EQ (rig.render(), 0.0f);
    EXPECT_EQ (rig.soundingVoices(), 0);
}
