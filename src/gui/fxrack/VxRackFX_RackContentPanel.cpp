/*
 * Keeps a row of audio effect panels in step with an order text. Panels are made on demand by
 * getUnit() and stay owned by units, while the inherited plugged list says which of them are in
 * the row and where. Changes to the row go out through storeUnitOrder(), which writes the text to
 * the rack tree and to the rack order object. In the other direction, rebuildFromStoredOrder() is
 * run at construction and after a preset has replaced the stored text.
 */
#include "gui/fxrack/VxRackFX_RackContentPanel.h"

#include "core/InputFileReader.h"
#include "core/PluginStateFormat.h"
#include "dsp/kernels/LeadingInteger.h"
#include "engine/fx/host/FxRackOrder.h"
#include "engine/fx/host/FxTypeTable.h"
#include "engine/fx/models/FxModels.h"
#include "gui/fxrack/VxRackFx_UnitPanelFactory.h"

namespace
{
RackContentBase::RowRules audioRowRules()
{
    RackContentBase::RowRules rules;
    rules.firstId = VxRackFX_RackContentPanel::firstType;
    return rules;
}
} // namespace

const juce::StringArray& VxRackFX_RackContentPanel::typeNames()
{
    static const juce::StringArray names {
        "AudioFX_Delay",   "AudioFX_RevDelay", "AudioFX_ModDelay", "AudioFX_GrainDelay", "AudioFX_LofiDelay",
        "AudioFX_Svf",     "AudioFX_Formant",  "AudioFX_EQ3",      "AudioFX_Comb",       "AudioFX_Dcomb",
        "AudioFX_Chorus",  "AudioFX_Flanger",  "AudioFX_Phaser",   "AudioFX_TrePan",     "AudioFX_Fshift",
        "AudioFX_Gshift",  "AudioFX_Lofi",     "AudioFX_Clip",     "AudioFX_OdDist",     "AudioFX_Comp",
        "AudioFX_Gate",    "AudioFX_Envs",     "AudioFX_Reverb",   "AudioFX_Util",       "AudioFX_Oscilo"
    };
    return names;
}

VxRackFX_RackContentPanel::VxRackFX_RackContentPanel (juce::AudioProcessorValueTreeState& state,
                                                      juce::UndoManager* undoManager, FxRackOrder& rackOrder,
                                                      FxModels& fxModels, ScopeData* scope,
                                                      juce::TimeSliceThread* thread, juce::ValueTree tree)
    : RackContentBase (audioRowRules()), rackTree (tree), parameterState (state), models (fxModels),
      scopeData (scope), scopeThread (thread), undo (undoManager), order (rackOrder)
{
    // Gives units one empty place per type before the rebuild asks for panels, so that getUnit()
    // can set a panel at its own index whatever order they are made in.
    for (int i = 0; i < numTypes; ++i)
        units.add (nullptr);
    rebuildFromStoredOrder();
}

VxRackFX_RackContentPanel::~VxRackFX_RackContentPanel()
{
    // plugged refers to panels that units owns, so it is emptied before they are deleted.
    plugged.clear();
    slots.clear();
    units.clear();
}

VxMidiFxPanelBase* VxRackFX_RackContentPanel::unitPanelAt (int index, bool make)
{
    return make ? getUnit (firstType + index) : findMadeUnit (firstType + index);
}

// Returns nullptr for a type outside the range or one the factory makes no panel for; in the
// second case the place stays empty and the next call tries again.
VxRackFx_UnitPanel* VxRackFX_RackContentPanel::getUnit (int rackType)
{
    const int index = rackType - firstType;
    if (! juce::isPositiveAndBelow (index, numTypes))
        return nullptr;

    if (units[index] == nullptr)
    {
        auto unit = VxRackFx_UnitPanelFactory::create (rackType, models, scopeData, scopeThread);
        if (unit == nullptr)
            return nullptr;
        unit->attachParameters (parameterState);
        unit->rackType = rackType;
        // A panel made late has missed earlier theme changes, so it gets the current theme before
        // anyone sees it.
        applyThemeTo (*unit);
        units.set (index, unit.release());
    }
    return units[index];
}

VxRackFx_UnitPanel* VxRackFX_RackContentPanel::findMadeUnit (int rackType) const
{
    return juce::isPositiveAndBelow (rackType - firstType, numTypes) ? units[rackType - firstType] : nullptr;
}

int VxRackFX_RackContentPanel::getRackTypeAt (int position) const
{
    auto* unit = plugged[position];
    // 0 lies outside the valid types 10 to 34, so it can stand for a position without a unit.
    return unit != nullptr ? unit->rackType : 0;
}

//==============================================================================
juce::String VxRackFX_RackContentPanel::buildOrderText() const
{
    if (plugged.isEmpty())
        return {};
    juce::StringArray tokens;
    // Type and minimised flag share one number: type 17 minimised gives 171, type 20 open gives
    // 200, and the text becomes "FxChain:171 200".
    for (auto* unit : plugged)
        tokens.add (juce::String (unit->rackType * 10 + (unit->minimiseButton.getToggleState() ? 1 : 0)));
    return "FxChain:" + tokens.joinIntoString (" ");
}

void VxRackFX_RackContentPanel::writeOrder (const juce::String& text)
{
    if (! rackTree.isValid())
        return;
    const juce::var value = text.isEmpty() ? juce::var() : juce::var (text);
    // Leaves the tree alone when nothing would change, which also avoids an undo step without
    // effect. A missing property counts as equal to an empty text.
    if (rackTree.hasProperty ("fx_order") ? rackTree.getProperty ("fx_order") == value : text.isEmpty())
        return;
    if (undo != nullptr)
        undo->beginNewTransaction();
    rackTree.setProperty ("fx_order", value, undo);
}

void VxRackFX_RackContentPanel::storeUnitOrder()
{
    const auto text = buildOrderText();
    if (text.isNotEmpty())
    {
        writeOrder (text);
        // Passed on even if writeOrder() found no valid tree or no change, so the rack order does
        // not depend on the tree.
        order.setOrderText (text);
    }
    else
    {
        order.setOrderText ({});
        writeOrder ({});
    }
}

juce::Array<std::pair<int, bool>> VxRackFX_RackContentPanel::parseOrderTokens (const juce::String& text)
{
    juce::Array<std::pair<int, bool>> result;
    juce::StringArray tokens;
    // Skips eight characters, the length of "FxChain:".
    tokens.addTokens (text.substring (8), " \t\r\n", "");
    tokens.removeEmptyStrings();
    for (const auto& token : tokens)
    {
        const int v = vxdsp::leadingInteger (token);
        const int type = v / 10;
        // The last digit is the flag, and digits above 1 count as 1: 179 gives type 17 and 9,
        // limited to 1, so minimised.
        const bool minimised = juce::jlimit (0, 1, v - 10 * type) == 1;
        if (type < firstType || type > lastType)
            continue;
        bool repeat = false;
        for (const auto& entry : result)
            repeat = repeat || entry.first == type;
        // The first entry of a type wins along with its flag, so "171 170" yields 17 once,
        // minimised. A type has a single panel and cannot stand in the row twice.
        if (! repeat)
            result.add ({ type, minimised });
    }
    return result;
}

juce::String VxRackFX_RackContentPanel::readStoredOrder() const
{
    return rackTree.isValid() ? rackTree.getProperty ("fx_order").toString() : juce::String();
}

void VxRackFX_RackContentPanel::loadRackPreset (const juce::ValueTree& preset)
{
    const juce::ScopedLock sl (presetLock);
    removeAllUnits();

    if (rackTree.isValid())
    {
        // Written without the undo manager, so loading is not an undoable order change. A preset
        // without an order removes the old one, which the rebuild below would otherwise read
        // again.
        if (preset.hasProperty ("fx_order"))
            rackTree.setProperty ("fx_order", preset.getProperty ("fx_order"), nullptr);
        else
            rackTree.removeProperty ("fx_order", nullptr);
    }

    loadUnitStates (preset, typeNames());
    rebuildFromStoredOrder();
}

std::unique_ptr<juce::XmlElement> VxRackFX_RackContentPanel::readPresetXml (const juce::File& file) const
{
    return InputFileReader::readXml (file, nullptr, PluginStateFormat::maxStateTextBytes);
}
