/*
 * Checks one envelope unit: four knobs, three boxes, a title, and the curve drawn over a backdrop.
 * The layout and colour tests need no parameters; the others attach the unit to the fixture's
 * processor state, where the unit number picks the parameter ids and the title. Parameter changes
 * do not redraw the curve directly: they start a timer, and its callback passes the values on. The
 * tests call that callback by hand.
 */
#include <gtest/gtest.h>

#include "gui/envelope/EnvUnitPanel.h"
#include "gui/support/ProcessorStateFixture.h"

namespace
{
using R = juce::Rectangle<int>;
using EnvUnit = torvin_test::ProcessorStateFixture;

TEST (EnvUnitPanel, LayoutTable)
{
    struct Case
    {
        int w, h;
        std::vector<R> knobs;
        R picture, title;
        std::vector<R> boxes;
    };
    // At 300 x 150 the knobs are 60 wide and 61 apart (3, 64, 125, 186), and the boxes are 28 high
    // and 37 apart (35, 72, 109). At 240 x 110 the knob step is 49 and the box step 27. Title and
    // boxes share the right-hand column, and the curve and its backdrop share one rectangle.
    const Case cases[] = {
        { 300, 150,
          { { 3, 78, 60, 66 }, { 64, 78, 60, 66 }, { 125, 78, 60, 66 }, { 186, 78, 60, 66 } },
          { 7, 1, 240, 69 }, { 253, 0, 44, 31 },
          { { 253, 35, 44, 28 }, { 253, 72, 44, 28 }, { 253, 109, 44, 28 } } },
        { 240, 110,
          { { 2, 58, 48, 47 }, { 51, 58, 48, 47 }, { 100, 58, 48, 47 }, { 149, 58, 48, 47 } },
          { 6, 1, 192, 50 }, { 203, 0, 35, 23 },
          { { 203, 26, 35, 20 }, { 203, 53, 35, 20 }, { 203, 80, 35, 20 } } },
    };
    for (const auto& c : cases)
    {
        EnvUnitPanel unit;
        unit.setSize (c.w, c.h);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (unit.knobs[i].getBounds(), c.knobs[(size_t) i]) << c.w << " knob " << i;
        EXPECT_EQ (unit.graph.getBounds(), c.picture) << c.w;
        EXPECT_EQ (unit.backdrop.getBounds(), c.picture) << c.w;
        EXPECT_EQ (unit.title.getBounds(), c.title) << c.w;
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ (unit.boxes[j].getBounds(), c.boxes[(size_t) j]) << c.w << " box " << j;
    }

    EnvUnitPanel empty;
    empty.setSize (0, 0);
    for (auto* child : empty.getChildren())
    {
        EXPECT_GE (child->getWidth(), 0);
        EXPECT_GE (child->getHeight(), 0);
    }
}

TEST_F (EnvUnit, TitlesAndParameterIdsPerUnit)
{
    struct Case
    {
        int unit;
        const char* title;
        const char* attack;
        const char* drshape;
        bool ampTip;
    };
    // Titles count from 1 but the ids do not: unit 3 is "ENV4" and uses synth_modenv3. Unit 0 is
    // the exception, with the ampenv prefix and the amplifier tooltip.
    const Case cases[] = { { 0, "ENV1(AMP)", "synth_ampenv_atk", "synth_ampenv_drshape", true },
                           { 1, "ENV2", "synth_modenv1_atk", "synth_modenv1_drshape", false },
                           { 3, "ENV4", "synth_modenv3_atk", "synth_modenv3_drshape", false } };
    for (const auto& c : cases)
    {
        EnvUnitPanel unit;
        unit.attachParameters (state(), c.unit);
        EXPECT_EQ (unit.title.getText(), c.title);
        EXPECT_EQ (unit.attackKnob().mainKnob.getParameterId(), c.attack);
        EXPECT_EQ (unit.boxes[2].getParameterId(), c.drshape);
        EXPECT_EQ (unit.boxes[0].getTooltip().contains ("amplifier"), c.ampTip) << c.unit;
        EXPECT_EQ (unit.backdrop.unitIndex, c.unit);
    }
}

TEST_F (EnvUnit, ValueTexts)
{
    EnvUnitPanel unit;
    unit.attachParameters (state(), 0);

    const std::pair<double, const char*> exact[] = { { 0.0, "2 ms" }, { 1.0, "19.99 sec" } }; // the single-precision table gives 19.99999 s at 1
    for (const auto& [v, text] : exact)
    {
        EXPECT_EQ (unit.attackKnob().mainKnob.getTextFromValue (v), text) << v;
        EXPECT_EQ (unit.releaseKnob().mainKnob.getTextFromValue (v), text) << v;
    }
    EXPECT_EQ (unit.attackKnob().mainKnob.getTextFromValue (0.5), "1.04 sec");
    // The knob position maps to time in single precision, so just the leading digits and the unit
    // are compared here.
    EXPECT_TRUE (unit.decayKnob().mainKnob.getTextFromValue (0.35).startsWith ("403.")) << unit.decayKnob().mainKnob.getTextFromValue (0.35);
    EXPECT_TRUE (unit.decayKnob().mainKnob.getTextFromValue (0.35).endsWith (" ms"));
    EXPECT_TRUE (unit.releaseKnob().mainKnob.getTextFromValue (0.2).startsWith ("13"));

    // Below one second the text is in ms, from one second on in sec. Two decimals are kept by
    // truncation, so 0.999999 s reads 999.99 ms and never 1000 ms; trailing zeros are dropped, as
    // in "1 sec" and "12.5 sec".
    const std::pair<double, const char*> formatted[] = { { 0.002f, "2 ms" }, { 0.40327f, "403.27 ms" }, { 0.999999f, "999.99 ms" },
                                                         { 1.0f, "1 sec" }, { 12.5f, "12.5 sec" } };
    for (const auto& [seconds, text] : formatted)
        EXPECT_EQ (EnvUnitPanel::formatTime ((float) seconds), text) << seconds;

    // Percent texts truncate: the float just below 0.35 reads 34.
    EXPECT_EQ (unit.sustainKnob().mainKnob.getTextFromValue ((double) 0.35f), "34");
    EXPECT_EQ (unit.boxes[1].getTextFromValue (0.5), "50");
    // 99.9 percent is cut to 99, so 100 does not show before the value gets there.
    EXPECT_EQ (unit.boxes[0].getTextFromValue (0.999), "99");
}

TEST_F (EnvUnit, InitialiseWritesTheDefaultsAndClearsTheSlots)
{
    EnvUnitPanel unit;
    unit.attachParameters (state(), 2);
    // Moves a knob, a modulation depth, a modulation source and the velocity off their defaults,
    // so that the checks below can tell a written default from an untouched value.
    setParameter ("synth_modenv2_atk", 0.7f);
    setParameter ("synth_modenv2_sus_moddep2", -0.4f);
    setParameter ("synth_modenv2_rel_modsrc1", 5.0f);
    setParameter ("synth_modenv2_vel", 0.8f);

    unit.initialiseValues();
    const std::pair<const char*, float> expected[] = {
        { "synth_modenv2_atk", 0 },    { "synth_modenv2_dec", 0.35f },  { "synth_modenv2_sus", 0.35f },
        { "synth_modenv2_rel", 0.2f }, { "synth_modenv2_vel", 0 },      { "synth_modenv2_ashape", 0.5f },
        { "synth_modenv2_drshape", 0.5f }, { "synth_modenv2_sus_moddep2", 0 }, { "synth_modenv2_rel_modsrc1", 0 },
    };
    for (const auto& [id, v] : expected)
        EXPECT_NEAR (value (id), v, 1e-6) << id;
}

TEST_F (EnvUnit, ValueChangesRedrawTheCurveOnceAfterTheirTimer)
{
    EnvUnitPanel unit;
    unit.setSize (300, 150);
    unit.attachParameters (state(), 0);
    // Settles whatever attaching has left pending, so the count read next starts from a curve that
    // is up to date.
    unit.timerCallback();
    const int before = unit.graph.curveComputations;

    // Two changes before one tick must cost one computation. The callback also stops the timer, so
    // an idle unit has none running.
    setParameter ("synth_ampenv_atk", 0.6f);
    setParameter ("synth_ampenv_sus", 0.2f);
    EXPECT_TRUE (unit.isTimerRunning());
    EXPECT_EQ (unit.graph.curveComputations, before) << "nothing before the tick";
    unit.timerCallback();
    EXPECT_FALSE (unit.isTimerRunning());
    EXPECT_EQ (unit.graph.curveComputations, before + 1);
    EXPECT_FLOAT_EQ (unit.graph.attack, 0.6f);
    EXPECT_FLOAT_EQ (unit.graph.sustain, 0.2f);

    // Vel starts the timer, but is not part of the curve.
    setParameter ("synth_ampenv_vel", 0.9f);
    EXPECT_TRUE (unit.isTimerRunning());
    unit.timerCallback();
    // The tick hands the curve the same values as before, and the curve skips values it already
    // has.
    EXPECT_EQ (unit.graph.curveComputations, before + 1);
}

TEST (EnvUnitPanel, ThemeColours)
{
    for (int theme : { 0, 11 })
    {
        EnvUnitPanel unit;
        unit.setColourTheme (theme);
        EXPECT_EQ (unit.title.findColour (juce::Label::textColourId), unit.colour (20));
        EXPECT_EQ (unit.sustainKnob().mainKnob.findColour (juce::Slider::thumbColourId), unit.colour (15));
        EXPECT_EQ (unit.releaseKnob().mainKnob.findColour (juce::Slider::thumbColourId), unit.colour (16));
        // Theme 11 takes the box background from colour 22, while theme 0 takes it from colour 2.
        EXPECT_EQ (unit.boxes[1].findColour (juce::Slider::textBoxBackgroundColourId), unit.colour (theme == 11 ? 22 : 2)) << theme;
        EXPECT_EQ (unit.graph.curveColour, unit.colour (24).getARGB());
    }
}
} // namespace
