#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/laf/GuiColourPalette.h"

// Two-octave key picker of the transposer: 25 radio keys, C to C; the pressed
// key is the amount (semitone - 12). A click hands the key to the enclosing
// transposer panel.
class myMidiKeyComp2 : public juce::Component
{
public:
    class keyButton : public juce::TextButton
    {
    public:
        keyButton();
        void paint (juce::Graphics& g) override;
        void setKeyColour (int kind, juce::Colour colour);

        bool isWhite = true;
        int semitone = 0;
        juce::Colour offColour { 0xff151515 }, onColour { 0xffcccccc }, backgroundColour { 0xff000000 };
        bool drawsHighlight = true;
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
