#pragma once

#include "gui/laf/VxCLAF_FlatButton.h"
#include "gui/toolkit/ChoiceButtonBase.h"

// Page selector of the envelope section: "1", "2", "All".
class EnvDispButton : public ChoiceButtonBase
{
public:
    EnvDispButton();
    ~EnvDispButton() override;

    // Binds the page parameter; every change of it asks the section to update.
    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);
    void resized() override;
    void applyColourTheme() override;

    juce::SharedResourcePointer<VxCLAF_FlatButton> look;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvDispButton)
};
