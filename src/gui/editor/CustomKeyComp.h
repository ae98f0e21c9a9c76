#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

// The on-screen keyboard with the plug-in's own key drawing.
class CustomKeyComp : public juce::MidiKeyboardComponent
{
public:
    static constexpr int lowestNote = 36;
    static constexpr int highestNote = 96;

    explicit CustomKeyComp (juce::MidiKeyboardState& keyboardState);

    void drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour noteFillColour) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomKeyComp)
};
