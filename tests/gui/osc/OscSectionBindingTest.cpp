/*
 * Checks bindings with tables that pair a parameter id with a function that finds the control in a
 * given section. For each row the control is moved and the parameter read, then the parameter is
 * set as a host would and the control read back. Several panels bind the same parameter, so an id
 * may occur more than once with a different control each time. Sliders, buttons and combo boxes
 * answer at once, while segmented selectors need pending messages and a timed refresh. The
 * remaining tests cover modulation depths, the absence of needless writes and the ids that
 * controls report.
 */
#include "gui/osc/OscSectionFixture.h"

// Every oscillator control of the six modes' panels moves its parameter, and
// follows host-side changes, on the processor's real parameter state.
namespace
{
using torvin_test::OscSectionFixture;
using Section = Torvin_OscillatorMainPanel;

struct SliderCase
{
    juce::String id;
    // A function rather than a reference, since the table is built without a section and the
    // control is looked up when the row is used.
    std::function<juce::Slider& (Section&)> slider;
    // The two values differ in each row; if they were equal, the host check would pass on a slider
    // that ignores its parameter.
    double userValue, hostValue;
};

// Reaches the plain slider inside a modulatable knob, so knobs and bare sliders fit the same
// table.
juce::Slider& knob (VxModulatableKnob& k) { return k.mainKnob; }

std::vector<SliderCase> sliderCases()
{
    std::vector<SliderCase> cases;
    // Units count from 0 but ids from 1: n = 0 gives units[0] and synth_osc1_tune. The lambdas
    // capture n by value because they run after the loop has ended.
    for (int n = 0; n < 2; ++n)
    {
        const juce::String o = "synth_osc" + juce::String (n + 1);
        cases.push_back ({ o + "_tune", [n] (Section& s) -> juce::Slider& { return knob (s.twoOscPanel().units[n].tune); }, 5, -3 });
        cases.push_back ({ o + "_fine", [n] (Section& s) -> juce::Slider& { return knob (s.twoOscPanel().units[n].fine); }, 0.5, -0.25 });
        cases.push_back ({ o + "_pw", [n] (Section& s) -> juce::Slider& { return knob (s.twoOscPanel().units[n].pulseWidth); }, 0.2, 0.7 });
        cases.push_back ({ o + "_wmorph", [n] (Section& s) -> juce::Slider& { return knob (s.twoOscPanel().units[n].wave.knob); }, 0.3, 0.8 });
        cases.push_back ({ o + "_phpos", [n] (Section& s) -> juce::Slider& { return s.twoOscPanel().units[n].phase; }, 40, 90 });
        cases.push_back ({ o + "_edge", [n] (Section& s) -> juce::Slider& { return knob (s.modOscPanel().units[n].edge); }, 0.3, 0.6 });
        // The same id as the two-oscillator pulse width above, but another slider, so the binding
        // of this panel needs its own row.
        cases.push_back ({ o + "_pw", [n] (Section& s) -> juce::Slider& { return knob (s.modOscPanel().units[n].pulseWidth); }, 0.25, 0.65 });
        cases.push_back ({ o + "_tune", [n] (Section& s) -> juce::Slider& { return knob (s.pdOscPanel().units[n].tune); }, 2, 11 });
        cases.push_back ({ o + "_phpos", [n] (Section& s) -> juce::Slider& { return s.pdOscPanel().units[n].phase; }, 12, 77 });
        // The unit number ends the x and y ids but sits in the middle of the range id:
        // synth_pdosc_x1 against synth_pdosc1_yrange.
        cases.push_back ({ "synth_pdosc_x" + juce::String (n + 1), [n] (Section& s) -> juce::Slider& { return knob (s.pdOscPanel().units[n].shape.xKnob); }, 0.2, 0.9 });
        cases.push_back ({ "synth_pdosc_y" + juce::String (n + 1), [n] (Section& s) -> juce::Slider& { return knob (s.pdOscPanel().units[n].shape.yKnob); }, 0.3, 0.1 });
        cases.push_back ({ "synth_pdosc" + juce::String (n + 1) + "_yrange", [n] (Section& s) -> juce::Slider& { return s.pdOscPanel().units[n].shape.multiplier; }, 2.0, 4.5 });
        // The plucked string's own controls use this prefix, while its fine tuning below shares
        // the general oscillator parameter.
        const juce::String p = "plk_osc" + juce::String (n + 1);
        cases.push_back ({ p + "_vel", [n] (Section& s) -> juce::Slider& { return s.pluckPanel().units[n].velocity; }, 0.4, 0.9 });
        cases.push_back ({ p + "_treble", [n] (Section& s) -> juce::Slider& { return knob (s.pluckPanel().units[n].treble); }, 0.1, 0.6 });
        cases.push_back ({ p + "_pos", [n] (Section& s) -> juce::Slider& { return knob (s.pluckPanel().units[n].position); }, 0.2, 0.7 });
        cases.push_back ({ p + "_body", [n] (Section& s) -> juce::Slider& { return knob (s.pluckPanel().units[n].body); }, 0.3, 0.8 });
        cases.push_back ({ p + "_dec", [n] (Section& s) -> juce::Slider& { return s.pluckPanel().units[n].decay; }, 0.15, 0.95 });
        cases.push_back ({ o + "_fine", [n] (Section& s) -> juce::Slider& { return knob (s.pluckPanel().units[n].fine); }, 0.1, -0.1 });
    }
    // A separate loop, as this panel has three units and the ones above are indexed only up to
    // two.
    for (int n = 0; n < 3; ++n)
    {
        const juce::String o = "synth_osc" + juce::String (n + 1);
        cases.push_back ({ o + "_detune", [n] (Section& s) -> juce::Slider& { return knob (s.threeOscPanel().units[n].detune); }, 0.1, 0.9 });
        cases.push_back ({ o + "_wid", [n] (Section& s) -> juce::Slider& { return knob (s.threeOscPanel().units[n].width); }, 0.2, 0.4 });
        cases.push_back ({ o + "_tune", [n] (Section& s) -> juce::Slider& { return knob (s.threeOscPanel().units[n].tune); }, -7, 4 });
        cases.push_back ({ o + "_pw", [n] (Section& s) -> juce::Slider& { return knob (s.threeOscPanel().units[n].pulseWidth); }, 0.15, 0.85 });
    }
    // These two belong to the whole panel, not to one unit, so they have no number and are added
    // once.
    cases.push_back ({ "synth_modosc_ctrl", [] (Section& s) -> juce::Slider& { return knob (s.modOscPanel().control1); }, 0.2, 0.7 });
    cases.push_back ({ "synth_modosc_ctrl2", [] (Section& s) -> juce::Slider& { return knob (s.modOscPanel().control2); }, 0.3, 0.9 });
    return cases;
}

TEST_F (OscSectionFixture, EverySliderMovesItsParameterAndFollowsTheHost)
{
    for (auto& c : sliderCases())
    {
        auto& slider = c.slider (*section);
        // The synchronous notification runs the slider's listeners before the call returns, so the
        // parameter can be read on the next line.
        slider.setValue (c.userValue, juce::sendNotificationSync);
        EXPECT_NEAR (value (c.id), c.userValue, 1.0e-4) << c.id.toStdString();
        // The slider now stands at the user value, so it can reach the host value only by
        // following the parameter. The tolerance absorbs float rounding.
        setParameter (c.id, (float) c.hostValue);
        EXPECT_NEAR (slider.getValue(), c.hostValue, 1.0e-4) << c.id.toStdString();
    }
}

TEST_F (OscSectionFixture, ModulationSlotsAreBound)
{
    // Slots count from 0 and the id suffix from 1, so slots[1] writes moddep2.
    auto& slot = section->threeOscPanel().units[1].tune.slots[1];
    slot.setDepth (0.5);
    EXPECT_NEAR (value ("synth_osc2_tune_moddep2"), 0.5f, 1.0e-4);
    auto& decaySlot = section->pluckPanel().units[0].decayModulation.slots[0];
    // A depth can be negative and must arrive with its sign.
    decaySlot.setDepth (-0.25);
    EXPECT_NEAR (value ("plk_osc1_dec_moddep1"), -0.25f, 1.0e-4);
    auto& yrangeSlot = section->pdOscPanel().units[1].shape.multiplierSlots.slots[1];
    yrangeSlot.setDepth (0.75);
    EXPECT_NEAR (value ("synth_pdosc2_yrange_moddep2"), 0.75f, 1.0e-4);
}

struct ButtonCase
{
    const char* id;
    std::function<juce::Button& (Section&)> button;
};

TEST_F (OscSectionFixture, EveryToggleMovesItsParameterAndFollowsTheHost)
{
    // Ids recur where panels share a parameter: the sub wave button is checked in two panels, and
    // the first oscillator's power in two as well.
    const ButtonCase cases[] = {
        { "synth_oscsync", [] (Section& s) -> juce::Button& { return s.twoOscPanel().syncButton; } },
        { "synth_osc1_onoff", [] (Section& s) -> juce::Button& { return s.twoOscPanel().units[0].power; } },
        { "synth_osc3_onoff", [] (Section& s) -> juce::Button& { return s.threeOscPanel().units[2].power; } },
        { "synth_osc2_onoff", [] (Section& s) -> juce::Button& { return s.modOscPanel().units[1].power; } },
        { "synth_osc1_onoff", [] (Section& s) -> juce::Button& { return s.pdOscPanel().units[0].power; } },
        { "synth_osc2_onoff", [] (Section& s) -> juce::Button& { return s.pluckPanel().units[1].power; } },
        { "plk_osc1_aenv", [] (Section& s) -> juce::Button& { return s.pluckPanel().units[0].ampEnv; } },
        { "synth_modosc_syncmode", [] (Section& s) -> juce::Button& { return s.modOscPanel().syncMode; } },
        { "synth_modosc_fmopt", [] (Section& s) -> juce::Button& { return s.modOscPanel().fmOption; } },
        { "synth_modosc_fmpunch", [] (Section& s) -> juce::Button& { return s.modOscPanel().punch; } },
        { "synth_sub_wave", [] (Section& s) -> juce::Button& { return s.twoOscPanel().sub.waveButton; } },
        { "synth_sub_wave", [] (Section& s) -> juce::Button& { return s.pluckPanel().sub.waveButton; } },
    };
    for (const auto& c : cases)
    {
        auto& b = c.button (*section);
        const bool before = b.getToggleState();
        // Button and parameter must agree before anything is touched, otherwise the flip below
        // would prove nothing.
        EXPECT_EQ (value (c.id) > 0.5f, before) << c.id;
        b.setToggleState (! before, juce::sendNotificationSync);
        EXPECT_EQ (value (c.id) > 0.5f, ! before) << c.id;
        // The host puts back the original state. A button that began lit is switched off by the
        // click, then must light again when the host sends 1. Later rows with the same id
        // therefore start from where this one did.
        setParameter (c.id, before ? 1.0f : 0.0f);
        EXPECT_EQ (b.getToggleState(), before) << c.id;
    }
}

struct SelectorCase
{
    const char* id;
    std::function<juce::Slider& (Section&)> hidden;
    // Returns the button for an index; that index is also the value the parameter takes when the
    // button is clicked.
    std::function<juce::Button& (Section&, int)> segment;
    // Number of segments, from which the test takes the last one as its click target.
    int count;
    // Oscillator mode whose panel holds the selector; it is shown before the click.
    int mode;
};

TEST_F (OscSectionFixture, EverySegmentedSelectorSetsItsParameterAndLightsTheHostValue)
{
    const SelectorCase cases[] = {
        { "synth_osc1_wave", [] (Section& s) -> juce::Slider& { return s.threeOscPanel().units[0].waveform.indexSlider; },
          [] (Section& s, int i) -> juce::Button& { return s.threeOscPanel().units[0].waveform.buttons[i]; }, 4, 1 },
        { "synth_osc2_oct", [] (Section& s) -> juce::Slider& { return s.threeOscPanel().units[1].octave.indexSlider; },
          [] (Section& s, int i) -> juce::Button& { return s.threeOscPanel().units[1].octave.buttons[i]; }, 5, 1 },
        { "synth_osc2_wave2", [] (Section& s) -> juce::Slider& { return s.modOscPanel().units[1].secondWave.indexSlider; },
          [] (Section& s, int i) -> juce::Button& { return s.modOscPanel().units[1].secondWave.buttons[i]; }, 3, 2 },
        { "synth_osc2_oct", [] (Section& s) -> juce::Slider& { return s.pluckPanel().units[1].octave.indexSlider; },
          [] (Section& s, int i) -> juce::Button& { return s.pluckPanel().units[1].octave.buttons[i]; }, 5, 5 },
        { "synth_sub_oct", [] (Section& s) -> juce::Slider& { return s.pdOscPanel().sub.octaveSelector.indexSlider; },
          [] (Section& s, int i) -> juce::Button& { return s.pdOscPanel().sub.octaveSelector.buttons[i]; }, 3, 3 },
        { "synth_sub_master", [] (Section& s) -> juce::Slider& { return s.modOscPanel().sub.masterSelector.indexSlider; },
          [] (Section& s, int i) -> juce::Button& { return s.modOscPanel().sub.masterSelector.buttons[i]; }, 3, 2 },
    };
    for (const auto& c : cases)
    {
        showMode (c.mode);
        // The last segment is 3 of 4, or 2 of 3. It is never 1, so the host value of 1 sent below
        // always has to move the light.
        const int target = c.count - 1;
        auto& segment = c.segment (*section, target);
        segment.triggerClick();
        // A triggered click is posted as a message, so the parameter is unchanged until the queue
        // is delivered.
        torvin_test::deliverPending();
        EXPECT_EQ ((int) value (c.id), target) << c.id;

        // Selectors show host changes only at their next refresh, so this waits until segment 1
        // lights up.
        setAndSettle (c.id, 1.0f, [&] { return c.segment (*section, 1).getToggleState(); });
        EXPECT_TRUE (c.segment (*section, 1).getToggleState()) << c.id;
        // The clicked segment must go dark, as only the current value is lit.
        EXPECT_FALSE (c.segment (*section, target).getToggleState()) << c.id;
    }
}

TEST_F (OscSectionFixture, ClickingTheLitSegmentWritesNothing)
{
    auto* p = dynamic_cast<juce::RangedAudioParameter*> (state().getParameter ("synth_osc2_wave"));
    ASSERT_NE (p, nullptr);
    torvin_test::ParameterWriteCounter counter (*p);
    showMode (1);
    auto& lit = section->threeOscPanel().units[1].waveform.buttons[1];
    // The test relies on the parameter starting at 1. If another segment were lit, the click would
    // be a real change and the count of 0 would be wrong.
    ASSERT_TRUE (lit.getToggleState());
    lit.triggerClick();
    torvin_test::deliverPending();
    EXPECT_EQ (counter.writes, 0);
    // A second click must not switch the segment off either, since a selector always has a current
    // value.
    EXPECT_TRUE (lit.getToggleState());
}

TEST_F (OscSectionFixture, ComboBoxesFollowTheirParameters)
{
    // The parameter value matches the item index, which counts from 0, and not the item id, which
    // JUCE requires to be nonzero.
    section->threeOscPanel().units[0].unison.setSelectedItemIndex (3, juce::sendNotificationSync);
    EXPECT_EQ ((int) value ("synth_osc1_unison"), 3);
    setParameter ("synth_osc1_unison", 1);
    EXPECT_EQ (section->threeOscPanel().units[0].unison.getSelectedItemIndex(), 1);

    section->modOscPanel().modeBox.setSelectedItemIndex (4, juce::sendNotificationSync);
    EXPECT_EQ ((int) value ("synth_modosc_mode"), 4);
    setParameter ("synth_modosc_mode", 2);
    EXPECT_EQ (section->modOscPanel().modeBox.getSelectedItemIndex(), 2);
}

TEST_F (OscSectionFixture, ControlsCarryTheirMidiLearnIds)
{
    EXPECT_EQ (section->threeOscPanel().units[1].phase.getParameterId(), "synth_osc2_phpos");
    EXPECT_EQ (section->threeOscPanel().units[1].unison.getParameterId(), "synth_osc2_unison");
    EXPECT_EQ (section->twoOscPanel().syncButton.getParameterId(), "synth_oscsync");
    EXPECT_EQ (section->modOscPanel().fmOption.getParameterId(), "synth_modosc_fmopt");
    EXPECT_EQ (section->pdOscPanel().units[0].shape.multiplier.getParameterId(), "synth_pdosc1_yrange");
    // The mode box sits on the section itself, not on one of the mode panels.
    EXPECT_EQ (section->modeBox.getParameterId(), "oscmode");
    // Every segment reports the one parameter of its selector, so it makes no difference which of
    // them is picked.
    for (auto& b : section->threeOscPanel().units[2].waveform.buttons)
        EXPECT_EQ (b.getParameterId(), "synth_osc3_wave");
}
} // namespace
