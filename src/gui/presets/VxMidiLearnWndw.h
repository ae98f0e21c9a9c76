#pragma once

#include "gui/toolkit/VxGuiBase.h"

// Learning window of one parameter, shown in a call-out box: "Start Midi
// Learn" arms learning of the id in the processor, "Delete Midi Assign" clears
// the first controller slot that holds it; either closes the box.
class VxMidiLearnWndw : public VxGuiBase
{
public:
    // Colours: background, caption text, button face, button text, button
    // outline, button text while pressed.
    VxMidiLearnWndw (juce::Component* owner, const juce::String& parameterId, juce::Colour background,
                     juce::Colour captionText, juce::Colour buttonFace, juce::Colour buttonText,
                     juce::Colour buttonOutline, juce::Colour buttonTextOn, const juce::String& controllerText);
    ~VxMidiLearnWndw() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    const juce::String& getParameterId() const noexcept { return parameterId; }

    juce::TextButton startButton { "Start Midi Learn" };
    juce::TextButton deleteButton { "Delete Midi Assign" };
    juce::Label assignedCaption { {}, "Assigned CC" };
    juce::Label controllerLabel;

private:
    EditorServices* servicesOfOwner() const;

    juce::Component::SafePointer<juce::Component> owner;
    juce::String parameterId;
    juce::Colour background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMidiLearnWndw)
};
