#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/editor/SegmentChoiceButton.h"
#include "gui/laf/VxCLAF_DispFlatButton.h"
#include "gui/toolkit/MappableButton.h"

// Range of an oscillator's tune modulation: four stacked choices "+/- 12" to
// "+/- 48" bound to one parameter through a hidden slider. A click writes the
// parameter; any other change relights the matching button within 100 ms.
class OscTuneRngButton : public SegmentChoiceButton
{
public:
    static constexpr int numButtons = 4;

    OscTuneRngButton();
    ~OscTuneRngButton() override;

    void resized() override;
    void applyColourTheme() override;

    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    juce::SharedResourcePointer<VxCLAF_DispFlatButton> buttonLook;
    MappableButton buttons[numButtons];

private:
    void setupSegmentButton (int index);
    void applyColours();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscTuneRngButton)
};
