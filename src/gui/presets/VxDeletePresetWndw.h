#pragma once

#include "gui/laf/VxCLAF_Base.h"

class VxPresetManager2;

// The question of the browser's "Trash": "No" closes it; "Yes" has the
// browser move the file to the trash and rescan. Shown in a call-out box.
class VxDeletePresetWndw : public juce::Component
{
public:
    // Colours: background, text, button, button on, button text off, button text on.
    VxDeletePresetWndw (VxPresetManager2* browser, const juce::String& targetFile, const juce::String& message,
                        juce::Colour c1, juce::Colour c2, juce::Colour c3, juce::Colour c4, juce::Colour c5,
                        juce::Colour c6);
    ~VxDeletePresetWndw() override;

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics& g) override;
    void resized() override;

    void closeWithButton (juce::Button& button);
    void updateLayout();

    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }

    juce::TextButton noButton { "No" }, yesButton { "Yes" };
    const juce::String message;
    const juce::String targetFile;

private:
    juce::SharedResourcePointer<VxCLAF_Base> look;
    juce::Component::SafePointer<VxPresetManager2> browser;
    juce::Colour colour1, colour2;
    juce::Rectangle<int> textArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxDeletePresetWndw)
};
