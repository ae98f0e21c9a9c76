/*
 * Checks the shared behaviour of three rows or columns of radio buttons: two filter selectors that
 * can learn MIDI and an envelope page selector. A click writes the parameter and relights at once.
 * A change from outside starts a timer instead, and the buttons follow on its tick, which the
 * tests run by hand. Between those two moments the lit button and the parameter can disagree, and
 * several tests sit in that gap. Write counters show that following a parameter never writes it
 * back.
 */
#include <gtest/gtest.h>

#include "gui/envelope/EnvDispButton.h"
#include "gui/filter/FiltEnvSrcButton.h"
#include "gui/filter/FiltTypeButton.h"
#include "gui/support/ProcessorStateFixture.h"

namespace
{
using R = juce::Rectangle<int>;
using torvin_test::ParameterWriteCounter;
using ChoiceButtons = torvin_test::ProcessorStateFixture;

std::vector<R> buttonBounds (ChoiceButtonBase& c)
{
    std::vector<R> out;
    for (auto* b : c.buttons)
        out.push_back (b->getBounds());
    return out;
}

// Returns -1 when no button is lit and -2 when several are, so that a broken radio group cannot
// pass for a valid choice.
int litButton (ChoiceButtonBase& c)
{
    int lit = -1, count = 0;
    for (int i = 0; i < c.getNumButtons(); ++i)
        if (c.getButton (i).getToggleState())
        {
            lit = i;
            ++count;
        }
    return count > 1 ? -2 : lit;
}

TEST (ChoiceButtonLayout, RowsAndColumnsSplitTheInnerSizeIntoTruncatedCells)
{
    FiltTypeButton type;
    FiltEnvSrcButton source;
    EnvDispButton pages;

    struct Case
    {
        ChoiceButtonBase* control;
        int w, h;
        std::vector<R> expected;
    };
    // The inner size is divided by the number of buttons and truncated. Width 99 less 2 x 3 is 93,
    // and 93 / 4 gives cells of 23; the spare pixel stays at the right end. Height 90 less 2 x 3
    // is 84, and 84 / 4 gives rows of exactly 21.
    const Case cases[] = {
        { &type, 99, 20, { { 3, 3, 23, 14 }, { 26, 3, 23, 14 }, { 49, 3, 23, 14 }, { 72, 3, 23, 14 } } },
        { &source, 40, 90, { { 2, 3, 36, 21 }, { 2, 24, 36, 21 }, { 2, 45, 36, 21 }, { 2, 66, 36, 21 } } },
        { &pages, 62, 16, { { 2, 1, 19, 14 }, { 21, 1, 19, 14 }, { 40, 1, 19, 14 } } },
        // Too small: empty cells, never negative sizes.
        { &type, 4, 4, { { 3, 3, 0, 0 }, { 3, 3, 0, 0 }, { 3, 3, 0, 0 }, { 3, 3, 0, 0 } } },
        { &source, 1, 1, { { 2, 2, 0, 0 }, { 2, 2, 0, 0 }, { 2, 2, 0, 0 }, { 2, 2, 0, 0 } } },
    };
    for (const auto& c : cases)
    {
        c.control->setSize (c.w, c.h);
        EXPECT_EQ (buttonBounds (*c.control), c.expected) << c.w << "x" << c.h;
    }
}

TEST (ChoiceButtonLayout, LabelsTooltipsAndJoinedEdges)
{
    FiltTypeButton type;
    FiltEnvSrcButton source;
    EnvDispButton pages;

    EXPECT_EQ (type.labels, juce::StringArray ({ "--", "LP", "BP", "HP" }));
    EXPECT_EQ (source.labels, juce::StringArray ({ "Env1", "Env2", "Env3", "Env4" }));
    EXPECT_EQ (pages.labels, juce::StringArray ({ "1", "2", "All" }));
    EXPECT_EQ (type.getButton (2).getTooltip(), "Selects the filter type");
    EXPECT_EQ (source.getButton (3).getTooltip(), "Sets the source envelope");
    EXPECT_EQ (pages.getButton (2).getTooltip(), "Shows all env panels");

    // Neighbouring buttons are joined on the sides where they touch: left and right in a row, top
    // and bottom in a column. The end buttons keep their outer edge free.
    EXPECT_EQ (type.getButton (0).getConnectedEdgeFlags(), juce::Button::ConnectedOnRight);
    EXPECT_EQ (type.getButton (1).getConnectedEdgeFlags(), juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    EXPECT_EQ (source.getButton (0).getConnectedEdgeFlags(), juce::Button::ConnectedOnBottom);
    EXPECT_EQ (source.getButton (3).getConnectedEdgeFlags(), juce::Button::ConnectedOnTop);

    // The filter members learn MIDI, the page selector does not.
    EXPECT_NE (dynamic_cast<MappableButton*> (&type.getButton (0)), nullptr);
    EXPECT_EQ (dynamic_cast<MappableButton*> (&pages.getButton (0)), nullptr);

    // Nothing is lit before binding.
    EXPECT_EQ (litButton (type), -1);
}

TEST_F (ChoiceButtons, ClickWritesOnceAndRelightsAtOnce)
{
    FiltTypeButton type;
    type.attachToParameter (state(), "synth_filter1_type", 0);
    ASSERT_EQ (litButton (type), 1); // default "LP"
    ParameterWriteCounter counter (*state().getParameter ("synth_filter1_type"));

    // A click on the lit radio button keeps it on and still reports the click.
    type.buttonClicked (&type.getButton (1));
    EXPECT_EQ (counter.writes, 0) << "the lit button writes nothing";

    // Lighting button 2 also turns button 1 off, and the group must still produce a single write.
    type.getButton (2).setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (counter.writes, 1);
    EXPECT_FLOAT_EQ (value ("synth_filter1_type"), 2.0f);
    EXPECT_EQ (litButton (type), 2);
    EXPECT_EQ (dynamic_cast<MappableButton&> (type.getButton (3)).getParameterId(), "synth_filter1_type");
}

TEST_F (ChoiceButtons, AutomationRelightsOnTheTimerTickOnly)
{
    FiltEnvSrcButton source;
    source.attachToParameter (state(), "synth_filter1_envsrc", 0);
    const int start = litButton (source);

    // Two changes before the tick: the buttons show just the last one, and the value 0 in between
    // is never lit.
    setParameter ("synth_filter1_envsrc", 0.0f);
    setParameter ("synth_filter1_envsrc", 3.0f);
    EXPECT_EQ (litButton (source), start) << "relit only by the 100 ms tick";
    EXPECT_TRUE (source.isTimerRunning (0));
    source.timerCallback (0);
    EXPECT_EQ (litButton (source), 3);
    EXPECT_EQ (source.selectedIndex, 3);
    EXPECT_FALSE (source.isTimerRunning (0)) << "one tick per change, none while idle";

    // A later change ticks again and is followed without writing back.
    ParameterWriteCounter counter (*state().getParameter ("synth_filter1_envsrc"));
    setParameter ("synth_filter1_envsrc", 1.0f);
    EXPECT_TRUE (source.isTimerRunning (0));
    source.timerCallback (0);
    EXPECT_EQ (litButton (source), 1);
    // The one write is the setParameter call above. A second would mean that the tick had sent the
    // value back to the parameter.
    EXPECT_EQ (counter.writes, 1);
}

TEST_F (ChoiceButtons, SelectIndexClampsAndWritesOnlyChanges)
{
    FiltTypeButton type;
    type.attachToParameter (state(), "synth_filter2_type", 1);
    ParameterWriteCounter counter (*state().getParameter ("synth_filter2_type"));

    // Seven is beyond the last of the four buttons and clamps to index 3; -5 further down clamps
    // to 0.
    type.selectIndex (7);
    EXPECT_EQ (litButton (type), 3);
    EXPECT_FLOAT_EQ (value ("synth_filter2_type"), 3.0f);
    EXPECT_EQ (counter.writes, 1);

    type.selectIndex (3);
    EXPECT_EQ (counter.writes, 1) << "selecting the lit button sends no click";

    type.selectIndex (-5);
    EXPECT_EQ (litButton (type), 0);
    EXPECT_FLOAT_EQ (value ("synth_filter2_type"), 0.0f);
}

TEST_F (ChoiceButtons, SelectIndexWritesWhenTheParameterMovedBeforeTheTick)
{
    // Automation moved the parameter and the 100 ms tick has not relit yet:
    // selecting the still-lit button must still write its value.
    FiltEnvSrcButton source;
    source.attachToParameter (state(), "synth_filter1_envsrc", 0);
    ASSERT_EQ (litButton (source), 1);
    // From here the parameter says 3 while button 1 is still lit. Comparing the new index with the
    // lit button alone would skip the write and leave the parameter at 3.
    setParameter ("synth_filter1_envsrc", 3.0f);
    ASSERT_EQ (litButton (source), 1);

    source.selectIndex (1);
    EXPECT_FLOAT_EQ (value ("synth_filter1_envsrc"), 1.0f);
    EXPECT_EQ (litButton (source), 1);
    // The tick started by the automation is still due. It has to read the current value, 1, and
    // not bring back the 3 that started it.
    source.timerCallback (0);
    EXPECT_EQ (litButton (source), 1);
}

TEST_F (ChoiceButtons, OutOfRangeValuesClampAtAttachAndAreIgnoredByTheTimer)
{
    FiltTypeButton type;
    // No parameter has the id used below, so the slider keeps this wide range and can hold values
    // that no button stands for. Attaching clamps 7 to the last button.
    type.hiddenSlider.setRange (-10.0, 10.0, 1.0);
    type.hiddenSlider.setValue (7.0, juce::dontSendNotification);
    type.attachToParameter (state(), "no_such_parameter", 0);
    EXPECT_EQ (litButton (type), 3);

    // The value -2 shows the difference from attaching: a clamp would light button 0, but the tick
    // ignores the value and leaves button 3 lit.
    type.hiddenSlider.setValue (-2.0, juce::sendNotificationSync);
    type.timerCallback (0);
    EXPECT_EQ (litButton (type), 3);
    type.hiddenSlider.setValue (9.0, juce::sendNotificationSync);
    type.timerCallback (0);
    EXPECT_EQ (litButton (type), 3);
}

TEST_F (ChoiceButtons, ThemeColoursFollowTheUnit)
{
    FiltTypeButton type1, type2;
    FiltEnvSrcButton source2;
    type1.attachToParameter (state(), "synth_filter1_type", 0);
    type2.attachToParameter (state(), "synth_filter2_type", 1);
    source2.attachToParameter (state(), "synth_filter2_envsrc", 1);

    for (int theme : { 0, 4, 11 })
    {
        // The casts give the list one element type, since the three controls belong to two
        // different classes.
        for (auto* c : { (ChoiceButtonBase*) &type1, (ChoiceButtonBase*) &type2, (ChoiceButtonBase*) &source2 })
        {
            c->themeIndex = theme;
            c->applyColourTheme();
        }
        // The second argument of attachToParameter picks the accent: colour 24 for unit 0 and
        // colour 25 for unit 1, in both kinds of selector.
        EXPECT_EQ (type1.getButton (1).findColour (juce::TextButton::buttonOnColourId), type1.themeColour (24)) << theme;
        EXPECT_EQ (type2.getButton (1).findColour (juce::TextButton::buttonOnColourId), type2.themeColour (25)) << theme;
        EXPECT_EQ (type2.getButton (1).findColour (juce::TextButton::textColourOnId), type2.themeColour (25).brighter (0.2f));
        EXPECT_EQ (source2.getButton (0).findColour (juce::TextButton::buttonOnColourId), source2.themeColour (25));
    }
}

TEST (ChoiceButtonColours, ThemeTablesOfTheFilterMembers)
{
    struct Case
    {
        int theme;
        juce::uint32 typeGrey, sourceGrey;
    };
    const Case cases[] = { { 0, 0xff6c6c6c, 0xff505050 }, { 1, 0xff616161, 0xff7c7c7c }, { 4, 0xff656565, 0xff505050 },
                           { 5, 0xff616161, 0xff959595 }, { 9, 0xff6c6c6c, 0xff707070 }, { 11, 0xff6c6c6c, 0xff202020 } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (FiltTypeButton::offTextGrey (c.theme).getARGB(), c.typeGrey) << c.theme;
        EXPECT_EQ (FiltEnvSrcButton::offTextGrey (c.theme).getARGB(), c.sourceGrey) << c.theme;
    }

    // Depending on the theme, the outline is either a darker shade of the unit colour or the same
    // colour made translucent. Themes 2 and 15 keep 40a0e0 and lower the alpha to 0x33 and 0x2b.
    const juce::Colour unit (0xff40a0e0);
    EXPECT_EQ (FiltEnvSrcButton::outlineFor (unit, 0), unit.darker (0.75f));
    EXPECT_EQ (FiltEnvSrcButton::outlineFor (unit, 2).getARGB(), 0x3340a0e0u);
    EXPECT_EQ (FiltEnvSrcButton::outlineFor (unit, 5), unit.darker (1.2f));
    EXPECT_EQ (FiltEnvSrcButton::outlineFor (unit, 8), unit.darker (0.33f));
    EXPECT_EQ (FiltEnvSrcButton::outlineFor (unit, 12), unit.darker (0.4f));
    EXPECT_EQ (FiltEnvSrcButton::outlineFor (unit, 15).getARGB(), 0x2b40a0e0u);
}
} // namespace
