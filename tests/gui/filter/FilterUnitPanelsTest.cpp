/*
 * Checks three building blocks of the filter section on their own: the knob panel of one filter
 * unit, the row of input toggles and the routing strip. Tests of geometry, colours and static
 * texts build a bare component and read its public children. Tests that need parameters take the
 * state from the fixture and check both directions, from parameter to control and from control to
 * parameter. Panels are laid out by setSize and wired by attachParameters, so those calls precede
 * the matching checks.
 */
#include <gtest/gtest.h>

#include "gui/filter/FiltCtrlPanel.h"
#include "gui/filter/FiltInputButton.h"
#include "gui/filter/FiltRoutePanel.h"
#include "gui/support/ProcessorStateFixture.h"

namespace
{
using R = juce::Rectangle<int>;
using FilterUnitPanels = torvin_test::ProcessorStateFixture;

TEST (FiltCtrlPanel, LayoutOfBothUnitsAndTinySizes)
{
    struct Case
    {
        // Selects the unit: true lays out unit 1, false unit 2. The same constructor flag decides
        // the parameter prefix once the panel is bound.
        bool first;
        int w, h;
        R cutoff, reso, drive, key;
    };
    // Bounds are x, y, width, height. At 200 px the cutoff's 53 % is 106, and 2 px off each side
    // leaves 102. Mirroring turns x into 200 - x - width, so reso moves from 120 to 200 - 120 - 64
    // = 16. In the 3 x 3 row the margins use up the space, and sizes must stop at 0 instead of
    // turning negative.
    const Case cases[] = {
        { true, 200, 120, { 2, 5, 102, 108 }, { 120, 2, 64, 76 }, { 115, 79, 74, 18 }, { 115, 99, 74, 18 } },
        // Unit 2 mirrors unit 1: the cutoff takes the right 53 %.
        { false, 200, 120, { 96, 5, 102, 108 }, { 16, 2, 64, 76 }, { 11, 79, 74, 18 }, { 11, 99, 74, 18 } },
        { true, 150, 90, { 2, 4, 76, 80 }, { 90, 2, 48, 56 }, { 86, 59, 56, 13 }, { 86, 74, 56, 13 } },
        { true, 3, 3, { 2, 1, 0, 0 }, { 2, 1, 0, 0 }, { 3, 1, 0, 0 }, { 3, 1, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        FiltCtrlPanel panel (c.first);
        panel.setSize (c.w, c.h);
        const auto where = juce::String (c.first ? "unit 1 " : "unit 2 ") + juce::String (c.w) + "x" + juce::String (c.h);
        EXPECT_EQ (panel.cutoff.getBounds(), c.cutoff) << where;
        EXPECT_EQ (panel.reso.getBounds(), c.reso) << where;
        EXPECT_EQ (panel.drive.getBounds(), c.drive) << where;
        EXPECT_EQ (panel.key.getBounds(), c.key) << where;
    }
}

TEST_F (FilterUnitPanels, ValueTextsOfTheFourControls)
{
    FiltCtrlPanel panel (true);
    panel.attachParameters (state());

    struct Case
    {
        juce::Slider* slider;
        double value;
        const char* text;
    };
    // Cutoff is exponential, 20 * 1100^v Hz, so 0.5 gives 20 * 33.17 = 663. The other texts are
    // percentages with different rounding: reso cuts 37.5 down to 37, while drive and key show 38.
    // Drive still shows 12 for 12.5, which fits rounding halves to the even number. Unifying the
    // formatters would break one of these rows.
    const Case cases[] = {
        { &panel.cutoff.mainKnob, 0.0, "20 Hz" },     { &panel.cutoff.mainKnob, 0.5, "663 Hz" },
        { &panel.cutoff.mainKnob, 1.0, "22000 Hz" },  { &panel.reso.mainKnob, 0.375, "37" },
        { &panel.reso.mainKnob, 0.125, "12" },        { &panel.drive, 0.375, "38" },
        { &panel.drive, 0.125, "12" },                { &panel.key, 0.375, "38" },
        { &panel.key, 1.0, "100" },
    };
    // getTextFromValue only formats the number it is given, so the knobs and their parameters stay
    // where they were.
    for (const auto& c : cases)
        EXPECT_EQ (c.slider->getTextFromValue (c.value), c.text) << c.slider->getName() << " " << c.value;
}

TEST_F (FilterUnitPanels, BindsItsUnitsParametersAndResetsThem)
{
    FiltCtrlPanel unit2 (false);
    unit2.attachParameters (state());
    unit2.attachParameters (state()); // a second binding replaces the first

    EXPECT_EQ (unit2.cutoff.mainKnob.getParameterId(), "synth_filter2_cf");
    EXPECT_EQ (unit2.drive.getParameterId(), "synth_filter2_drive");
    EXPECT_EQ (unit2.key.getParameterId(), "synth_filter2_key");
    // Binding twice must not pile up entries: a call that appended to the list would leave more
    // than two.
    EXPECT_EQ (unit2.attachments.size(), 2u);

    setParameter ("synth_filter2_drive", 0.7f);
    EXPECT_NEAR (unit2.drive.getValue(), 0.7, 1e-6);
    // The synchronous notification makes the slider's listeners run inside setValue, so the
    // parameter can be read on the next line.
    unit2.drive.setValue (0.25, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (value ("synth_filter2_drive"), 0.25f);
    // Guards against unit 2 writing through unit 1's ids.
    EXPECT_FLOAT_EQ (value ("synth_filter1_drive"), 0.0f);

    // Moves the remaining values off their defaults. Drive needs no line here because it still
    // holds the 0.25 set through the slider above.
    setParameter ("synth_filter2_cf", 0.3f);
    setParameter ("synth_filter2_reso", 0.6f);
    setParameter ("synth_filter2_cf_moddep3", 0.5f);
    setParameter ("synth_filter2_key", 0.4f);
    unit2.resetToDefaults();
    // Cutoff resets to 1, fully open, and not to 0 like the others. The modulation depth is part
    // of the reset too.
    EXPECT_FLOAT_EQ (value ("synth_filter2_cf"), 1.0f);
    EXPECT_FLOAT_EQ (value ("synth_filter2_reso"), 0.0f);
    EXPECT_FLOAT_EQ (value ("synth_filter2_cf_moddep3"), 0.0f);
    EXPECT_FLOAT_EQ (value ("synth_filter2_drive"), 0.0f);
    EXPECT_FLOAT_EQ (value ("synth_filter2_key"), 0.0f);
}

TEST (FiltCtrlPanel, ThemeColoursOfTheNumberBoxes)
{
    // Of these three themes only 11 takes the box background from colour 22; the other two use
    // colour 2.
    for (int theme : { 0, 7, 11 })
    {
        FiltCtrlPanel panel (false);
        panel.themeIndex = theme;
        panel.applyColourTheme();
        const int boxBackground = theme == 11 ? 22 : 2;
        EXPECT_EQ (panel.key.findColour (juce::Slider::textBoxBackgroundColourId), panel.themeColour (boxBackground)) << theme;
        // The thumb colour mixes two palette entries: the colour of 25 with the alpha of 21.
        EXPECT_EQ (panel.key.findColour (juce::Slider::thumbColourId),
                   panel.themeColour (25).withAlpha (panel.themeColour (21).getAlpha())) << theme;
        EXPECT_EQ (panel.reso.mainKnob.findColour (juce::Slider::thumbColourId), panel.themeColour (15));
        EXPECT_EQ (panel.cutoff.mainKnob.findColour (juce::Slider::thumbColourId), panel.themeColour (16));
    }
}

TEST_F (FilterUnitPanels, InputTogglesAreIndependent)
{
    FiltInputButton inputs;
    inputs.setSize (130, 22);
    // A 3 px margin on each side leaves 130 - 6 = 124 px, so four buttons get 31 px each, and 22 -
    // 6 = 16 px of height.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (inputs.buttons[i].getBounds(), R (3 + 31 * i, 3, 31, 16)) << i;

    // The unit argument counts from zero, so 1 binds the ids of filter 2.
    inputs.attachParameters (state(), 1);
    const char* const ids[] = { "synth_filter2_osc1in", "synth_filter2_osc2in", "synth_filter2_osc3in", "synth_filter2_noizin" };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE (inputs.buttons[i].getToggleState()) << i;
        EXPECT_EQ (inputs.buttons[i].getParameterId(), ids[i]);
        // Group 0 means no radio group in JUCE; any other shared id would make the buttons switch
        // each other off.
        EXPECT_EQ (inputs.buttons[i].getRadioGroupId(), 0);
    }

    // Switching off all four must be possible, so no input is kept on as a last one.
    for (auto& b : inputs.buttons)
        b.setToggleState (false, juce::sendNotificationSync);
    for (auto* id : ids)
        EXPECT_FLOAT_EQ (value (id), 0.0f) << id;
    EXPECT_FLOAT_EQ (value ("synth_filter1_osc1in"), 1.0f);

    // Turning one input back on must leave its neighbour off, which a shared group or a mixed-up
    // binding would not guarantee.
    inputs.buttons[2].setToggleState (true, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (value ("synth_filter2_osc3in"), 1.0f);
    EXPECT_FLOAT_EQ (value ("synth_filter2_osc2in"), 0.0f);

    inputs.themeIndex = 3;
    inputs.applyColourTheme();
    EXPECT_EQ (inputs.buttons[0].findColour (juce::TextButton::buttonOnColourId), inputs.themeColour (25));
    EXPECT_EQ (inputs.buttons[0].findColour (juce::TextButton::textColourOffId).getARGB(), 0xff616161u);
}

TEST (FiltRoutePanel, LayoutTable)
{
    struct Case
    {
        int w, h;
        R toggle, f1, slider, f2, pair;
    };
    // The strip keeps 1 px free at the edges. Label, slider and label touch each other: 126 + 15 =
    // 141 and 141 + 100 = 241. The pair ends at 264 + 35 = 299, one pixel short of 300. At 2 x 2
    // the margins leave nothing, so each size is 0.
    const Case cases[] = {
        { 300, 24, { 1, 1, 110, 22 }, { 126, 1, 15, 22 }, { 141, 1, 100, 22 }, { 241, 1, 15, 22 }, { 264, 1, 35, 22 } },
        { 160, 18, { 1, 1, 58, 16 }, { 67, 1, 8, 16 }, { 75, 1, 53, 16 }, { 128, 1, 8, 16 }, { 140, 1, 19, 16 } },
        { 2, 2, { 1, 1, 0, 0 }, { 1, 1, 0, 0 }, { 1, 1, 0, 0 }, { 1, 1, 0, 0 }, { 1, 1, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        FiltRoutePanel panel;
        panel.setSize (c.w, c.h);
        EXPECT_EQ (panel.routeButton.getBounds(), c.toggle) << c.w;
        EXPECT_EQ (panel.leftLabel.getBounds(), c.f1) << c.w;
        EXPECT_EQ (panel.balance.getBounds(), c.slider) << c.w;
        EXPECT_EQ (panel.rightLabel.getBounds(), c.f2) << c.w;
        EXPECT_EQ (panel.modPair.getBounds(), c.pair) << c.w;
    }
}

TEST_F (FilterUnitPanels, RouteParameterDrivesTheParallelControls)
{
    FiltRoutePanel panel;
    panel.attachParameters (state());

    // Returns 1 when the four parallel controls are visible, 0 when none is and -1 for a mixture,
    // so a control that was forgotten in the switch fails both expectations. isVisible() reads the
    // component's own flag, so the panel need not be on screen.
    auto parallelShown = [&panel]
    {
        const bool all = panel.balance.isVisible() && panel.modPair.isVisible() && panel.leftLabel.isVisible() && panel.rightLabel.isVisible();
        const bool none = ! panel.balance.isVisible() && ! panel.modPair.isVisible() && ! panel.leftLabel.isVisible() && ! panel.rightLabel.isVisible();
        return all ? 1 : (none ? 0 : -1);
    };
    EXPECT_EQ (parallelShown(), 0) << "serial by default";
    EXPECT_TRUE (panel.routeButton.isVisible());

    setParameter ("synth_filter_route", 1.0f);
    EXPECT_EQ (parallelShown(), 1);
    setParameter ("synth_filter_route", 0.0f);
    EXPECT_EQ (parallelShown(), 0);

    // Covers the other direction: the click has to reach the parameter, and the controls have to
    // follow as they do for a change from outside.
    panel.routeButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (value ("synth_filter_route"), 1.0f);
    EXPECT_EQ (parallelShown(), 1);

    EXPECT_EQ (panel.balance.getParameterId(), "synth_filter_parabal");
    // Modulation depths count from 1 in the ids and from 0 in the slots, so moddep2 belongs to
    // slots[1].
    setParameter ("synth_filter_parabal_moddep2", 0.5f);
    EXPECT_NEAR (panel.modPair.slots[1].amountKnob.getValue(), 0.5, 1e-6);
}

TEST (FiltRoutePanel, BalanceTextAndThemeGreys)
{
    // The number is v * 200 with the fraction cut off: 0.2549 gives 50.98 and shows 50, where
    // rounding would show 51.
    const std::pair<double, const char*> texts[] = { { 0.5, "Filter1: 100 / Filter2: 100" },
                                                     { 0.0, "Filter1: 0 / Filter2: 0" },
                                                     { 1.0, "Filter1: 200 / Filter2: 200" },
                                                     { 0.2549, "Filter1: 50 / Filter2: 50" } };
    for (const auto& [v, text] : texts)
        EXPECT_EQ (FiltRoutePanel::balanceText (v), text) << v;

    // The grey depends on the theme, with some values shared: 4 and 5 agree, and 12 gives the same
    // grey as 0.
    const std::pair<int, juce::uint32> greys[] = { { 0, 0xff6b6b6b }, { 2, 0xff656565 }, { 4, 0xff686868 },
                                                   { 5, 0xff686868 }, { 6, 0xff707070 }, { 12, 0xff6b6b6b } };
    for (const auto& [theme, grey] : greys)
        EXPECT_EQ (FiltRoutePanel::offTextGrey (theme).getARGB(), grey) << theme;
}
} // namespace
