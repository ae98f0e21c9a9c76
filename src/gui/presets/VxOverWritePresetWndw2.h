#pragma once

#include "gui/toolkit/VxOverWritePresetWndw.h"

class TorvinAudioProcessorEditor;

// "<file> already exists." with "Overwrite" and "Save as new", shown in a
// call-out box after the save-as dialog chose an existing file. 0 overwrites
// the editor's pending file, 1 opens the save-as form again.
class VxOverWritePresetWndw2 : public VxOverWritePresetWndw
{
public:
    // Colours: background, message text, button, button on, button text off,
    // button text on.
    VxOverWritePresetWndw2 (TorvinAudioProcessorEditor* owner, const juce::String& fileName, juce::Colour background,
                            juce::Colour messageText, juce::Colour button, juce::Colour buttonOn,
                            juce::Colour buttonTextOff, juce::Colour buttonTextOn);
    ~VxOverWritePresetWndw2() override;

    const juce::String message;
    const juce::String fileName;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxOverWritePresetWndw2)
};
