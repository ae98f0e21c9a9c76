#pragma once

#include "gui/laf/VxCLAF_Base.h"

class TorvinAudioProcessorEditor;

// "<file> already exists." with "Overwrite" and "Save as new", shown in a
// call-out box after the save-as dialog chose an existing file.
class VxOverWritePresetWndw2 : public juce::Component
{
public:
    // Colours: background, message text, button, button on, button text off,
    // button text on.
    VxOverWritePresetWndw2 (TorvinAudioProcessorEditor* owner, const juce::String& fileName, juce::Colour background,
                            juce::Colour messageText, juce::Colour button, juce::Colour buttonOn,
                            juce::Colour buttonTextOff, juce::Colour buttonTextOn);
    ~VxOverWritePresetWndw2() override;

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics& g) override;
    void resized() override;

    // 0 overwrites the pending file, 1 opens the save-as form; both close the box.
    void choose (int choice);

    juce::TextButton overwriteButton { "Overwrite" };
    juce::TextButton saveAsNewButton { "Save as new" };
    const juce::String message;
    const juce::String fileName;
    // What the window shows: the name in double quotes, then "  already exists.".
    juce::String getDisplayText() const { return "\"" + fileName + "\" " + " already exists."; }
    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }

private:
    juce::SharedResourcePointer<VxCLAF_Base> look;
    juce::Rectangle<int> textArea;
    juce::Component::SafePointer<TorvinAudioProcessorEditor> owner;
    juce::Colour background, messageText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxOverWritePresetWndw2)
};
