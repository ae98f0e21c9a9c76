#pragma once

#include <array>

#include "gui/toolkit/RackInsertSlot.h"

// The insert slot of the MIDI-effect rack: its menu lists the eight units;
// the chosen one is plugged in at the slot. Units already plugged are greyed
// out in the menu.
class AddFxComp : public RackInsertSlot
{
public:
    static constexpr int firstItemId = 1000;

    explicit AddFxComp (int slotIndex);

    void resized() override;

    juce::PopupMenu buildInsertMenu (const std::array<bool, 8>& plugged) const;
    // A menu result of 1000 + kind plugs that unit at this slot.
    void handleMenuResult (int result) override;

    std::array<bool, 8> pluggedFlags {};
    juce::Component menuAnchor;

private:
    juce::PopupMenu prepareInsertMenu() override;
    juce::Component& menuTarget() override { return menuAnchor; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddFxComp)
};
