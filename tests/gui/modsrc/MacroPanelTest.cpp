/*
 * Tests the macro panel against a real processor state: two knobs, two buttons and four name
 * labels. Values travel through the parameters, while button modes and names live in the UI state
 * tree. Edits in the panel write to the tree, but a direct change to the tree is shown only after
 * refreshFromState(). Changes that come from the host side need the message loop pumped before the
 * controls follow.
 */
#include <gtest/gtest.h>

#include "gui/modsrc/Torvin_MacroPanel.h"
#include "gui/support/EditorFixture.h"
#include "gui/support/ProcessorStateFixture.h"

namespace
{
using torvin_test::ProcessorStateFixture;

struct MacroPanels : public ProcessorStateFixture
{
    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        // A ValueTree is a handle to shared data, so this copy and the processor's own refer to
        // the same properties.
        uiState = processor->uiStateTree;
        panel = std::make_unique<Torvin_MacroPanel> (uiState);
        panel->setSize (321, 75);
        panel->attachParameters (state());
    }

    void TearDown() override
    {
        juce::ModifierKeys::currentModifiers = {};
        // The panel is attached to parameters that the processor owns, so it has to go before the
        // base class tears that down.
        panel.reset();
        ProcessorStateFixture::TearDown();
    }

    // The handlers are called directly, without a window. The release passes empty modifiers
    // because the button is no longer held by then.
    void press (MomentaryButton& b) { b.mouseDown (torvin_test::EditorFixture::pressOn (b, torvin_test::EditorFixture::leftButton())); }
    void release (MomentaryButton& b) { b.mouseUp (torvin_test::EditorFixture::pressOn (b, {})); }

    juce::ValueTree uiState;
    std::unique_ptr<Torvin_MacroPanel> panel;
};

TEST_F (MacroPanels, FreshInstrumentShowsUnnamedMomentaryMacros)
{
    for (auto& label : panel->labels)
        EXPECT_EQ (label.getText(), "-----");
    EXPECT_TRUE (panel->buttonUnit3.button.momentary);
    EXPECT_TRUE (panel->buttonUnit4.button.momentary);
    const char* names[] = { "MACRO1", "MACRO2", "MACRO3", "MACRO4" };
    // The handles belong to two different kinds of unit, so they are gathered through their base
    // class in macro order: knobs first, then buttons.
    const DraggableItemBase2* handles[] = { &panel->knobUnits[0].handle, &panel->knobUnits[1].handle,
                                            &panel->buttonUnit3.handle, &panel->buttonUnit4.handle };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (handles[i]->getShortName(), names[i]);
}

TEST_F (MacroPanels, KnobsAreBoundBothWays)
{
    const std::pair<int, const char*> cases[] = { { 0, "macro1" }, { 1, "macro2" } };
    for (const auto& [unit, id] : cases)
    {
        auto& knob = panel->knobUnits[unit].knob;
        // The synchronous notification writes the parameter inside this call, so it can be read at
        // once. The opposite direction needs pending messages delivered first.
        knob.setValue (-0.5, juce::sendNotificationSync);
        EXPECT_NEAR (value (id), -0.5f, 1.0e-5f) << id;
        setParameter (id, 0.75f);
        torvin_test::deliverPending();
        EXPECT_NEAR (knob.getValue(), 0.75, 1.0e-5) << id;
        EXPECT_EQ (knob.getParameterId(), id);
    }
}

TEST (MacroKnobText, HundredthsRoundedDown)
{
    // Hundredths round down on both sides of zero: 0.375 is 37.5 and gives +37, while -0.001 is
    // -0.1 and gives -1. Only positive values get a sign added, and a value that isn't a number
    // reads as 0.
    const std::pair<double, const char*> cases[] = {
        { 0.375, "+37" }, { 1.0, "+100" }, { 0.0, "0" }, { -0.5, "-50" }, { -0.001, "-1" }, { -1.0, "-100" },
        { std::numeric_limits<double>::quiet_NaN(), "0" },
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ (MacroKnobUnitPanel::valueText (v), text) << v;
}

TEST_F (MacroPanels, KnobShowsItsOwnValueText)
{
    auto& knob = panel->knobUnits[0].knob;
    knob.setValue (1.0, juce::sendNotificationSync);
    EXPECT_EQ (knob.getTextFromValue (knob.getValue()), "+100");
}

TEST_F (MacroPanels, MomentaryAndToggleButtons)
{
    auto& b3 = panel->buttonUnit3.button;
    press (b3);
    EXPECT_FLOAT_EQ (value ("macro3"), 1.0f);
    release (b3);
    EXPECT_FLOAT_EQ (value ("macro3"), 0.0f);

    b3.setMomentaryMode (false);
    // Mode properties count the buttons and not the macros: macro 3 uses macrobutton_mode1 and
    // macro 4 uses macrobutton_mode2. A stored 1 means toggle.
    EXPECT_EQ ((int) uiState.getProperty ("macrobutton_mode1"), 1);
    press (b3);
    release (b3);
    EXPECT_FLOAT_EQ (value ("macro3"), 1.0f);
    // In toggle mode the press does the switching, so the value is back at 0 before any release.
    press (b3);
    EXPECT_FLOAT_EQ (value ("macro3"), 0.0f);

    setParameter ("macro4", 1.0f);
    torvin_test::deliverPending();
    EXPECT_TRUE (panel->buttonUnit4.button.getToggleState());
}

TEST_F (MacroPanels, RightClickNeverSwitchesTheButton)
{
    auto& b4 = panel->buttonUnit4.button;
    b4.mouseDown (torvin_test::EditorFixture::pressOn (b4, torvin_test::EditorFixture::rightButton()));
    EXPECT_FALSE (b4.getToggleState());
    EXPECT_FLOAT_EQ (value ("macro4"), 0.0f);
}

TEST_F (MacroPanels, ModesAndNamesComeFromTheTree)
{
    // The property is read as a whole number, and 0 means momentary. Text without leading digits
    // counts as 0, while "1x" counts as 1. The last row leaves the button in toggle mode, so
    // removing the property afterwards has to produce a real change.
    const std::pair<juce::var, bool> modes[] = { { 1, false }, { 0, true }, { "abc", true }, { "1x", false } };
    for (const auto& [mode, momentary] : modes)
    {
        uiState.setProperty ("macrobutton_mode2", mode, nullptr);
        panel->refreshFromState();
        EXPECT_EQ (panel->buttonUnit4.button.momentary, momentary) << mode.toString();
    }
    uiState.removeProperty ("macrobutton_mode2", nullptr);
    panel->refreshFromState();
    EXPECT_TRUE (panel->buttonUnit4.button.momentary);

    uiState.setProperty ("macroname3", "Wobble", nullptr);
    panel->refreshFromState();
    EXPECT_EQ (panel->labels[2].getText(), "Wobble");
    uiState.removeProperty ("macroname3", nullptr);
    panel->refreshFromState();
    EXPECT_EQ (panel->labels[2].getText(), "-----");

    // A second panel built on the tree starts with its names.
    uiState.setProperty ("macroname1", "Cutoff", nullptr);
    // Neither attachParameters() nor refreshFromState() is called on this panel, so the name must
    // have been read in the constructor.
    Torvin_MacroPanel other (uiState);
    EXPECT_EQ (other.labels[0].getText(), "Cutoff");
}

TEST_F (MacroPanels, EditedNamesAreStored)
{
    panel->labels[1].setText ("Drive", juce::sendNotificationSync);
    EXPECT_EQ (uiState.getProperty ("macroname2").toString(), "Drive");
    // Resetting changes only what is displayed. If it were to notify like a typed edit, the
    // placeholder would overwrite the stored name.
    panel->resetNameLabels();
    EXPECT_EQ (panel->labels[1].getText(), "-----");
    EXPECT_EQ (uiState.getProperty ("macroname2").toString(), "Drive") << "the tree is left alone";
}

TEST_F (MacroPanels, WithoutATreeNothingIsStored)
{
    // A default-constructed ValueTree is invalid and can't hold properties. The typed name is
    // therefore lost, and the refresh falls back to the placeholder and momentary mode.
    Torvin_MacroPanel lonely { juce::ValueTree() };
    lonely.labels[0].setText ("x", juce::sendNotificationSync);
    lonely.refreshFromState();
    EXPECT_EQ (lonely.labels[0].getText(), "-----");
    EXPECT_TRUE (lonely.buttonUnit3.button.momentary);
}

TEST_F (MacroPanels, Layout)
{
    // w = 319, u = 70, g = 7, l = 17, x0 = 1 - trunc((280 + 21 - 319) x 0.5) = 10.
    const int xs[] = { 10, 87, 164, 241 };
    juce::Component* units[] = { &panel->knobUnits[0], &panel->knobUnits[1], &panel->buttonUnit3, &panel->buttonUnit4 };
    for (int k = 0; k < 4; ++k)
    {
        // Units end at y 56 and labels run from 57 to 74, so one pixel stays free between them and
        // one below.
        EXPECT_EQ (units[k]->getBounds(), juce::Rectangle<int> (xs[k], 1, 70, 55)) << k;
        EXPECT_EQ (panel->labels[k].getBounds(), juce::Rectangle<int> (xs[k], 57, 70, 17)) << k;
    }
    // Unit 70 x 55: mx = 4.9, my = 2.75, r = 60.2 x 49.5, hw = 23.478, cw = 36.722.
    EXPECT_EQ (panel->knobUnits[0].knob.getBounds(), juce::Rectangle<int> (8, 3, 31, 50));
    EXPECT_EQ (panel->buttonUnit3.handle.getBounds(), juce::Rectangle<int> (47, 8, 18, 40));
}

} // namespace
