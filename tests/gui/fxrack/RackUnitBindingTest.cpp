/*
 * Checks the link between the rack units' controls and the host parameters, the saving and loading
 * of a unit's state, and the power switch. The first test drives controls and parameters in both
 * directions and gathers the ids it meets, then compares them with the ids the unit's model lists.
 * Host-side changes reach a control only after deliverPending, so that call stands between
 * setParameter and the check of the control. The other tests use single units picked by type
 * number.
 */
#include "gui/fxrack/RackFxFixture.h"

#include "gui/fxrack/ModeSelectorButtons.h"
#include "gui/toolkit/VxPairOfModKnobs.h"
#include "models/FxDataModelBase.h"

namespace
{
using torvin_test::RackFxFixture;

using RackUnitBindings = RackFxFixture;

// A value inside the parameter's range, away from its current value.
float otherValue (juce::RangedAudioParameter& p)
{
    const auto& range = p.getNormalisableRange();
    const float now = p.convertFrom0to1 (p.getValue());
    // Snapping makes the candidate a value the parameter can really hold, so the comparison with
    // the current value is meaningful. On a two-step range of 0 and 1, 0.73 snaps to 1; if the
    // parameter is already at 1, the fallback 0.21 snaps to 0.
    const float candidate = range.snapToLegalValue (range.convertFrom0to1 (0.73f));
    return candidate != now ? candidate : range.snapToLegalValue (range.convertFrom0to1 (0.21f));
}

// Every parameter of every unit has a control in its panel: each control
// writes its parameter and follows a change made by the host.
TEST_F (RackUnitBindings, EveryUnitParameterIsReachable)
{
    for (int type = 10; type <= 34; ++type)
    {
        auto* unit = content().getUnit (type);
        ASSERT_NE (unit, nullptr) << type;

        // Collects the id of each control found in this unit. It starts afresh for each type, so a
        // control in one panel cannot cover for one absent from another.
        juce::StringArray bound;
        bound.add (unit->powerButton.getParameterId());

        for (auto& entry : unit->numbBoxes)
        {
            auto& box = *entry.box;
            bound.add (entry.id);
            auto* p = state().getParameter (entry.id);
            ASSERT_NE (p, nullptr) << entry.id;
            const float v = otherValue (*p);
            box.mainKnob.setValue (v, juce::sendNotificationSync);
            EXPECT_NEAR (value (entry.id), v, 1.0e-4f) << entry.id;
            const float w = p->convertFrom0to1 (0.1f);
            setParameter (entry.id, w);
            torvin_test::deliverPending();
            // The expected value is read back from the parameter rather than taken from w, so the
            // check holds for whatever value the parameter settled on.
            EXPECT_NEAR ((float) box.mainKnob.getValue(), p->convertFrom0to1 (p->getValue()), 1.0e-4f) << entry.id;

            if (box.curveButton != nullptr)
            {
                const auto curveId = entry.id + "_exp";
                bound.add (curveId);
                const bool was = box.curveButton->getToggleState();
                // Flipping the present state guarantees a change whatever the default is; setting
                // the state the button already has would notify nobody and prove nothing.
                box.curveButton->setToggleState (! was, juce::sendNotificationSync);
                EXPECT_EQ (value (curveId) > 0.5f, ! was) << curveId;
            }

            for (int slot = 1; slot <= 2; ++slot)
            {
                const auto depthId = entry.id + "_moddep" + juce::String (slot);
                const auto sourceId = entry.id + "_modsrc" + juce::String (slot);
                bound.add (depthId);
                bound.add (sourceId);
                // Control numbers 1 and 2 are the two modulation depths, 3 and 4 their sources.
                // For slot 2 this writes 0.5 to control 2 and 3.0 to control 4, which must arrive
                // in the ids ending in _moddep2 and _modsrc2.
                box.setControlValue (slot, 0.5f);
                box.setControlValue (slot + 2, 3.0f);
                EXPECT_NEAR (value (depthId), 0.5f, 1.0e-4f) << depthId;
                EXPECT_NEAR (value (sourceId), 3.0f, 1.0e-4f) << sourceId;
            }
        }

        for (auto& t : unit->toggles)
        {
            bound.add (t->id);
            const bool was = t->button->getToggleState();
            t->button->setToggleState (! was, juce::sendNotificationSync);
            EXPECT_EQ (value (t->id) > 0.5f, ! was) << t->id;
            // The host puts the old state back, so the button has to move again and cannot pass by
            // simply keeping what the click gave it.
            setParameter (t->id, was ? 1.0f : 0.0f);
            torvin_test::deliverPending();
            EXPECT_EQ (t->button->getToggleState(), was) << t->id;
        }

        for (auto& k : unit->knobs)
        {
            bound.add (k->id);
            k->knob->setValue (0.5, juce::sendNotificationSync);
            EXPECT_NEAR (value (k->id), 0.5f, 1.0e-4f) << k->id;
            setParameter (k->id, 0.25f);
            torvin_test::deliverPending();
            EXPECT_NEAR (k->knob->getValue(), 0.25, 1.0e-4) << k->id;
        }

        for (auto& c : unit->combos)
        {
            bound.add (c->id);
            // The parameter holds the zero-based item index, so a menu of four items must write 3.
            // The host then sends 0, which differs from the last index as long as the menu has
            // more than one item.
            const int last = c->combo->getNumItems() - 1;
            c->combo->setSelectedItemIndex (last, juce::sendNotificationSync);
            EXPECT_NEAR (value (c->id), (float) last, 1.0e-4f) << c->id;
            setParameter (c->id, 0.0f);
            torvin_test::deliverPending();
            EXPECT_EQ (c->combo->getSelectedItemIndex(), 0) << c->id;
        }

        // Pairs of modulation knobs are not in the unit's lists used above, so they are found by
        // type among its children. Their slots array counts from 0 while the ids count from 1,
        // hence slot - 1.
        for (auto* child : unit->getChildren())
            if (auto* pair = dynamic_cast<VxPairOfModKnobs*> (child))
                for (int slot = 1; slot <= 2; ++slot)
                {
                    const auto depthId = pair->getParameterId() + "_moddep" + juce::String (slot);
                    const auto sourceId = pair->getParameterId() + "_modsrc" + juce::String (slot);
                    bound.add (depthId);
                    bound.add (sourceId);
                    pair->slots[slot - 1].setDepth (-0.5);
                    pair->slots[slot - 1].setSource (4.0);
                    EXPECT_NEAR (value (depthId), -0.5f, 1.0e-4f) << depthId;
                    EXPECT_NEAR (value (sourceId), 4.0f, 1.0e-4f) << sourceId;
                }

        for (auto* child : unit->getChildren())
            if (auto* selector = dynamic_cast<ModeSelectorButtons*> (child))
            {
                // The buttons of a selector stand for the values of one parameter, so the first
                // button's id serves for all. With four buttons, pressing the last writes 3, and
                // the host's 2 must then light the button at index 2.
                const auto id = selector->buttons[0].getParameterId();
                const int last = selector->numButtons - 1;
                bound.add (id);
                selector->buttons[last].setToggleState (true, juce::sendNotificationSync);
                EXPECT_EQ (value (id), (float) last) << id;
                setParameter (id, (float) last - 1.0f);
                torvin_test::deliverPending();
                EXPECT_TRUE (selector->buttons[last - 1].getToggleState()) << id;
            }

        // Rows no panel shows: the SVF's dry/wet and side-chain switch, the
        // compressor's side-chain switch and the gate's range and hold (the
        // engines read none of them), the flanger's inversion and the
        // phaser's wave (host parameters only).
        juce::StringArray unshown { "fx_svf_sc", "fx_flanger_inv", "fx_phaser_wave", "fx_comp_sc" };
        // Each base stands for five ids: the value itself, two modulation sources and two depths.
        // An id belongs in this list only if no panel has a control for it, since listing it
        // switches off the check below.
        for (const auto* base : { "fx_svf_dw", "fx_ngate_range", "fx_ngate_hold" })
            for (const auto* suffix : { "", "_modsrc1", "_modsrc2", "_moddep1", "_moddep2" })
                unshown.add (juce::String (base) + suffix);
        if (auto* model = unit->getModel())
        {
            // Ids the model lists but the parameter state does not know are skipped, as there is
            // nothing a control could be bound to.
            for (const auto& id : model->parameterIds)
                if (state().getParameter (id) != nullptr && ! unshown.contains (id))
                {
                    EXPECT_TRUE (bound.contains (id)) << "no control for " << id;
                }
        }
    }
}

TEST_F (RackUnitBindings, UnitStateRoundTripsAndMissingKeysChangeNothing)
{
    auto* delay = content().getUnit (10);
    auto& fb = *delay->numbBoxes[0].box;
    const auto id = delay->numbBoxes[0].id;
    fb.mainKnob.setValue (otherValue (*dynamic_cast<juce::RangedAudioParameter*> (state().getParameter (id))),
                          juce::sendNotificationSync);
    // Controls 1 and 3 are the depth and the source of the first modulation slot, read back below
    // as _moddep1 and _modsrc1.
    fb.setControlValue (1, 0.25f);
    fb.setControlValue (3, 5.0f);
    delay->minimiseButton.setToggleState (true, juce::dontSendNotification);
    const float saved = value (id);

    juce::ValueTree parent ("AudioFxRack");
    // Saving adds one child to the given parent, named after the unit type; that child, not the
    // parent, is what loadUnitState takes.
    delay->saveUnitState (parent);
    ASSERT_EQ (parent.getNumChildren(), 1);
    const auto tree = parent.getChild (0);
    EXPECT_EQ (tree.getType().toString(), "AudioFX_Delay");
    EXPECT_TRUE (tree.hasProperty ("fx_harm_onoff"));
    EXPECT_TRUE ((bool) tree.getProperty ("minimized"));

    // Resetting the unit moves it away from the saved state, so that the later load has something
    // to restore.
    delay->initialiseUnit();
    EXPECT_FALSE (delay->minimiseButton.getToggleState());
    EXPECT_EQ (value (id + "_moddep1"), 0.0f);

    // An invalid tree or one without the key changes nothing.
    const float init = value (id);
    delay->loadUnitState (juce::ValueTree());
    juce::ValueTree partial ("AudioFX_Delay");
    // Only the depth is given, not the box's main value. The main key decides for the whole box:
    // without it the 0.9 is ignored too and the depth stays at 0.0.
    partial.setProperty (id + "_moddep1", 0.9, nullptr);
    delay->loadUnitState (partial);
    EXPECT_EQ (value (id), init);
    EXPECT_EQ (value (id + "_moddep1"), 0.0f);

    delay->loadUnitState (tree);
    EXPECT_NEAR (value (id), saved, 1.0e-4f);
    EXPECT_NEAR (value (id + "_moddep1"), 0.25f, 1.0e-4f);
    EXPECT_NEAR (value (id + "_modsrc1"), 5.0f, 1.0e-4f);
    EXPECT_TRUE (delay->minimiseButton.getToggleState());

    // The unit's own power id without the header key leaves power alone.
    juce::ValueTree ownKey ("AudioFX_Delay");
    ownKey.setProperty ("fx_delay_onoff", 0, nullptr);
    delay->loadUnitState (ownKey);
    EXPECT_TRUE (delay->powerButton.getToggleState());
}

TEST_F (RackUnitBindings, PowerSwitchEnablesTheUnitsControls)
{
    for (int type : { 10, 12, 27, 34 })
    {
        auto* unit = content().getUnit (type);
        // A delay's sync selector stays usable while the unit is off.
        auto staysOn = [unit] (juce::Component* c)
        {
            // A combo whose followsPower is false is exempt, and so are labels, whose enabled
            // state is not checked while the unit is off.
            for (auto& entry : unit->combos)
                if (entry->combo == c && ! entry->followsPower)
                    return true;
            return dynamic_cast<juce::Label*> (c) != nullptr;
        };
        unit->powerButton.setToggleState (false, juce::sendNotificationSync);
        // The power button must remain usable to switch the unit on again, so it is left out here
        // together with the other header parts.
        for (auto* child : unit->getChildren())
            if (child != &unit->powerButton && child != &unit->minimiseButton && child != &unit->menuButton
                && child != &unit->titleLabel && ! staysOn (child))
            {
                EXPECT_FALSE (child->isEnabled()) << type;
            }
        unit->powerButton.setToggleState (true, juce::sendNotificationSync);
        // No exemptions are needed this time: with the power on, header parts, labels and
        // selectors must all be enabled.
        for (auto* child : unit->getChildren())
            EXPECT_TRUE (child->isEnabled()) << type;
    }
}
} // namespace
