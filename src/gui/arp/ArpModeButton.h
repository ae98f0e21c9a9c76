#pragma once

#include <functional>

#include "gui/laf/VxCLAF_FlatButton.h"
#include "gui/toolkit/ChoiceButtonBase.h"

// Radio buttons over a hidden slider: the two-way mode selector (Mode1, Mode2) of an arpeggiator unit.
// A click writes the parameter; a change of the parameter relights the
// matching button 100 ms later and runs onChoiceChanged at once.
class ArpModeButton : public ChoiceButtonBase
{
public:
    explicit ArpModeButton (int unitIndex);
    ~ArpModeButton() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;

    void attachParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);
    // The chosen index, limited to the buttons.
    int currentChoice() const;

    std::function<void()> onChoiceChanged;
    juce::SharedResourcePointer<VxCLAF_FlatButton> look;
    const int unitIndex;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpModeButton)
};
