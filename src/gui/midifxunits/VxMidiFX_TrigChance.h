/*
 * Declares the note chance panel, whose controls are plain members that live as long as the panel.
 */
#pragma once

#include "engine/midifx/models/MidiFxNoteChanceData.h"
#include "gui/midifxunits/VxMidiFX_UnitPanel.h"
#include "gui/midifxunits/myMidiKeyComp.h"
#include "gui/toolkit/VxMidiFxNumbBox.h"

// Unit panel of the note chance: the chance, the target pitch range and the
// target keys.
class VxMidiFX_TrigChance : public VxMidiFX_UnitPanel
{
public:
    explicit VxMidiFX_TrigChance (MidiFxNoteChanceData* model);
    ~VxMidiFX_TrigChance() override;

    // Call this before initialiseUnit or loadUnitState: a JUCE attachment pushes the parameter's
    // value into its control when made, so key states set earlier would be overwritten.
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void resized() override;
    void applyColourTheme() override;

    void initialiseUnit() override;
    void loadUnitState (const juce::ValueTree& state) override;
    void setUnitEnabled (bool on) override;

    VxMidiFxNumbBox chanceBox { "----" };
    myMidiKeyComp keys;
    juce::Label chanceLabel, keysLabel, rangeLabel;
    VxMidiFxNumbBox hiBox { "----" };
    VxMidiFxNumbBox loBox { "----" };
    juce::Label hiLabel, loLabel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMidiFX_TrigChance)
};
