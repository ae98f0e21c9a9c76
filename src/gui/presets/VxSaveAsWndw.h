#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TorvinAudioProcessorEditor;

// The save-as form: preset name and author. "Save as" stores them in the
// "PresetInfo" tree and goes on to the file dialog; "Cancel" does not.
class VxSaveAsWndw : public juce::Component
{
public:
    // Colours: background, caption text, field background, field text,
    // button text, button face.
    VxSaveAsWndw (TorvinAudioProcessorEditor* owner, juce::ValueTree presetInfo, const juce::String& defaultAuthor,
                  juce::Colour background, juce::Colour captionText, juce::Colour fieldBackground,
                  juce::Colour fieldText, juce::Colour buttonText, juce::Colour buttonFace);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Closes the box and hands 0 (Save as) or 1 (Cancel) to the editor.
    void finish (int choice);

    juce::TextEditor nameEditor, authorEditor;
    juce::TextButton saveButton { "Save as" };
    juce::TextButton cancelButton { "Cancel" };

private:
    juce::Component::SafePointer<TorvinAudioProcessorEditor> owner;
    juce::ValueTree presetInfoTree;
    juce::Colour background, captionText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxSaveAsWndw)
};
