/*
 * Builds a unit's controls at run time from the parameter ids its model lists. Attaching is the
 * entry point: it creates and registers the controls once, picks the panel width from the number
 * of boxes, then lets the base class attach and lays the panel out again. Until that first attach
 * the panel has no controls of its own.
 */
#include "gui/fxrack/VxRackFx_AutoPanel.h"

#include <cmath>

#include "gui/fxrack/VxRackFx_PanelHelpers.h"
#include "models/FxDataModelBase.h"

VxRackFx_AutoPanel::VxRackFx_AutoPanel (FxDataModelBase* model, const juce::String& title,
                                        const juce::String& idPrefix, double widthFactor)
    : VxRackFx_UnitPanel (model, title, idPrefix, widthFactor)
{
}

VxRackFx_AutoPanel::~VxRackFx_AutoPanel()
{
    // The arrays of controls belong to this class and are gone before the base destructor runs, so
    // the release has to happen here.
    releaseControls();
}

juce::String VxRackFx_AutoPanel::captionFor (const juce::String& id) const
{
    // With the prefix "fx_comb_", the id "fx_comb_rate" becomes "Rate". An id without the prefix
    // is kept whole and only gets its first letter capitalised.
    auto text = id.startsWith (getIdPrefix()) ? id.substring (getIdPrefix().length()) : id;
    return text.substring (0, 1).toUpperCase() + text.substring (1);
}

void VxRackFx_AutoPanel::buildControls (juce::AudioProcessorValueTreeState& state)
{
    auto* model = getModel();
    // Any existing control means the panel was built by an earlier attach; building again would
    // duplicate every control.
    if (model == nullptr || ! boxes.isEmpty() || ! buttons.isEmpty() || ! comboBoxes.isEmpty())
        return;

    const auto& ids = model->parameterIds;
    for (const auto& id : ids)
    {
        // The unit's on/off switch and the modulation source and depth slots are not controls in
        // their own right here.
        if (id == getIdPrefix() + "onoff" || id.contains ("_modsrc") || id.contains ("_moddep"))
            continue;
        auto* parameter = state.getParameter (id);
        if (parameter == nullptr)
            continue;

        // A first modulation slot in the id list marks a parameter as modulatable. This test comes
        // first, so such a parameter gets a number box whatever its range is.
        if (ids.contains (id + "_modsrc1"))
        {
            auto* box = boxes.add (new VxModulatableNumbBox2 (captionFor (id), true, 0.25f));
            VxRackFx_PanelHelpers::addStyledNumbBox (*this, *box, captionFor (id), false, 0.65);
            registerNumbBox (*box, id, [] (double v) { return juce::String (v, 2); });
        }
        else if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
                 ranged != nullptr && ranged->getNormalisableRange().getRange().getLength() > 1.0f)
        {
            // A stepped value of more than two states: one item per step.
            const auto& range = ranged->getNormalisableRange();
            auto* combo = comboBoxes.add (new VxComboBox());
            VxRackFx_PanelHelpers::setupSyncComboBox (*this, *combo, menuLook.get());
            combo->setName (captionFor (id));
            // A range of 0 to 3 with interval 1 gives 3 / 1 + 1 = 4 items. An interval below 1,
            // including 0, counts as 1, which also avoids a division by zero, and the limit keeps
            // the menu between 2 and 64 items.
            const int steps = juce::jlimit (2, 64, (int) std::round (range.getRange().getLength()
                                                                    / juce::jmax (range.interval, 1.0f)) + 1);
            // Item ids start at 1 because a JUCE combo box reserves 0 for no selection.
            for (int i = 0; i < steps; ++i)
                combo->addItem (captionFor (id) + " " + juce::String (i + 1), i + 1);
            combo->setTooltip (captionFor (id));
            registerCombo (*combo, id);
        }
        else
        {
            auto* button = buttons.add (new juce::TextButton());
            VxRackFx_PanelHelpers::addRackToggleButton (*this, *button, captionFor (id), captionFor (id),
                                                        buttonLook.get());
            registerToggle (*button, id);
        }
    }
}

void VxRackFx_AutoPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    // Controls must exist and be registered before the base class attaches. The width chosen next
    // replaces the one given to the constructor: up to four boxes take the narrow size, five or
    // more the wide one.
    buildControls (state);
    widthFactor = boxes.size() > 4 ? 1.02667 : 0.768889;
    VxRackFx_UnitPanel::attachParameters (state);
    resized();
}
