#pragma once

#include "gui/laf/VxCLAF_AlertWndwButton.h"
#include "gui/laf/VxCLAF_FlatMenu.h"
#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_StarFlatMenu.h"

class VxPresetManager2;

// The form of the browser's "Edit": name, author, category and rating of the
// current preset. "Update" (enabled while the name is not empty) stores them
// in "PresetInfo" and lets the browser rewrite the file; "Cancel" changes
// nothing. Shown in a call-out box.
class VxPresetEditWndw : public juce::Component
{
public:
    // Colours: background, text, button, button on, button text off, button text on.
    VxPresetEditWndw (VxPresetManager2* browser, juce::ValueTree presetInfo, juce::Colour c1, juce::Colour c2,
                      juce::Colour c3, juce::Colour c4, juce::Colour c5, juce::Colour c6);
    ~VxPresetEditWndw() override;

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics& g) override;
    void resized() override;

    // "Update": a name that Save As would refuse closes the form with the
    // refusal's message and stores nothing.
    void applyEdits();
    void closeWithButton (juce::Button& button);
    void updateLayout();

    // The name as "Update" stores it: the nine characters no file name may
    // hold removed.
    static juce::String strippedName (const juce::String& typed);

    static const juce::StringArray& categoryItems();

    juce::TextButton updateButton { "Update" }, cancelButton { "Cancel" };
    juce::Label nameLabel { {}, "Preset Name" }, authorLabel { {}, "Author" }, categoryLabel { {}, "Category" },
        ratingLabel { {}, "Rating" };
    juce::TextEditor nameEditor, authorEditor;
    juce::ComboBox categoryBox, ratingBox;

private:
    juce::SharedResourcePointer<VxCLAF_AlertWndwButton> buttonLook;
    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::SharedResourcePointer<VxCLAF_FlatMenu> menuLook;
    juce::SharedResourcePointer<VxCLAF_StarFlatMenu> starLook;

    juce::ValueTree presetInfo;
    juce::Component::SafePointer<VxPresetManager2> browser;
    juce::Colour colour1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxPresetEditWndw)
};
