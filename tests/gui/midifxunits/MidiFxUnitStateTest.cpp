// The unit operations every MIDI-effect panel answers: save, load (also from
// XML text), unit preset XML, Initialize and the power state.

#include "gui/midifxunits/MidiFxUnitFixture.h"

namespace
{
using MidiFxUnitPanels = torvin_test::MidiFxUnitFixture;

// XML keeps each property as text, so what comes back has strings in place of numbers and flags.
// Loading has to read those too.
juce::ValueTree throughXml (const juce::ValueTree& tree)
{
    return juce::ValueTree::fromXml (tree.createXml()->toString());
}
} // namespace

// The power state is saved under fx_harm_onoff whatever the unit, so the octave unit's own
// fx_oct_onoff must not appear. That key and minimized come last, after the model's values.
TEST_F (MidiFxUnitPanels, SavedTreeCarriesModelValuesThenHeaderKeys)
{
    setParameter ("fx_oct", 1.0f);
    oct->powerButton.setToggleState (false, juce::sendNotification);
    juce::ValueTree rack ("rack");
    // Saving appends a child to the given tree and leaves the tree's own type alone.
    oct->saveUnitState (rack);
    ASSERT_EQ (rack.getNumChildren(), 1);
    const auto unit = rack.getChild (0);
    EXPECT_TRUE (unit.hasType ("MidiFX_Octave"));
    EXPECT_EQ ((double) unit["fx_oct"], 1.0);
    EXPECT_FALSE ((bool) unit["fx_harm_onoff"]);
    EXPECT_FALSE (unit.hasProperty ("fx_oct_onoff"));
    EXPECT_EQ (unit.getPropertyName (unit.getNumProperties() - 2).toString(), "fx_harm_onoff");
    EXPECT_EQ (unit.getPropertyName (unit.getNumProperties() - 1).toString(), "minimized");

    // Loading it switches the unit off and disables its knob.
    oct->initialiseUnit();
    // The unit is switched on first, so that only loading can account for the knob being disabled
    // afterwards.
    EXPECT_TRUE (oct->octKnob.isEnabled());
    oct->loadUnitState (throughXml (unit));
    EXPECT_FALSE (oct->powerButton.getToggleState());
    EXPECT_FALSE (oct->octKnob.isEnabled());
    EXPECT_EQ (value ("fx_oct_onoff"), 0.0f);
    EXPECT_EQ (value ("fx_oct"), 1.0f);
}

TEST_F (MidiFxUnitPanels, EveryPanelRestoresFromItsXmlTextAsFromTheTree)
{
    // Move every parameter, save each unit, reset the units, load the saved
    // trees read back from XML: every parameter returns to its moved value.
    for (auto& [panel, prefix] : panels())
        for (auto& id : parameterIds (prefix))
            if (! id.endsWith ("_onoff") || id.startsWith ("fx_necho_step"))
            {
                auto* p = state().getParameter (id);
                // Values are on the 0 to 1 scale: 0.2 goes to 0.8 and 0.5 goes to 0, so the target
                // is always on the other side of the middle.
                p->setValueNotifyingHost (p->getValue() < 0.5f ? 0.8f : 0.0f);
            }

    // The values are read back after the move because a stepped parameter may settle beside the
    // 0.8 it was given.
    std::map<juce::String, float> moved;
    for (auto& [panel, prefix] : panels())
        for (auto& id : parameterIds (prefix))
            moved[id] = value (id);

    juce::ValueTree rack ("rack");
    for (auto& [panel, prefix] : panels())
        panel->saveUnitState (rack);
    for (auto& [panel, prefix] : panels())
        panel->initialiseUnit();
    // Child i belongs to panel i, since the units were saved in the order of panels().
    for (int i = 0; i < rack.getNumChildren(); ++i)
        panels()[(size_t) i].first->loadUnitState (throughXml (rack.getChild (i)));

    for (auto& [id, v] : moved)
        if (! id.startsWith ("fx_scale_")) // the scaler restores only its map
        {
            EXPECT_NEAR (value (id), v, 1.0e-4) << id;
        }
}

TEST_F (MidiFxUnitPanels, MinimisedOnlyTreeLeavesPowerAndValues)
{
    setParameter ("fx_harm_vel3", 0.7f);
    juce::ValueTree unit ("MidiFX_Harmonizer");
    unit.setProperty ("minimized", 1, nullptr);
    // A tree without a power key must not switch the unit off, and values it does not mention stay
    // as they are.
    harm->loadUnitState (unit);
    EXPECT_TRUE (harm->minimiseButton.getToggleState());
    EXPECT_TRUE (harm->powerButton.getToggleState());
    EXPECT_NEAR (value ("fx_harm_vel3"), 0.7f, 1.0e-4);

    juce::ValueTree only ("MidiFX_Harmonizer");
    only.setProperty ("fx_harm_vel3", "0.5", nullptr);
    // This id begins with that of the pitch shift. Loading has to match whole names, or the shift
    // would take the 0.9.
    only.setProperty ("fx_harm_pshift1_moddep1", "0.9", nullptr);
    harm->loadUnitState (only);
    EXPECT_NEAR (value ("fx_harm_vel3"), 0.5f, 1.0e-4);
    EXPECT_EQ (value ("fx_harm_pshift1"), 0.0f);
}

TEST_F (MidiFxUnitPanels, UnitPresetXmlHasTheTreeTypeAndName)
{
    for (auto& [panel, prefix] : panels())
    {
        auto xml = panel->getUnitState ("My Preset");
        ASSERT_NE (xml, nullptr);
        // The preset is named by its tag and by the presetname attribute, and it has the same two
        // header keys as a saved tree.
        EXPECT_EQ (xml->getTagName(), panel->unitStateType);
        EXPECT_EQ (xml->getStringAttribute ("presetname"), "My Preset");
        EXPECT_TRUE (xml->hasAttribute ("fx_harm_onoff"));
        EXPECT_TRUE (xml->hasAttribute ("minimized"));
    }
    // The velocity curve is a tree of its own, so it is saved as a child element and not as an
    // attribute.
    EXPECT_TRUE (velo->getUnitState ("x")->getChildByName ("velocurve") != nullptr);
}

TEST_F (MidiFxUnitPanels, InitializeReturnsEveryUnitToItsDefaults)
{
    struct Case
    {
        const char* id;
        float moved, initial;
    };
    // Each entry has the id, a moved value and the default, in the parameter's own units: the
    // echo's repeat goes from 6 back to 3 and its pitch from -4 to 0. Several defaults are not 0,
    // so clearing everything would not pass.
    const Case cases[] = {
        { "fx_oct", 2, 0 },        { "fx_tp", 5, 0 },          { "fx_harm_pshift4", 7, 0 }, { "fx_harm_vel6", 0.3f, 1 },
        { "fx_scale_root", 4, 0 }, { "fx_scale_rootshft", 1, 0 }, { "fx_vel_rnd", 0.5f, 0 }, { "fx_vel_rnghi", 0.5f, 1 },
        { "fx_vel_rnglo", 0.2f, 0 }, { "fx_chance_ch", 0.3f, 1 }, { "fx_chance_tarhi", 0.4f, 1 },
        { "fx_chance_tarlo", 0.2f, 0 }, { "fx_chance_tarkey7", 0, 1 }, { "fx_necho_delay_ftime", 0.7f, 0 },
        { "fx_necho_delay_sync", 0, 1 }, { "fx_necho_repeat", 6, 3 }, { "fx_necho_stepvel2", 0.2f, 1 },
        { "fx_necho_steponoff5", 0, 1 }, { "fx_necho_stepshift8", 0.5f, 0 }, { "fx_necho_pitch", -4, 0 },
    };
    for (auto& c : cases)
        setParameter (c.id, c.moved);
    for (auto& [panel, prefix] : panels())
    {
        // Every unit is switched off and minimised beforehand, so Initialize has to undo both.
        panel->powerButton.setToggleState (false, juce::sendNotification);
        panel->minimiseButton.setToggleState (true, juce::sendNotification);
        panel->initialiseUnit();
        EXPECT_TRUE (panel->powerButton.getToggleState()) << prefix;
        EXPECT_FALSE (panel->minimiseButton.getToggleState()) << prefix;
    }
    for (auto& c : cases)
        EXPECT_NEAR (value (c.id), c.initial, 1.0e-4) << c.id;
    // The map is not a parameter, so it is checked in the scale tree; it must be the identity.
    EXPECT_EQ (processor->scaleTree["scale_map"].toString(), "SCALE:0 1 2 3 4 5 6 7 8 9 10 11");
    EXPECT_EQ (scaler->titleLabel.getText(), "Scale");
}

TEST_F (MidiFxUnitPanels, PowerOffDisablesTheUnitsControls)
{
    // Names for each panel the controls that follow the power button and those that stay usable
    // while it is off.
    struct Case
    {
        VxMidiFX_UnitPanel* panel;
        std::vector<juce::Component*> disabled;
        std::vector<juce::Component*> staysEnabled;
    };
    const Case cases[] = {
        { oct.get(), { &oct->octKnob }, {} },
        { transp.get(), { &transp->tpKnob, &transp->keys }, {} },
        { harm.get(), { &harm->rows[0], &harm->rows[5] }, {} },
        { scaler.get(), { &scaler->mapEditor, &scaler->rootKnob, &scaler->rootShiftButton },
          { &scaler->stepButtons[0], &scaler->stepButtons[1] } },
        { velo.get(), { &velo->shapePanel, &velo->rndBox, &velo->hiBox, &velo->loBox }, {} },
        { chance.get(), { &chance->chanceBox, &chance->keys, &chance->hiBox, &chance->loBox }, {} },
        { echo.get(), { &echo->syncedDelayKnob, &echo->offsetKnob, &echo->repeatKnob, &echo->pitchKnob, &echo->steps },
          { &echo->syncButton, &echo->delayLabel } },
    };
    for (auto& c : cases)
    {
        // The click is posted, so it has not happened until the queue is worked off.
        c.panel->powerButton.triggerClick();
        torvin_test::deliverPending();
        ASSERT_FALSE (c.panel->powerButton.getToggleState());
        for (auto* comp : c.disabled)
            EXPECT_FALSE (comp->isEnabled()) << c.panel->unitStateType;
        for (auto* comp : c.staysEnabled)
            EXPECT_TRUE (comp->isEnabled()) << c.panel->unitStateType;
    }
    // A component keeps its opacity in 8 bits, so 0.35 comes back as 89 / 255 = 0.349; the
    // tolerance covers that.
    EXPECT_NEAR (transp->keys.getAlpha(), 0.35f, 0.005f);
    EXPECT_NEAR (chance->keys.getAlpha(), 0.35f, 0.005f);
    // The velocity curve is hidden altogether, not just disabled.
    EXPECT_FALSE (velo->curveEditor().isVisible());
    EXPECT_EQ (value ("fx_necho_onoff"), 0.0f);
}

// A text without a number reads as 0, here in place of the default of 3 repeats, and a number
// beyond the range stops at its end, as 1e9 does at 12. For nan the result only has to be finite,
// since a parameter that is not a number would spread through later calculations.
TEST_F (MidiFxUnitPanels, BadNumbersInAUnitTreeAreLimitedNotTaken)
{
    juce::ValueTree unit ("MidiFX_NoteEcho");
    unit.setProperty ("fx_necho_repeat", "lots", nullptr);
    unit.setProperty ("fx_necho_pitch", "1e9", nullptr);
    unit.setProperty ("fx_necho_offset", "nan", nullptr);
    echo->loadUnitState (unit);
    EXPECT_EQ (value ("fx_necho_repeat"), 0.0f);
    EXPECT_EQ (value ("fx_necho_pitch"), 12.0f);
    EXPECT_TRUE (std::isfinite (value ("fx_necho_offset")));
}
