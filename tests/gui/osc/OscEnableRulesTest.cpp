/*
 * Sets parameters through the fixture and then reads enablement, visibility, opacity, captions and
 * readout text straight from the panels. Most tests walk a table or list in which one row is a
 * combination of parameter values with the outcome it must give. Rows run in order on the same
 * section, so each also checks the change from the state before it. Tests of mere text skip
 * showing the mode, since hidden panels must be up to date as well.
 */
#include "gui/osc/OscSectionFixture.h"

// Power, waveform, unison, AMP Env and Mod OSC mode rules: which controls are
// enabled, shown and captioned, whether the change comes from a click or the host.
namespace
{
using torvin_test::OscSectionFixture;

TEST_F (OscSectionFixture, ThreeOscUnitFollowsPowerWaveformAndUnison)
{
    showMode (1);
    auto& u = section->threeOscPanel().units[1];
    // A row gives the three parameter values and the two outcomes that depend on more than power;
    // what follows power alone is derived in the loop.
    struct Case
    {
        float power, wave, unison;
        bool pwEnabled, unisonKnobsEnabled;
    };
    // Pulse width needs wave 1, and the unison knobs need a unison above 0, but both need power.
    // The row { 0, 1, 3 } meets the first two conditions and still expects everything off.
    const Case cases[] = {
        { 1, 1, 0, true, false }, { 1, 0, 0, false, false }, { 1, 3, 2, false, true },
        { 1, 1, 3, true, true }, { 0, 1, 3, false, false }, { 0, 0, 0, false, false },
    };
    for (const auto& c : cases)
    {
        setParameter ("synth_osc2_onoff", c.power);
        setParameter ("synth_osc2_wave", c.wave);
        setParameter ("synth_osc2_unison", c.unison);
        const bool on = c.power > 0.5f;
        // In JUCE a component counts as enabled only if its parents are too, whereas isVisible
        // reports just its own flag.
        EXPECT_EQ (u.pulseWidth.isEnabled(), c.pwEnabled) << c.power << " " << c.wave << " " << c.unison;
        EXPECT_EQ (u.detune.isEnabled(), c.unisonKnobsEnabled);
        EXPECT_EQ (u.width.isEnabled(), c.unisonKnobsEnabled);
        EXPECT_EQ (u.tune.isEnabled(), on);
        EXPECT_EQ (u.waveform.isEnabled(), on);
        EXPECT_EQ (u.unison.isEnabled(), on);
        EXPECT_EQ (u.phase.isVisible(), on);
        EXPECT_EQ (u.tuneReadout.isVisible(), on);
        // The title and the unison caption are dimmed to half opacity when the unit is off, rather
        // than hidden like the phase control and the tune readout.
        EXPECT_NEAR (u.title.getAlpha(), on ? 1.0f : 0.5f, 0.01f);
        EXPECT_NEAR (u.unisonCaption.getAlpha(), on ? 1.0f : 0.5f, 0.01f);
    }
}

TEST_F (OscSectionFixture, UnitsOfTheOtherModesFollowTheirPower)
{
    struct Case
    {
        const char* what;
        int mode;
        const char* id;
        // The accessors name their return type because a plain auto return would try to copy the
        // component, which cannot be copied.
        std::function<juce::Component& (Torvin_OscillatorMainPanel&)> enabledOnlyWhenOn;
        std::function<juce::Component& (Torvin_OscillatorMainPanel&)> shownOnlyWhenOn;
        // A control that must stay enabled with the power off. In the first two rows it is the
        // power button itself, without which the unit could not be switched on again.
        std::function<juce::Component& (Torvin_OscillatorMainPanel&)> untouched;
    };
    const Case cases[] = {
        { "2osc", 0, "synth_osc1_onoff", [] (auto& s) -> juce::Component& { return s.twoOscPanel().units[0].wave; },
          [] (auto& s) -> juce::Component& { return s.twoOscPanel().units[0].phaseCaption; },
          [] (auto& s) -> juce::Component& { return s.twoOscPanel().units[0].power; } },
        { "modosc", 2, "synth_osc2_onoff", [] (auto& s) -> juce::Component& { return s.modOscPanel().units[1].graph; },
          [] (auto& s) -> juce::Component& { return s.modOscPanel().units[1].fineLabel; },
          [] (auto& s) -> juce::Component& { return s.modOscPanel().units[1].power; } },
        { "pdosc", 3, "synth_osc1_onoff", [] (auto& s) -> juce::Component& { return s.pdOscPanel().units[0].fine; },
          [] (auto& s) -> juce::Component& { return s.pdOscPanel().units[0].phase; },
          [] (auto& s) -> juce::Component& { return s.pdOscPanel().units[0].shape; } },
        { "pluck", 5, "synth_osc2_onoff", [] (auto& s) -> juce::Component& { return s.pluckPanel().units[1].treble; },
          [] (auto& s) -> juce::Component& { return s.pluckPanel().units[1].ampEnv; },
          [] (auto& s) -> juce::Component& { return s.pluckPanel().units[1].title; } },
    };
    for (const auto& c : cases)
    {
        showMode (c.mode);
        // Off comes first, so each row leaves its unit powered for the later row that uses the
        // same parameter, such as synth_osc1_onoff in modes 0 and 3.
        for (float power : { 0.0f, 1.0f })
        {
            setParameter (c.id, power);
            EXPECT_EQ (c.enabledOnlyWhenOn (*section).isEnabled(), power > 0.5f) << c.what;
            EXPECT_EQ (c.shownOnlyWhenOn (*section).isVisible(), power > 0.5f) << c.what;
            EXPECT_TRUE (c.untouched (*section).isEnabled()) << c.what;
        }
    }
}

TEST_F (OscSectionFixture, ModOscPulseWidthOnlyOnPulse)
{
    showMode (2);
    auto& u = section->modOscPanel().units[0];
    // Wave 1 is reached once from below and once from above, so both ways into and out of the
    // enabled state are covered.
    for (int wave : { 0, 1, 2, 1 })
    {
        // The wave selector refreshes on a timer, so the test waits for the expected state before
        // checking it.
        setAndSettle ("synth_osc1_wave2", (float) wave, [&] { return u.pulseWidth.isEnabled() == (wave == 1); });
        EXPECT_EQ (u.pulseWidth.isEnabled(), wave == 1) << wave;
    }
}

TEST_F (OscSectionFixture, PluckAmpEnvDisablesTheDecayControls)
{
    showMode (5);
    auto& u = section->pluckPanel().units[0];
    setParameter ("plk_osc1_aenv", 1);
    // The casts give the list one element type, which it cannot deduce from pointers to different
    // control classes.
    for (juce::Component* c : { (juce::Component*) &u.velocity, (juce::Component*) &u.decay, (juce::Component*) &u.decayLabel,
                                (juce::Component*) &u.decayModulation, (juce::Component*) &u.position })
        EXPECT_FALSE (c->isEnabled());
    for (juce::Component* c : { (juce::Component*) &u.treble, (juce::Component*) &u.body, (juce::Component*) &u.tune,
                                (juce::Component*) &u.octave })
        EXPECT_TRUE (c->isEnabled());
    // A darkening of 1.0 halves each colour channel in JUCE, so a channel of 200 becomes 100.
    // Switching the envelope off must bring back the undimmed colour.
    EXPECT_EQ (u.velLabel.findColour (juce::Label::textColourId), u.themeColour (24).darker (1.0f));
    setParameter ("plk_osc1_aenv", 0);
    EXPECT_TRUE (u.decay.isEnabled());
    EXPECT_EQ (u.velLabel.findColour (juce::Label::textColourId), u.themeColour (24));
}

TEST_F (OscSectionFixture, ModOscCentreFollowsModeAndSyncMode)
{
    showMode (2);
    auto& p = section->modOscPanel();
    struct Case
    {
        int mode;
        float syncMode;
        bool knob1, knob2, syncButton, syncLabel, fmOption, punch;
        const char* caption1;
    };
    // In mode 1 the first knob appears only with sync mode on, while in mode 2 it stays and only
    // its caption changes. Modes 3 and 4 replace the sync button and label with punch, and then
    // mode 3 adds the FM option where mode 4 adds the second knob.
    const Case cases[] = {
        { 0, 0, false, false, true, true, false, false, "Ctrl" },
        { 1, 0, false, false, true, true, false, false, "Sync Pitch" },
        { 1, 1, true, false, true, true, false, false, "Sync Pitch" },
        { 2, 0, true, false, true, true, false, false, "RingMod Dep" },
        { 2, 1, true, false, true, true, false, false, "Ring Pitch" },
        { 3, 0, true, false, false, false, true, true, "FM Dep" },
        { 4, 0, true, true, false, false, false, true, "FM Dep" },
    };
    for (const auto& c : cases)
    {
        setParameter ("synth_modosc_mode", (float) c.mode);
        // Both values are set before anything is checked, because captions and knobs depend on the
        // pair.
        setParameter ("synth_modosc_syncmode", c.syncMode);
        EXPECT_EQ (p.control1.isVisible(), c.knob1) << c.mode << " " << c.syncMode;
        EXPECT_EQ (p.control2.isVisible(), c.knob2) << c.mode;
        EXPECT_EQ (p.syncMode.isVisible(), c.syncButton) << c.mode;
        EXPECT_EQ (p.syncLabel.isVisible(), c.syncLabel) << c.mode;
        EXPECT_EQ (p.fmOption.isVisible(), c.fmOption) << c.mode;
        EXPECT_EQ (p.punch.isVisible(), c.punch) << c.mode;
        // The caption is read from the knob's component name.
        EXPECT_EQ (p.control1.mainKnob.getName(), juce::String (c.caption1)) << c.mode;
    }
}

TEST_F (OscSectionFixture, ModOscControlTextShowsHertzOnlyForRingPitch)
{
    auto& p = section->modOscPanel();
    setParameter ("synth_modosc_mode", 2);
    setParameter ("synth_modosc_syncmode", 1);
    // The text is made from the knob position that is passed in, not from the current value: the
    // ends 0 and 1 span almost ten octaves.
    EXPECT_EQ (p.getControlValueText (0.0), "20.6 Hz");
    EXPECT_EQ (p.getControlValueText (1.0), "19912.1 Hz");
    setParameter ("synth_modosc_syncmode", 0);
    EXPECT_EQ (p.getControlValueText (0.5), "50%");
    setParameter ("synth_modosc_mode", 1);
    setParameter ("synth_modosc_syncmode", 1);
    // Sync mode is still 1 here, so it is mode 1 that brings back the percentage; hertz needs both
    // mode 2 and sync mode 1.
    EXPECT_EQ (p.getControlValueText (0.0), "0%");
}

TEST_F (OscSectionFixture, ModOscSyncPitchSnapsToZero)
{
    setParameter ("synth_modosc_mode", 1);
    // 0.005 is close enough to zero to be pulled onto it in mode 1, while the same drag passes
    // through unchanged in mode 2.
    EXPECT_DOUBLE_EQ (section->modOscPanel().control1.mainKnob.snapValue (0.005, juce::Slider::absoluteDrag), 0.0);
    setParameter ("synth_modosc_mode", 2);
    EXPECT_DOUBLE_EQ (section->modOscPanel().control1.mainKnob.snapValue (0.005, juce::Slider::absoluteDrag), 0.005);
}

TEST_F (OscSectionFixture, ReadoutsFollowTuneAndFine)
{
    setParameter ("synth_osc1_tune", 7);
    // The fine readout shows 50 cents per unit, so -0.36 reads as -18 cent.
    setParameter ("synth_osc1_fine", -0.36f);
    // The panels share the first oscillator's parameters, so one change must reach the readouts of
    // them all, shown or not.
    EXPECT_EQ (section->threeOscPanel().units[0].tuneReadout.getText(), "+7 st");
    EXPECT_EQ (section->threeOscPanel().units[0].fineReadout.getText(), "-18 cent");
    EXPECT_EQ (section->twoOscPanel().units[0].tuneValue.getText(), "+7 st");
    EXPECT_EQ (section->modOscPanel().units[0].tuneLabel.getText(), "+7 st");
    EXPECT_EQ (section->pdOscPanel().units[0].tuneValue.getText(), "+7 st");
    EXPECT_EQ (section->pdOscPanel().units[0].fineValue.getText(), "-18 cent");
    EXPECT_EQ (section->pluckPanel().units[0].tuneReadout.getText(), "+7 st");
    setParameter ("synth_osc1_tune", 0);
    // A positive tune carries a plus sign, as in +7, but zero has none.
    EXPECT_EQ (section->pluckPanel().units[0].tuneReadout.getText(), "0 st");
}
} // namespace
