#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/midifx/AddFxComp.h"
#include "gui/midifx/VxMidiFxUnitContext.h"
#include "gui/toolkit/RackContentBase.h"
#include "gui/toolkit/VxMidiFxPanelBase.h"

class MidiFxModels;
class VxMidiFX_ArpSeq;

// The row of MIDI-effect units inside the rack's viewport: one panel per unit
// kind, made and bound when first needed, of which the plugged ones are
// children in chain order with an insert slot before, between and after them.
// The chain order lives in the "midifx" tree as "midifx_order", which the
// engine follows.
class VxMidiFX_RackContentPanel : public RackContentBase
{
public:
    static constexpr int numKinds = 8;

    VxMidiFX_RackContentPanel (juce::AudioProcessorValueTreeState& state, MidiFxModels& models,
                               juce::ValueTree midiFxTree, const VxMidiFxUnitContext& context);
    ~VxMidiFX_RackContentPanel() override;

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    void minimiseAllUnits() { setAllMinimised (true); }
    void maximiseAllUnits() { setAllMinimised (false); }
    void storeUnitOrder() override;
    void refreshFromState();
    void loadRackPreset (const juce::ValueTree& preset) override;
    void storeScaleLabel (const juce::String& name, bool unused) override;

    // VxRackContentHost
    std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file) const override;
    bool holdsAudioUnits() const override { return false; }

    // The chain-order text of the plugged row ("MIDIFX:" and one token per
    // unit; empty for an empty rack).
    juce::String buildOrderText() const;
    // Unit kinds and minimised flags of an order text: kinds outside 0..7
    // dropped, and a kind named again dropped after its first token.
    static juce::Array<std::pair<int, bool>> parseOrderTokens (const juce::String& text);

    static const juce::StringArray& typeNames();

    // The panel of a unit kind, made and bound on first use.
    VxMidiFxPanelBase* getUnit (int kind);
    // The panel of a unit kind if it has been made.
    VxMidiFxPanelBase* findMadeUnit (int kind) const;
    VxMidiFX_ArpSeq* getArpPanel();
    juce::Array<int> pluggedKinds() const;
    AddFxComp* getSlot (int index) const { return dynamic_cast<AddFxComp*> (slots[index]); }

    // By kind; nullptr until made.
    juce::OwnedArray<VxMidiFxPanelBase> units;
    juce::ValueTree midiFxTree;
    juce::ValueTree scaleTree;

private:
    VxMidiFxPanelBase* unitPanelAt (int index, bool make) override
    {
        return make ? getUnit (index) : findMadeUnit (index);
    }
    int getNumUnitTypes() const override { return numKinds; }
    juce::var scaleLabel() const;

    std::unique_ptr<RackInsertSlot> createSlot (int index) override { return std::make_unique<AddFxComp> (index); }
    juce::String readStoredOrder() const override;
    juce::Array<std::pair<int, bool>> parseStoredOrder (const juce::String& text) const override
    {
        return parseOrderTokens (text);
    }

    juce::AudioProcessorValueTreeState& parameterState;
    MidiFxModels& models;
    const VxMidiFxUnitContext context;
    juce::UndoManager* undo;
    juce::CriticalSection panelLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMidiFX_RackContentPanel)
};
