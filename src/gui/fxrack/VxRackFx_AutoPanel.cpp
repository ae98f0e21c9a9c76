#include "gui/fxrack/VxRackFx_AutoPanel.h"

#include "gui/fxrack/VxRackFx_PanelHelpers.h"
#include "models/FxDataModelBase.h"

VxRackFx_AutoPanel::VxRackFx_AutoPanel (FxDataModelBase* model, const juce::String& title,
                                        const juce::String& idPrefix, double widthFactor)
    : VxRackFx_UnitPanel (model, title, idPrefix, widthFactor)
{
}

VxRackFx_AutoPanel::~VxRackFx_AutoPanel()
{
    releaseControls();
}

juce::String VxRackFx_AutoPanel::captionFor (const juce::String& id) const
{
    auto text = id.startsWith (getIdPrefix()) ? id.substring (getIdPrefix().length()) : id;
    return text.toUpperCase();
}

void VxRackFx_AutoPanel::buildControls (juce::AudioProcessorValueTreeState& state)
{
    auto* model = getModel();
    if (model == nullptr || ! boxes.isEmpty() || ! buttons.isEmpty() || ! comboBoxes.isEmpty())
        return;

    const auto& ids = model->parameterIds;
    for (const auto& id : ids)
    {
        if (id == getIdPrefix() + "onoff" || id.contains ("_modsrc") || id.contains ("_moddep"))
            continue;
        auto* parameter = state.getParameter (id);
        if (parameter == nullptr)
            continue;

        if (ids.contains (id + "_modsrc1"))
        {
            auto* box = boxes.add (new VxModulatableNumbBox2 (captionFor (id), false, 0.3f));
            VxRackFx_PanelHelpers::addStyledNumbBox (*this, *box, captionFor (id), false);
            registerNumbBox (*box, id);
        }
        else if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        {
            auto* combo = comboBoxes.add (new VxComboBox());
            VxRackFx_PanelHelpers::setupSyncComboBox (*this, *combo, menuLook.get());
            combo->setName (captionFor (id));
            combo->addItemList (choice->choices, 1);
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
    buildControls (state);
    VxRackFx_UnitPanel::attachParameters (state);
    resized();
}
