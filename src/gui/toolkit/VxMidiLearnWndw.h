#pragma once

#include "gui/laf/VxCLAF_AlertWndwButton.h"
#include "gui/laf/VxCLAF_Label.h"
#include "gui/toolkit/VxGuiBase.h"

// Learning window of one parameter, shown in a call-out box: "Start Midi
// Learn" arms learning of the id in the processor, "Delete Midi Assign" clears
// the first controller slot that holds it; either closes the box.
class VxMidiLearnWndw : public VxGuiBase
{
public:
    // Colours: background, (unused: the captions have fixed colours), button,
    // button on, button text off, button text on. `owner` is repainted when
    // the window goes.
    VxMidiLearnWndw (juce::Component* owner, const juce::String& parameterId, juce::Colour background,
                     juce::Colour unusedCaption, juce::Colour button, juce::Colour buttonOn,
                     juce::Colour buttonTextOff, juce::Colour buttonTextOn, const juce::String& controllerText);
    ~VxMidiLearnWndw() override;

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    const juce::String& getParameterId() const noexcept { return parameterId; }

    juce::TextButton startButton { "Start Midi Learn" };
    juce::TextButton deleteButton { "Delete Midi Assign" };
    juce::Label assignedCaption { {}, "Assigned CC" };
    juce::Label controllerLabel;

protected:
    // Places the two buttons and the two captions inside `inner`.
    void layoutLearnControls (juce::Rectangle<int> inner);

    juce::Colour getBackground() const noexcept { return background; }

private:
    EditorServices* servicesOfOwner() const;

    juce::SharedResourcePointer<VxCLAF_AlertWndwButton> buttonLook;
    juce::SharedResourcePointer<VxCLAF_Label> labelLook;

    juce::Component::SafePointer<juce::Component> owner;
    juce::String parameterId;
    juce::Colour background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMidiLearnWndw)
};
