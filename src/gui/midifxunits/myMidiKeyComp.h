#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/GuiColourPalette.h"

// One-octave key picker of the note-chance unit: twelve independent keys, key
// k bound to "fx_chance_tarkey" + (k + 1).
class myMidiKeyComp : public juce::Component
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
        juce::Colour offColour { 0xff202020 }, onColour { 0xffdddddd }, backgroundColour { 0xff000000 };
    };

    myMidiKeyComp();
    ~myMidiKeyComp() override;

    void setKeyColours (int theme);
    void setFillColour (juce::Colour colour);
    void attachTargetKeys (juce::AudioProcessorValueTreeState& state);
    void restoreTargetKeys (const juce::ValueTree& tree);
    void selectAllKeys();
    keyButton& keyForPitchClass (int pitchClass);
    static juce::String parameterIdFor (int pitchClass) { return "fx_chance_tarkey" + juce::String (pitchClass + 1); }

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::SharedResourcePointer<GuiColourPalette> palette;
    keyButton whiteKeys[7];
    keyButton blackKeys[5];
    juce::Colour fillColour { 0xff606060 };
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> attachments;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (myMidiKeyComp)
};
