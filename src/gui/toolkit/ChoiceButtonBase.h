#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxSliderAttachment.h"

// A row or column of joined radio buttons that selects the value 0 .. N - 1 of
// one stepped parameter through a hidden slider. A click writes the
// parameter at once; any other change of the parameter relights the matching
// button on a 100 ms tick (timer 0).
class ChoiceButtonBase : public VxGuiBase
{
public:
    ChoiceButtonBase (int buttonCount, bool midiLearnButtons);
    ~ChoiceButtonBase() override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void timerCallback (int timerId) override;

    // Lights button clamp(index) with notification, so the parameter follows.
    void selectIndex (int index);

    int getNumButtons() const noexcept { return buttons.size(); }
    juce::TextButton& getButton (int i) { return *buttons.getUnchecked (i); }

    int selectedIndex = 0;
    juce::Slider hiddenSlider;
    juce::OwnedArray<juce::TextButton> buttons;
    juce::StringArray labels;
    std::unique_ptr<VxSliderAttachment> attachment;

protected:
    // Radio group 1000, toggling on click, "index" i, text and look.
    void setUpButtons (const juce::StringArray& texts, juce::LookAndFeel& look);
    void joinEdges (bool asColumn);
    // Binds the hidden slider (an unknown id leaves it unbound), stores the id
    // for MIDI learn and lights the button of the current value silently.
    void bindTo (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);
    // Equal cells of (int) (inner x cellFactor), the leftover split evenly.
    void layoutRow (int margin, float cellFactor);
    void layoutColumn (int margin, float cellFactor);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceButtonBase)
};
