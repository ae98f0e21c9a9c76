/*
 * Turns a rack type number into the name shown for it and into a newly built panel. create first
 * singles out the table's last rack type, which gets the scope panel, then looks up the unit's
 * data model, and a switch picks the panel class to wrap around it. A number without a case ends
 * in a plain VxRackFx_UnitPanel whose title comes from titleOf. The factory keeps no state: the
 * caller owns the returned panel, while the panel is handed raw pointers to models that live
 * elsewhere.
 */
#include "gui/fxrack/VxRackFx_UnitPanelFactory.h"

#include "engine/fx/host/FxTypeTable.h"
#include "engine/fx/models/FxModels.h"
#include "gui/fxrack/VxRackFx_DelayPanel.h"
#include "gui/fxrack/VxRackFx_GrainDelayPanel.h"
#include "gui/fxrack/VxRackFx_LofiDelayPanel.h"
#include "gui/fxrack/VxRackFx_LofiPanel.h"
#include "gui/fxrack/VxRackFx_ModDelayPanel.h"
#include "gui/fxrack/VxRackFx_OdDistPanel.h"
#include "gui/fxrack/VxRackFx_OscilloPanel.h"
#include "gui/fxrack/VxRackFx_3BandEqPanel.h"
#include "gui/fxrack/VxRackFx_ChorusPanel.h"
#include "gui/fxrack/VxRackFx_ClipPanel.h"
#include "gui/fxrack/VxRackFx_CombPanel.h"
#include "gui/fxrack/VxRackFx_CompPanel.h"
#include "gui/fxrack/VxRackFx_EnvShaperPanel.h"
#include "gui/fxrack/VxRackFx_FlangerPanel.h"
#include "gui/fxrack/VxRackFx_FreqShifterPanel.h"
#include "gui/fxrack/VxRackFx_GatePanel.h"
#include "gui/fxrack/VxRackFx_GrainShifterPanel.h"
#include "gui/fxrack/VxRackFx_PhaserPanel.h"
#include "gui/fxrack/VxRackFx_DualCombPanel.h"
#include "gui/fxrack/VxRackFx_FormantPanel.h"
#include "gui/fxrack/VxRackFx_RevDelayPanel.h"
#include "gui/fxrack/VxRackFx_ReverbPanel.h"
#include "gui/fxrack/VxRackFx_SvfPanel.h"
#include "gui/fxrack/VxRackFx_TrePanPanel.h"
#include "gui/fxrack/VxRackFx_UtilityPanel.h"

juce::String VxRackFx_UnitPanelFactory::titleOf (int rackType)
{
    // The order is the numbering: entry 0 belongs to rack type 10, so type 23 reads entry 13,
    // "Tremolo/Pan". Inserting a name in the middle would shift the titles after it away from the
    // cases in create.
    static const char* const titles[] = { "Delay",   "Reverse Delay", "Mod Delay", "Grain Delay", "Lofi Delay",
                                          "SVF",     "Formant",       "3 Band EQ", "Comb",        "Dual Comb",
                                          "Chorus",  "Flanger",       "Phaser",    "Tremolo/Pan", "Freq Shifter",
                                          "Pitch Shifter", "Lofi",    "Clipper",   "OD/Dist",     "Comp",
                                          "Gate",    "EnvShaper",     "Reverb",    "Utility",     "Scope" };
    // The range check guards the array: type 9 gives -1 and type 35 gives 25, and both return an
    // empty string instead of reading outside the 25 names.
    return juce::isPositiveAndBelow (rackType - 10, 25) ? juce::String (titles[rackType - 10]) : juce::String();
}

std::unique_ptr<VxRackFx_UnitPanel> VxRackFx_UnitPanelFactory::create (int rackType, FxModels& models,
                                                                       ScopeData* scopeData, juce::TimeSliceThread* scopeThread)
{
    // Handled before the lookup because this panel works from the scope data and its thread and
    // takes no data model.
    if (rackType == FxTypeTable::lastRackType)
        return std::make_unique<VxRackFx_OscilloPanel> (scopeData, scopeThread);

    const auto* entry = FxTypeTable::find (rackType);
    // Stays null when the type isn't in the table or its entry has no model function, so the code
    // below must allow for a null model.
    FxDataModelBase* model = entry != nullptr && entry->model != nullptr ? entry->model (models) : nullptr;

    switch (rackType)
    {
        case 10: return std::make_unique<VxRackFx_DelayPanel> (model);
        case 11: return std::make_unique<VxRackFx_RevDelayPanel> (model);
        case 12: return std::make_unique<VxRackFx_ModDelayPanel> (model);
        case 13: return std::make_unique<VxRackFx_GrainDelayPanel> (model);
        case 14: return std::make_unique<VxRackFx_LofiDelayPanel> (model);
        // Cases like this one pass a concrete member of models instead of the looked-up base
        // pointer, so their panel doesn't depend on the table entry.
        case 15: return std::make_unique<VxRackFx_SvfPanel> (&models.svf);
        case 16: return std::make_unique<VxRackFx_FormantPanel> (&models.formant);
        case 17: return std::make_unique<VxRackFx_3BandEqPanel> (&models.eq);
        case 18: return std::make_unique<VxRackFx_CombPanel> (model);
        case 19: return std::make_unique<VxRackFx_DualCombPanel> (model);
        case 20: return std::make_unique<VxRackFx_ChorusPanel> (model);
        case 21: return std::make_unique<VxRackFx_FlangerPanel> (model);
        case 22: return std::make_unique<VxRackFx_PhaserPanel> (model);
        case 23: return std::make_unique<VxRackFx_TrePanPanel> (&models.trePan);
        case 24: return std::make_unique<VxRackFx_FreqShifterPanel> (model);
        case 25: return std::make_unique<VxRackFx_GrainShifterPanel> (model);
        case 26: return std::make_unique<VxRackFx_LofiPanel> (&models.lofi);
        case 27: return std::make_unique<VxRackFx_ClipPanel> (&models.clip);
        case 28: return std::make_unique<VxRackFx_OdDistPanel> (model);
        case 29: return std::make_unique<VxRackFx_CompPanel> (&models.comp);
        case 30: return std::make_unique<VxRackFx_GatePanel> (&models.gate);
        case 31: return std::make_unique<VxRackFx_EnvShaperPanel> (model);
        case 32: return std::make_unique<VxRackFx_ReverbPanel> (model);
        case 33: return std::make_unique<VxRackFx_UtilityPanel> (model);
        default: break;
    }

    // Every rack type has its panel; anything else gets a bare frame.
    juce::String prefix;
    // The null and empty checks must come before the first id is read. "onoff" is five characters
    // long, so an id such as "fx_utility_onoff" leaves the prefix "fx_utility_"; with another
    // ending the prefix stays empty.
    if (model != nullptr && ! model->parameterIds.isEmpty() && model->parameterIds[0].endsWith ("onoff"))
        prefix = model->parameterIds[0].dropLastCharacters (5);

    return std::make_unique<VxRackFx_UnitPanel> (model, titleOf (rackType), prefix, 1.02667);
}
