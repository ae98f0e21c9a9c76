#pragma once

#include <functional>

#include "gui/toolkit/ChoiceButtonBase.h"

// Radio buttons over a hidden slider in an arpeggiator unit's colours.
// A click writes the parameter; a change of the parameter relights the
// matching button 100 ms later and runs onChoiceChanged at once.
class ArpChoiceButton : public ChoiceButtonBase
{
public:
    ArpChoiceButton (int buttonCount, int unitIndex);
    ~ArpChoiceButton() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;

    void attachParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);
    // The chosen index, limited to the buttons.
    int currentChoice() const;

    std::function<void()> onChoiceChanged;
    const int unitIndex;

protected:
    // Names the slider, builds the buttons as a row or a column and colours them.
    void setUpChoices (const juce::String& sliderName, const juce::StringArray& texts, juce::LookAndFeel& look,
                       bool asColumn);

private:
    bool column = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpChoiceButton)
};
