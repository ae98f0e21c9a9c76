#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/laf/GuiColourPalette.h"
#include "gui/midifxunits/PianoKeyButton.h"

// Two-octave key picker of the transposer: 25 radio keys, C to C; the pressed
// key is the amount (semitone - 12). A click hands the key to the enclosing
// transposer panel.
class myMidiKeyComp2 : public juce::Component
{
public:
    class keyButton : public PianoKeyButton
    {
    public:
        keyButton() : PianoKeyButton (juce::Colour (0xff151515), juce::Colour (0xffcccccc), true) {}
    };

    static constexpr int numKeys = 25;

    myMidiKeyComp2();
    ~myMidiKeyComp2() override;

    void setKeyColours (int theme);
    void setFillColour (juce::Colour colour);
    // Presses the key of the semitone (limited to 0..24) unless it is pressed.
    void selectKey (int semitone);
    // The pressed key's semitone, -1 when none.
    int getPressedKey() const;
    keyButton& keyForSemitone (int semitone);

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::SharedResourcePointer<GuiColourPalette> palette;
    keyButton whiteKeys[15];
    keyButton blackKeys[10];
    juce::Colour fillColour { 0xff606060 };

private:
    void onKeyClicked (int semitone);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (myMidiKeyComp2)
};
