/*
 * Declares a button strip that takes all mouse input itself and keeps the current button and the
 * drag value between events.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_NoteEchoOnOffButton.h"
#include "gui/toolkit/VxGuiBase.h"

// The eight step on/off buttons of the note echo: a press toggles a step,
// a drag paints the pressed step's new state over the others.
class NoteEcho_Buttonx16 : public VxGuiBase,
                           public juce::SettableTooltipClient
{
public:
    NoteEcho_Buttonx16();
    ~NoteEcho_Buttonx16() override;

    void attachToParameters (juce::AudioProcessorValueTreeState& state);
    void restoreFromTree (const juce::ValueTree& tree);
    void setStepRects (const juce::Array<juce::Rectangle<int>>& rects);
    juce::TextButton* buttonAt (juce::Point<int> position);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

    juce::SharedResourcePointer<VxCLAF_NoteEchoOnOffButton> buttonLook;
    // Step areas set from outside; only their x and the width of the first are used.
    juce::Array<juce::Rectangle<int>> stepRects;
    juce::TextButton buttons[8];
    // Points into buttons or is null, and owns nothing.
    juce::TextButton* target = nullptr;
    // State of the pressed button after its toggle, reused for the rest of the drag.
    bool paintState = false;
    // May hold fewer than eight entries, so an index here is not a step number.
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> attachments;

private:
    // Accepts null, which lets the handlers pass target unchecked.
    void setOver (juce::TextButton* button, bool over);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteEcho_Buttonx16)
};
