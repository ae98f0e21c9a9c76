#pragma once

#include <array>

#include <juce_data_structures/juce_data_structures.h>

#include "gui/arp/GridUnit.h"
#include "gui/toolkit/VxGuiBase.h"

class MidiFxArpData;

// The mode-2 note grid of one arpeggiator unit: a column per step, four note
// rows per column. An edit reaches the unit's step-note table that the engine
// plays and the "arp_master" tree saved with the state, a moment after it is
// made, column by column.
class GridPanel : public VxGuiBase
{
public:
    static constexpr int numSteps = 32;

    GridPanel (MidiFxArpData* data, juce::ValueTree arpTree, juce::UndoManager* undoManager, int unitIndex);
    ~GridPanel() override;

    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;
    void timerCallback (int timerId) override;

    void refreshFromTree();
    // Reads "fx_arpunit" + n + "_mode2note" + step + "_" + k (k = 1 top row).
    void restoreFromUnitState (const juce::ValueTree& tree, int unitNumber);
    void writeCellNotes (int stepIndex, const std::array<bool, 4>& flagsInNoteOrder);
    void shiftSteps (int direction, int count);
    void setNumSteps (int count);
    void clearNotes();
    void setCellsEnabled (const juce::Array<bool>& enabled);
    void setColumnRects (const juce::Array<juce::Rectangle<int>>& rects) { columns = rects; }
    // True while any column still has a write pending.
    bool hasPendingWrites() const;
    // Hands every pending column to the model now, before the model is read.
    void flushPendingWrites();

    const int unitIndex;
    int stepCount = 16;
    juce::Array<juce::Rectangle<int>> columns;
    std::array<GridUnit, numSteps> cells;
    int forwardX = 0;
    int dragColumn = -1;
    juce::ValueTree arpTree;
    MidiFxArpData* arpData;
    juce::UndoManager* undo;

private:
    int columnAt (juce::Point<int> p) const;
    juce::Colour noteColourFor (int theme) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridPanel)
};
