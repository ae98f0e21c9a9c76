#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A button bound to a parameter: a right press opens the MIDI-learn window
// for `parameterId` and never clicks the button.
class MappableButton : public juce::TextButton
{
public:
    MappableButton();
    ~MappableButton() override;

    void mouseDown (const juce::MouseEvent& e) override;

    void setParameterId (const juce::String& id) { parameterId = id; }
    const juce::String& getParameterId() const noexcept { return parameterId; }

    juce::String parameterId;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MappableButton)
};
