#pragma once

#include "gui/laf/VxCLAF_ChoiseButton2.h"
#include "gui/toolkit/VxMidiLearnWndw.h"

// Learning window of a macro button: the learning window plus the choice
// between momentary and toggle behaviour of the button. The choice acts at
// once, writes the button's flag and "macrobutton_mode1"/"2" of the tree, and
// leaves the window open.
class VxMidiLearnWndw2 : public VxMidiLearnWndw
{
public:
    // `flagOwner` owns `momentaryFlag`; the flag is written only while that
    // component exists.
    VxMidiLearnWndw2 (juce::ValueTree stateTree, int macroIndex, juce::Component* owner,
                      juce::Component* flagOwner, bool& momentaryFlag, const juce::String& parameterId,
                      juce::Colour background, juce::Colour unusedCaption, juce::Colour button,
                      juce::Colour buttonOn, juce::Colour buttonTextOff, juce::Colour buttonTextOn,
                      const juce::String& controllerText);
    ~VxMidiLearnWndw2() override;

    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::Label modeCaption { {}, "Button Mode" };
    juce::TextButton modeToggle { "ButtonMode" };

private:
    juce::SharedResourcePointer<VxCLAF_ChoiseButton2> toggleLook;
    juce::SharedResourcePointer<VxCLAF_Label> labelLook;

    juce::ValueTree stateTree;
    const int macroIndex;
    juce::Component::SafePointer<juce::Component> flagOwner;
    bool& momentaryFlag;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMidiLearnWndw2)
};
