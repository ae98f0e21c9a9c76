#pragma once

#include "gui/laf/VxCLAF_ModSelBtn.h"
#include "gui/toolkit/MappableButton.h"
#include "gui/toolkit/VxGuiBase.h"

// The bottom modulator area's page selector: six joined radio buttons
// ("LFO 1 & 2", "S&H", "SEQ/MEnv1" to "SEQ/MEnv3", "Close") whose selected
// index a hidden slider holds. A click on another page shows it in the
// enclosing area; a change of the slider relights the buttons 100 ms later.
class ModSelButton : public VxGuiBase
{
public:
    static constexpr int buttonCount = 6;

    ModSelButton();
    ~ModSelButton() override;

    void resized() override;
    void timerCallback (int timerId) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

    // The selected page, 0..5 (negative values count as 0).
    int getSelectedPage() const;
    MappableButton* getButton (int i) const noexcept { return buttons[i]; }

    int currentIndex = 0;
    juce::Slider hiddenSlider;

private:
    juce::SharedResourcePointer<VxCLAF_ModSelBtn> look;
    juce::OwnedArray<MappableButton> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModSelButton)
};
