#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/fxrack/AddComp.h"
#include "gui/fxrack/VxRackFx_UnitPanel.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxRackContentHost.h"

class FxModels;
class FxRackOrder;
class ScopeData;

// The row of audio-effect units shown in the rack's viewport: one panel per
// rack type, made and bound once, of which the plugged ones are children in
// rack order with an insert slot before, between and after them. The order
// lives in the rack tree as "fx_order" and goes on to the audio rack.
class VxRackFX_RackContentPanel : public VxGuiBase,
                                  public juce::DragAndDropContainer,
                                  public VxRackContentHost
{
public:
    static constexpr int firstType = 10, lastType = 34, numTypes = lastType - firstType + 1;
    static constexpr float minimisedWidthFactor = 0.1275f;

    VxRackFX_RackContentPanel (juce::AudioProcessorValueTreeState& state, juce::UndoManager* undoManager,
                               FxRackOrder& rackOrder, FxModels& models, ScopeData* scopeData,
                               juce::TimeSliceThread* scopeThread, juce::ValueTree rackTree);
    ~VxRackFX_RackContentPanel() override;

    void resized() override {}
    void mouseDown (const juce::MouseEvent&) override {}
    void applyColourTheme() override;
    void handleSaveChoice (int choice) override;

    void insertUnit (int rackType, int slotIndex);
    void removeUnit (int rackType) override;
    void removeAllUnits();
    void swapUnits (int typeA, int typeB);
    void storeUnitOrder() override;
    void rebuildFromStoredOrder();
    void loadRackPreset (const juce::ValueTree& preset);

    // Lays the row out in an area of that size; returns the width it needs.
    int layoutRow (juce::Rectangle<int> area);
    void layoutUnits (juce::Rectangle<int> area) override { layoutRow (area); }

    // VxRackContentHost
    bool holdsAudioUnits() const override { return true; }
    juce::Array<VxMidiFxPanelBase*>& getPluggedUnits() override { return plugged; }

    // The order text of the plugged row ("FxChain:" and one token per unit).
    juce::String buildOrderText() const;
    // Rack types and minimised flags of an order text, repeats and types
    // outside 10..34 dropped.
    static juce::Array<std::pair<int, bool>> parseOrderTokens (const juce::String& text);

    VxRackFx_UnitPanel* getUnit (int rackType) const;
    int getRackTypeAt (int position) const;
    int getNumPlugged() const noexcept { return plugged.size(); }
    const juce::Array<juce::Rectangle<int>>& getItemRects() const noexcept { return itemRects; }

    static const juce::StringArray& typeNames();

    juce::OwnedArray<VxRackFx_UnitPanel> units;
    juce::Array<VxMidiFxPanelBase*> plugged;
    juce::OwnedArray<AddComp> slots;
    juce::ValueTree rackTree;

private:
    void recreateSlots();
    void relayout();
    void writeOrder (const juce::String& text);

    juce::Array<juce::Rectangle<int>> itemRects;
    juce::Rectangle<int> lastArea;
    juce::UndoManager* undo;
    FxRackOrder& order;
    juce::CriticalSection presetLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFX_RackContentPanel)
};
