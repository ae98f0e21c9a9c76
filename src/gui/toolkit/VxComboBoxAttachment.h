#pragma once

#include "gui/toolkit/FrameParameterAttachment.h"

#include <memory>

// A combo box bound to a parameter of the state, as the framework's
// ComboBoxAttachment binds it (item index over the normalised range),
// following other threads' changes once per frame.
class VxComboBoxAttachment : private juce::ComboBox::Listener
{
public:
    VxComboBoxAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::ComboBox& box);
    ~VxComboBoxAttachment() override;

private:
    void setSelection (float value);
    void comboBoxChanged (juce::ComboBox*) override;

    juce::ComboBox& comboBox;
    std::unique_ptr<FrameParameterAttachment> attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (VxComboBoxAttachment)
};
