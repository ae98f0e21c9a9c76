#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TorvinAudioProcessorEditor;

// "<file> already exists." with "Overwrite" and "Save as new", shown in a
// call-out box after the save-as dialog chose an existing file.
class VxOverWritePresetWndw2 : public juce::Component
{
public:
    // Colours: background, message text, button face, button text, button
    // outline, button text while pressed.
    VxOverWritePresetWndw2 (TorvinAudioProcessorEditor* owner, const juce::String& fileName, juce::Colour background,
                            juce::Colour messageText, juce::Colour buttonFace, juce::Colour buttonText,
                            juce::Colour buttonOutline, juce::Colour buttonTextOn);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // 0 overwrites the pending file, 1 opens the save-as form; both close the box.
    void choose (int choice);

    juce::TextButton overwriteButton { "Overwrite" };
    juce::TextButton saveAsNewButton { "Save as new" };
    const juce::String message;

private:
    juce::Component::SafePointer<TorvinAudioProcessorEditor> owner;
    juce::Colour background, messageText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxOverWritePresetWndw2)
};
