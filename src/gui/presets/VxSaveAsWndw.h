#pragma once

#include "gui/presets/VxSaveAsButtonLook.h"
#include "gui/laf/VxCLAF_FlatMenu.h"
#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_StarFlatMenu.h"
#include "gui/toolkit/VxComboBox.h"

#include <array>

class TorvinAudioProcessorEditor;

// The save-as form: name, author, category and rating. "Save as" stores them
// in the "PresetInfo" tree and goes on to the file dialog; "Cancel" does not.
class VxSaveAsWndw : public juce::Component
{
public:
    // Colours: background, text, button, button on, button text off, button text on.
    VxSaveAsWndw (TorvinAudioProcessorEditor* owner, juce::ValueTree presetInfo, const juce::String& defaultAuthor,
                  juce::Colour background, juce::Colour text, juce::Colour button, juce::Colour buttonOn,
                  juce::Colour buttonTextOff, juce::Colour buttonTextOn);
    ~VxSaveAsWndw() override;

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The folder the file dialog proposes for a new preset: `start`, unless it
    // is the preset root itself, whose own files the browser never lists; then
    // the root's "User" folder, created when missing.
    static juce::File folderForNewPreset (const juce::File& start, const juce::String& presetRoot);

    // Writes name (without \ / : * ? | < > "), author, category and rating.
    void storePresetInfo();
    // Closes the box and hands 0 (Save as, after storing) or 1 (Cancel) to the editor.
    void finish (int choice);

    juce::TextButton saveButton { "Save as" };
    juce::TextButton cancelButton { "Cancel" };
    juce::Label nameLabel { {}, "Preset Name" }, authorLabel { {}, "Author" }, categoryLabel { {}, "Category" },
        ratingLabel { {}, "Rating" };
    juce::TextEditor nameEditor, authorEditor;
    VxComboBox categoryBox, ratingBox;

private:
    juce::SharedResourcePointer<VxSaveAsButtonLook> buttonLook;
    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::SharedResourcePointer<VxCLAF_FlatMenu> menuLook;
    juce::SharedResourcePointer<VxCLAF_StarFlatMenu> starLook;

    juce::Component::SafePointer<TorvinAudioProcessorEditor> owner;
    juce::ValueTree presetInfoTree;
    juce::Colour background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxSaveAsWndw)
};
