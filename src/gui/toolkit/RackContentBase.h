#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/toolkit/RackInsertSlot.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxRackContentHost.h"

// The row of units shown in a rack's viewport, shared by the audio-effect
// and the MIDI-effect rack: a unit panel is made when the rack first needs it
// (plugged, loaded from a preset, or asked for) and then kept for the panel's
// whole life; the plugged ones are children in rack order with an insert slot
// before, between and after them. Each rack supplies its unit panels, its
// slots and how its order text is stored and read.
class RackContentBase : public VxGuiBase,
                        public juce::DragAndDropContainer,
                        public VxRackContentHost
{
public:
    static constexpr float minimisedWidthFactor = 0.1275f;

    // Where the two racks' rows differ.
    struct RowRules
    {
        // The id of the first unit panel; the others follow one by one.
        int firstId = 0;
        // Units stand this much lower, and this much shorter, than the slots.
        int unitTopInset = 0;
        // The row's sizes are computed in float rather than in double.
        bool singlePrecision = false;
        // A swap partner that is not plugged stands for the first unit;
        // otherwise such a swap changes nothing.
        bool unpluggedSwapsWithFirst = false;
    };

    ~RackContentBase() override;

    void resized() override {}
    void mouseDown (const juce::MouseEvent&) override {}
    void applyColourTheme() override;
    // The overwrite dialog's answer goes to the rack page above.
    void handleSaveChoice (int choice) override;

    // Lays the row out in an area of that size (its position is not used);
    // returns the width the row needs.
    int layoutRow (juce::Rectangle<int> area);

    // Each operation ends by storing the order, also when it changes nothing.
    void insertUnit (int id, int slotIndex);
    void removeUnit (int id) override;
    void removeAllUnits();
    void swapUnits (int idA, int idB);
    void setAllMinimised (bool minimised);
    void rebuildFromStoredOrder();
    // Replaces the rack by the content of a rack preset.
    virtual void loadRackPreset (const juce::ValueTree& preset) = 0;

    // VxRackContentHost
    juce::Array<VxMidiFxPanelBase*>& getPluggedUnits() override { return plugged; }
    void layoutUnits (juce::Rectangle<int> area) override { layoutRow (area); }

    const juce::Array<juce::Rectangle<int>>& getItemRects() const noexcept { return itemRects; }
    int getNumPlugged() const noexcept { return plugged.size(); }

    juce::Array<VxMidiFxPanelBase*> plugged;
    juce::OwnedArray<RackInsertSlot> slots;

protected:
    explicit RackContentBase (const RowRules& rules);

    // The unit panel of an index in id order (that of the rack's type names),
    // or nullptr outside the rack; with `make`, made first when it is not yet,
    // otherwise nullptr until then.
    virtual VxMidiFxPanelBase* unitPanelAt (int index, bool make) = 0;
    virtual int getNumUnitTypes() const = 0;
    // Gives a panel just made the row's colour theme.
    void applyThemeTo (VxMidiFxPanelBase& unit) const;
    VxMidiFxPanelBase* findUnit (int id);
    // Removes the plugged units from the row, their buttons untouched.
    void unplugKeepingButtons();
    void recreateSlots();
    // Lets the rack page store its scroll position and lay out again, or
    // without one lays the row out in the last area.
    void relayout();
    // Restores every unit whose type name a child of the preset carries.
    void loadUnitStates (const juce::ValueTree& preset, const juce::StringArray& typeNames);

    virtual std::unique_ptr<RackInsertSlot> createSlot (int index) = 0;
    // The stored order text and its entries (unit id, minimised).
    virtual juce::String readStoredOrder() const = 0;
    virtual juce::Array<std::pair<int, bool>> parseStoredOrder (const juce::String& text) const = 0;

private:
    int scaled (int length, double factor) const;

    const RowRules rules;
    juce::Array<juce::Rectangle<int>> itemRects;
    juce::Rectangle<int> lastArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RackContentBase)
};
