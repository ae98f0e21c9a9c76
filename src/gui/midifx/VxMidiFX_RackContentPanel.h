#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/midifx/AddFxComp.h"
#include "gui/midifx/VxMidiFxUnitContext.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxMidiFxPanelBase.h"
#include "gui/toolkit/VxRackContentHost.h"

class MidiFxModels;
class VxMidiFX_ArpSeq;

// The row of MIDI-effect units inside the rack's viewport: one panel per unit
// kind, made and bound once, of which the plugged ones are children in chain
// order with an insert slot before, between and after them. The chain order
// lives in the "midifx" tree as "midifx_order", which the engine follows.
class VxMidiFX_RackContentPanel : public VxGuiBase,
                                  public juce::DragAndDropContainer,
                                  public VxRackContentHost
{
public:
    static constexpr int numKinds = 8;
    static constexpr float minimisedWidthFactor = 0.1275f;

    VxMidiFX_RackContentPanel (juce::AudioProcessorValueTreeState& state, MidiFxModels& models,
                               juce::ValueTree midiFxTree, const VxMidiFxUnitContext& context);
    ~VxMidiFX_RackContentPanel() override;

    void mouseDown (const juce::MouseEvent&) override {}
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void resized() override {}
    void handleSaveChoice (int choice) override;
    void applyColourTheme() override;

    // Places slots and units in an area of that size; answers the width needed.
    int layoutRow (juce::Rectangle<int> area);

    void insertUnit (int kind, int slotIndex);
    void removeUnit (int kind) override;
    void removeAllUnits();
    void swapUnits (int kindA, int kindB);
    void minimiseAllUnits();
    void maximiseAllUnits();
    void storeUnitOrder() override;
    void rebuildFromStoredOrder();
    void refreshFromState();
    void loadRackPreset (const juce::ValueTree& preset);
    void storeScaleLabel (const juce::String& name, bool unused) override;

    // VxRackContentHost
    bool holdsAudioUnits() const override { return false; }
    juce::Array<VxMidiFxPanelBase*>& getPluggedUnits() override { return plugged; }
    void layoutUnits (juce::Rectangle<int> area) override { layoutRow (area); }

    // The chain-order text of the plugged row ("MIDIFX:" and one token per
    // unit; empty for an empty rack).
    juce::String buildOrderText() const;
    // Unit kinds and minimised flags of an order text: kinds outside 0..7
    // dropped, and a kind named again dropped after its first token.
    static juce::Array<std::pair<int, bool>> parseOrderTokens (const juce::String& text);

    static const juce::StringArray& typeNames();

    VxMidiFxPanelBase* getUnit (int kind) const;
    VxMidiFX_ArpSeq* getArpPanel() const;
    juce::Array<int> pluggedKinds() const;
    const juce::Array<juce::Rectangle<int>>& getItemRects() const noexcept { return itemRects; }

    juce::OwnedArray<VxMidiFxPanelBase> units;
    juce::Array<VxMidiFxPanelBase*> plugged;
    juce::OwnedArray<AddFxComp> slots;
    juce::ValueTree midiFxTree;
    juce::ValueTree scaleTree;

private:
    void recreateSlots();
    void relayout();
    void unplugAllKeepingButtons();

    juce::Array<juce::Rectangle<int>> itemRects;
    juce::Rectangle<int> lastArea;
    juce::UndoManager* undo;
    juce::CriticalSection panelLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMidiFX_RackContentPanel)
};
