#pragma once

#include <array>

#include "gui/toolkit/RackInsertSlot.h"

// The insert slot of the audio-effect rack: its menu lists the rack types in
// groups; the chosen effect is plugged at the slot.
class AddComp : public RackInsertSlot
{
public:
    explicit AddComp (int slotIndex);

    void buildInsertMenu (juce::PopupMenu& menu) const;
    // Marks the rack types plugged in the content panel above this slot.
    void readPluggedTypes();
    // What a menu result does: a rack type plugs that unit here.
    void handleMenuResult (int result) override;

    std::array<bool, 35> pluggedTypes {};

private:
    juce::PopupMenu prepareInsertMenu() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddComp)
};
