#pragma once

#include <array>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/laf/GuiColourPalette.h"

// One column of the arpeggiator's mode-2 note grid: four note rows, row 0 at
// the top (note slot 4) to row 3 at the bottom (note slot 1). Its one-shot
// timer hands the column to the grid a moment after an edit.
class GridUnit : public juce::Component,
                 private juce::Timer
{
public:
    GridUnit();
    ~GridUnit() override;

    void enablementChanged() override { repaint(); }
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The row containing a point in the cell's coordinates, -1 when none.
    int rowAt (juce::Point<float> p) const;
    // Starts (or restarts) the one-shot write.
    void scheduleWrite (int delayMs) { startTimer (delayMs); }
    bool isWritePending() const { return isTimerRunning(); }
    // Performs a pending write now.
    void flushWrite()
    {
        if (isTimerRunning())
            timerCallback();
    }
    // Flags in note order (slot 1 = bottom row first).
    std::array<bool, 4> noteFlags() const;
    void setNoteFlags (const std::array<bool, 4>& flagsInNoteOrder);

    juce::SharedResourcePointer<GuiColourPalette> palette;
    int themeIndex = 0;
    bool beatCell = false;
    std::array<juce::Rectangle<float>, 4> rows;
    int unitIndex = 0;
    int cellIndex = 0;
    juce::Path outline;
    juce::Colour noteColour { 0xff202020 };
    int dragRow = -1;
    std::array<bool, 4> notes {};

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridUnit)
};
