/*
 * Declares the one-octave picker and ties its keys to parameters by number.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/GuiColourPalette.h"
#include "gui/midifxunits/PianoKeyButton.h"

// One-octave key picker of the note-chance unit: twelve independent keys, key
// k bound to "fx_chance_tarkey" + (k + 1).
class myMidiKeyComp : public juce::Component
{
public:
    class keyButton : public PianoKeyButton
    {
    public:
        keyButton() : PianoKeyButton (juce::Colour (0xff202020), juce::Colour (0xffdddddd), false) {}
    };

    myMidiKeyComp();
    ~myMidiKeyComp() override;

    void setKeyColours (int theme);
    void setFillColour (juce::Colour colour);
    void attachTargetKeys (juce::AudioProcessorValueTreeState& state);
    void restoreTargetKeys (const juce::ValueTree& tree);
    void selectAllKeys();
    // Takes 0 to 11 and clamps anything outside, so it returns a key for every input.
    keyButton& keyForPitchClass (int pitchClass);
    // Ids count from 1 while pitch classes count from 0: pitch class 0 gives "fx_chance_tarkey1"
    // and 11 gives "fx_chance_tarkey12".
    static juce::String parameterIdFor (int pitchClass) { return "fx_chance_tarkey" + juce::String (pitchClass + 1); }

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::SharedResourcePointer<GuiColourPalette> palette;
    keyButton whiteKeys[7];
    keyButton blackKeys[5];
    juce::Colour fillColour { 0xff606060 };
    // Declared after the keys and so destroyed before them, as each attachment needs its button
    // alive.
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> attachments;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (myMidiKeyComp)
};
