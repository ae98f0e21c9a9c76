#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include "gui/toolkit/SharedTick.h"
#include "gui/toolkit/ShowingWatch.h"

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

    // Whether the keys follow the keyboard state (only while shown).
    bool isWatchingKeys() const noexcept { return keyTick.isActive(); }
    // The framework's own 20 Hz look at the state, stopped here.
    juce::Timer& keyStateTimer() { return (juce::Timer&) *this; }

private:
    // The framework's keyboard looks at its state on a timer of its own; here
    // it looks on the displays' shared frame, while the keyboard can be seen.
    SharedTick keyTick { SharedTick::displayFrameMs, [this] { keyStateTimer().timerCallback(); }, false };
    ShowingWatch showingWatch { *this, [this] (bool shown) { keyTick.setActive (shown); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomKeyComp)
};
