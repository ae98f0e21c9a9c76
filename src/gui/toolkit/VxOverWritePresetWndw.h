#pragma once

#include "gui/laf/VxCLAF_Base.h"

#include <functional>

class VxGuiBase;

// The "Overwrite" / "Save as new" choice shown in a call-out box; each button
// hands its choice (0 or 1) to the owner and closes the box. The owner is a
// panel (its handleSaveChoice) or any handler of the choice.
class VxOverWritePresetWndw : public juce::Component
{
public:
    // Colours: background, message text, button, button on, button text off,
    // button text on.
    VxOverWritePresetWndw (VxGuiBase* owner, const juce::String& message, juce::Colour background,
                           juce::Colour messageText, juce::Colour button, juce::Colour buttonOn,
                           juce::Colour buttonTextOff, juce::Colour buttonTextOn);
    VxOverWritePresetWndw (std::function<void (int)> onChoice, const juce::String& displayText,
                           juce::Colour background, juce::Colour messageText, juce::Colour button,
                           juce::Colour buttonOn, juce::Colour buttonTextOff, juce::Colour buttonTextOn);
    ~VxOverWritePresetWndw() override;

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Passes the choice to the owner and closes the enclosing call-out box.
    void choose (int choice);

    juce::TextButton overwriteButton { "Overwrite" };
    juce::TextButton saveAsNewButton { "Save as new" };

    // The one line the window shows.
    const juce::String& getDisplayText() const noexcept { return displayText; }
    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }

private:
    juce::SharedResourcePointer<VxCLAF_Base> look;
    juce::Rectangle<int> textArea;
    std::function<void (int)> onChoice;
    juce::String displayText;
    juce::Colour background, messageText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxOverWritePresetWndw)
};
