/*
 * Drives the oscillator section through its parameters and checks what the widgets then show; the
 * Initialize tests run the other way, from a call on the section to the stored values. Mode panels
 * are made late and read the same parameters, so a panel has to catch up with values and theme set
 * before it existed. Some updates arrive on timers after the change, which is why several tests
 * pump messages until a condition holds before they compare.
 */
#include "gui/osc/OscSectionFixture.h"

// The section shell: which panel the mode shows, its layout, the burst timer
// towards the owner, theme details and "Initialize" per mode.
namespace
{
using torvin_test::OscSectionFixture;

TEST_F (OscSectionFixture, ModeShowsItsPanelAndEnablesOnlyIt)
{
    for (int mode = 0; mode < 8; ++mode)
    {
        setParameter ("oscmode", (float) mode);
        EXPECT_EQ (section->modeBox.getSelectedItemIndex(), mode);
        // Modes 5 to 7 share the last tab: mode 7 gives jmin (5, 7) = 5, while mode 3 stays 3.
        const int shown = juce::jmin (5, mode);
        EXPECT_EQ (section->tabs.getCurrentTabIndex(), shown) << mode;
        EXPECT_EQ (section->tabs.getCurrentContentComponent(), section->typePanel (shown)) << mode;
        // Only panels 0 to 4 follow the mode one to one. From mode 5 on all five must be disabled,
        // while the pluck panel is expected to be enabled whatever the mode.
        for (int m = 0; m < 5; ++m)
            EXPECT_EQ (section->typePanel (m)->isEnabled(), m == mode) << mode << " panel " << m;
        EXPECT_TRUE (section->pluckPanel().isEnabled());
    }
}

TEST_F (OscSectionFixture, AModesPanelIsMadeWhenTheModeIsFirstShownBoundAndInTheTheme)
{
    EXPECT_NE (section->findModePanel (0), nullptr);  // the mode shown
    // Mode 4 is left out because its panel comes from the owner through a slot, which the end of
    // this test covers.
    for (int m : { 1, 2, 3, 5 })
        EXPECT_EQ (section->findModePanel (m), nullptr) << m;

    // The theme is applied while the panel of mode 3 does not exist yet, so the 7 read from that
    // panel below must have reached it when it was made or shown.
    section->themeIndex = 7;
    section->applyColourTheme();
    showMode (3);
    auto* pd = section->findModePanel (3);
    ASSERT_NE (pd, nullptr);
    EXPECT_EQ (static_cast<VecOscPanelSlot*> (section->typePanel (3))->getContent(), pd);
    EXPECT_EQ (pd->themeIndex, 7);
    setAndSettle ("synth_sub_oct", 2, [this] { return section->pdOscPanel().sub.octaveSelector.buttons[2].getToggleState(); });
    // Showing mode 3 must not make the panels of modes that were passed over.
    EXPECT_EQ (section->findModePanel (1), nullptr);

    // Without an owner to make it, the Vec OSC mode shows its empty slot.
    int asked = 0;
    section->onVecOscModeShown = [&asked] { ++asked; };
    showMode (4);
    EXPECT_EQ (asked, 1);
    EXPECT_EQ (section->vecOscSlot.getContent(), nullptr);
}

TEST_F (OscSectionFixture, ComboMovesForTheVecOscMode)
{
    struct Case
    {
        int mode, x, width;
    };
    // The fractions of the 430 pixel width are cut to whole pixels: 0.76 gives 326 and 0.22 gives
    // 94, in mode 4 0.62 gives 266 and 0.18 gives 77. Mode 5 comes after mode 4 to show that the
    // box moves back.
    const Case cases[] = { { 0, (int) (0.76f * 430), (int) (0.22f * 430) }, { 4, (int) (0.62f * 430), (int) (0.18f * 430) },
                           { 5, (int) (0.76f * 430), (int) (0.22f * 430) } };
    for (const auto& c : cases)
    {
        showMode (c.mode);
        EXPECT_EQ (section->modeBox.getX(), c.x) << c.mode;
        EXPECT_EQ (section->modeBox.getWidth(), c.width) << c.mode;
        EXPECT_EQ (section->modeBox.getY(), 4);
        EXPECT_EQ (section->modeBox.getHeight(), 17);
        EXPECT_EQ (section->menuButton.getHeight(), 17);
    }
    // One pixel stays free on each side of the 430 wide section: x 1 plus width 428 ends at 429.
    EXPECT_EQ (section->tabs.getBounds(), juce::Rectangle<int> (1, 29, 428, 342 - 27));
}

TEST_F (OscSectionFixture, ABurstOfModeChangesTellsTheOwnerOnce)
{
    auto laidOut = [this] { return ! section->isTimerRunning (Torvin_OscillatorMainPanel::layoutTimer); };
    // A layout still due from the set-up has to finish first, and only then is the counter
    // cleared; otherwise its notification would be counted into the burst.
    ASSERT_TRUE (torvin_test::pumpUntil (laidOut, 10000));
    typeChanges = 0;
    // No messages are pumped between the four changes, so the timer cannot fire in the middle and
    // the owner hears of them together.
    for (int mode : { 1, 2, 3, 4 })
        setParameter ("oscmode", (float) mode);
    EXPECT_TRUE (torvin_test::pumpUntil (laidOut, 10000));
    EXPECT_EQ (typeChanges, 1);
}

TEST_F (OscSectionFixture, ComboTextColourOfThemeTwo)
{
    for (int theme : { 0, 2, 7 })
    {
        section->themeIndex = theme;
        section->applyColourTheme();
        // Theme 2 takes its text from colour 2, brightened by 0.5. Themes 0 and 7 stand for the
        // ordinary case, colour 4 brightened by 2.
        const auto expected = theme == 2 ? section->themeColour (2).brighter (0.5f) : section->themeColour (4).brighter (2.0f);
        EXPECT_EQ (section->modeBox.findColour (juce::ComboBox::textColourId), expected) << theme;
    }
}

TEST_F (OscSectionFixture, SubStripsShowTheOneSubOscillator)
{
    const std::initializer_list<SubOscStripBase*> strips { &section->twoOscPanel().sub, &section->modOscPanel().sub,
                                                           &section->pdOscPanel().sub, &section->pluckPanel().sub };
    // One parameter feeds all four strips. The wait needs every strip to show octave button 2, so
    // the loop below does not read one that lags behind.
    setAndSettle ("synth_sub_oct", 2, [&strips]
                  { return std::all_of (strips.begin(), strips.end(),
                                        [] (auto* strip) { return strip->octaveSelector.buttons[2].getToggleState(); }); });
    for (auto* strip : strips)
    {
        EXPECT_TRUE (strip->octaveSelector.buttons[2].getToggleState());
        EXPECT_TRUE (strip->masterSelector.buttons[0].getToggleState());
    }
    EXPECT_EQ (section->twoOscPanel().sub.masterSelector.buttons[1].getButtonText(), "Osc1");
}

// One reset case: the values set under the mode and those expected afterwards. An id with the same
// value in both lists must survive the reset; an id found only in the second list must end at its
// default without having been changed by this case.
struct InitCase
{
    int mode;
    std::vector<std::pair<const char*, float>> before, after;
};

TEST_F (OscSectionFixture, InitializeResetsTheModeOnScreen)
{
    // The modes reset different sets. Mode 0 returns the tune from 5 to 0 but keeps the phase
    // position of 30, while mode 3 takes a phase position of 50 back to 0. The sub octave goes to
    // 1 in modes 0 and 3 but to 2 in mode 2, and in mode 5 both listed values stay.
    const InitCase cases[] = {
        { 0,
          { { "synth_osc1_tune", 5 }, { "synth_osc2_wmorph", 0.2f }, { "synth_sub_oct", 2 }, { "synth_oscsync", 1 },
            { "synth_osc1_phpos", 30 }, { "synth_osc2_onoff", 0 }, { "synth_osc1_pw_moddep1", 0.5f } },
          { { "synth_osc1_tune", 0 }, { "synth_osc2_wmorph", 1 }, { "synth_sub_oct", 1 }, { "synth_oscsync", 0 },
            { "synth_osc1_phpos", 30 }, { "synth_osc2_onoff", 1 }, { "synth_osc1_pw_moddep1", 0 }, { "synth_osc1_wmorph", 0 } } },
        { 1,
          { { "synth_osc3_onoff", 0 }, { "synth_osc2_wave", 3 }, { "synth_osc1_unison", 3 }, { "synth_osc2_phpos", 40 },
            { "synth_osc3_wid", 0.2f } },
          { { "synth_osc3_onoff", 1 }, { "synth_osc2_wave", 1 }, { "synth_osc3_wave", 2 }, { "synth_osc1_unison", 0 },
            { "synth_osc2_phpos", 40 }, { "synth_osc3_wid", 1 } } },
        { 2,
          { { "synth_modosc_ctrl", 0.7f }, { "synth_modosc_mode", 3 }, { "synth_modosc_fmopt", 1 }, { "synth_osc2_wave2", 2 },
            { "synth_sub_oct", 0 }, { "synth_osc1_edge", 0.3f } },
          { { "synth_modosc_ctrl", 0 }, { "synth_modosc_mode", 0 }, { "synth_modosc_fmopt", 1 }, { "synth_osc2_wave2", 1 },
            { "synth_sub_oct", 2 }, { "synth_osc1_edge", 1 } } },
        { 3,
          { { "synth_pdosc_x1", 0.2f }, { "synth_pdosc2_yrange", 3 }, { "synth_osc2_phpos", 50 }, { "synth_sub_oct", 2 } },
          { { "synth_pdosc_x1", 0.5f }, { "synth_pdosc2_yrange", 1 }, { "synth_osc2_phpos", 0 }, { "synth_sub_oct", 1 } } },
        { 5,
          { { "plk_osc1_treble", 0.9f }, { "synth_sub_oct", 2 } },
          { { "plk_osc1_treble", 0.9f }, { "synth_sub_oct", 2 } } },
    };
    for (const auto& c : cases)
    {
        showMode (c.mode);
        for (const auto& [id, v] : c.before)
            setParameter (id, v);
        // The selectors show the values before the reset works from them.
        EXPECT_TRUE (torvin_test::pumpUntil ([this] { return torvin_test::selectorsShowTheirValues (*section); }, 10000));
        section->initialiseParameters();
        // The result of this wait is dropped on purpose: on a timeout the loop below names each
        // parameter that is off, using the same tolerance.
        torvin_test::pumpUntil ([&]
        {
            for (const auto& [id, v] : c.after)
                if (std::abs (value (id) - v) > 1.0e-4)
                    return false;
            return true;
        }, 10000);
        for (const auto& [id, v] : c.after)
            EXPECT_NEAR (value (id), v, 1.0e-4) << "mode " << c.mode << ": " << id;
    }
}

TEST_F (OscSectionFixture, InitializeInVecOscModeRestoresTheRampTables)
{
    double table[2048];
    // The constant 0.25 is no point of the ramp's ends, so the checks on the first and last sample
    // fail if the reset leaves the table alone.
    std::fill (std::begin (table), std::end (table), 0.25);
    processor->oscData.setUserWavetable (table, 2);
    int resets = 0;
    section->resetVecOscControls = [&resets] { ++resets; };
    showMode (4);
    section->initialiseParameters();
    processor->oscData.copyUserWavetable (table, 2);
    EXPECT_DOUBLE_EQ (table[0], -1.0);
    EXPECT_NEAR (table[2047], 1.0, 1.0e-6);
    EXPECT_EQ (resets, 1);
}

TEST_F (OscSectionFixture, VecOscSlotHoldsTheVectorPanel)
{
    // This panel lives on the test's stack and is gone before the section is, so the slot has to
    // let go of it before the test ends.
    juce::Component vectorPanel;
    section->vecOscSlot.setContent (&vectorPanel);
    showMode (4);
    EXPECT_EQ (vectorPanel.getBounds(), section->vecOscSlot.getLocalBounds());
    // Inside a section that is not on screen no child counts as showing, so the slot is held to it
    // only when the section itself shows.
    EXPECT_TRUE (section->vecOscSlot.isShowing() || ! section->isShowing());
    section->vecOscSlot.setContent (nullptr);
    EXPECT_EQ (vectorPanel.getParentComponent(), nullptr);
}
} // namespace
