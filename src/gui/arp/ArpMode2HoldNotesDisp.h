#pragma once

#include <array>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/laf/GuiColourPalette.h"
#include "gui/toolkit/WatchTick.h"

class MidiFxArpData;

// Lists by name the notes an arpeggiator unit holds in mode 2 (at most
// four, lowest at the bottom). The engine publishes the list without
// waiting; the display copies a consistent snapshot when the engine flags a
// change, polling every 60 ms while it is showing and enabled.
class ArpMode2HoldNotesDisp : public juce::Component,
                              public juce::MultiTimer
{
public:
    ArpMode2HoldNotesDisp (int unitIndex, MidiFxArpData* data);
    ~ArpMode2HoldNotesDisp() override;

    void enablementChanged() override { repaint(); }
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback (int timerId) override;

    void setColourTheme (int theme);
    // Takes the engine's list when it flagged a change; true when it did.
    bool pollHeldNotes();

    juce::SharedResourcePointer<GuiColourPalette> palette;
    bool repaintNeeded = false;
    const int unitIndex;
    int themeIndex = 0;
    int octaveOffset;
    juce::Array<int> heldNotes;
    std::array<juce::Rectangle<float>, 4> rows;
    bool hasRows = false;
    MidiFxArpData* arpData;

private:
    // Last, so that it goes first: the shown-and-enabled check on the editor's shared tick.
    WatchTick watchTick { [this] { timerCallback (2); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpMode2HoldNotesDisp)
};
