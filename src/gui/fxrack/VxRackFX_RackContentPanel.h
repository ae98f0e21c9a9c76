#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/fxrack/AddComp.h"
#include "gui/fxrack/VxRackFx_UnitPanel.h"
#include "gui/toolkit/RackContentBase.h"

class FxModels;
class FxRackOrder;
class ScopeData;

// The row of audio-effect units shown in the rack's viewport: one panel per
// rack type, made and bound when first needed, of which the plugged ones are
// children in rack order with an insert slot before, between and after them.
// The order lives in the rack tree as "fx_order" and goes on to the audio rack.
class VxRackFX_RackContentPanel : public RackContentBase
{
public:
    static constexpr int firstType = 10, lastType = 34, numTypes = lastType - firstType + 1;

    VxRackFX_RackContentPanel (juce::AudioProcessorValueTreeState& state, juce::UndoManager* undoManager,
                               FxRackOrder& rackOrder, FxModels& models, ScopeData* scopeData,
                               juce::TimeSliceThread* scopeThread, juce::ValueTree rackTree);
    ~VxRackFX_RackContentPanel() override;

    void storeUnitOrder() override;
    void loadRackPreset (const juce::ValueTree& preset) override;

    // VxRackContentHost
    std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file) const override;
    bool holdsAudioUnits() const override { return true; }

    // The order text of the plugged row ("FxChain:" and one token per unit).
    juce::String buildOrderText() const;
    // Rack types and minimised flags of an order text, repeats and types
    // outside 10..34 dropped.
    static juce::Array<std::pair<int, bool>> parseOrderTokens (const juce::String& text);

    // The panel of a rack type, made and bound on first use.
    VxRackFx_UnitPanel* getUnit (int rackType);
    // The panel of a rack type if it has been made.
    VxRackFx_UnitPanel* findMadeUnit (int rackType) const;
    int getRackTypeAt (int position) const;
    AddComp* getSlot (int index) const { return dynamic_cast<AddComp*> (slots[index]); }

    static const juce::StringArray& typeNames();

    // By rack type from firstType; nullptr until made.
    juce::OwnedArray<VxRackFx_UnitPanel> units;
    juce::ValueTree rackTree;

private:
    VxMidiFxPanelBase* unitPanelAt (int index, bool make) override;
    int getNumUnitTypes() const override { return numTypes; }

    std::unique_ptr<RackInsertSlot> createSlot (int index) override { return std::make_unique<AddComp> (index); }
    juce::String readStoredOrder() const override;
    juce::Array<std::pair<int, bool>> parseStoredOrder (const juce::String& text) const override
    {
        return parseOrderTokens (text);
    }
    void writeOrder (const juce::String& text);

    juce::AudioProcessorValueTreeState& parameterState;
    FxModels& models;
    ScopeData* scopeData;
    juce::TimeSliceThread* scopeThread;
    juce::UndoManager* undo;
    FxRackOrder& order;
    juce::CriticalSection presetLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFX_RackContentPanel)
};
