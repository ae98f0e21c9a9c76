#pragma once

#include "gui/laf/VxCLAF_FlatButton.h"
#include "gui/toolkit/IndexSelectorButtons.h"

// "Osc1" / "Osc2": which PD oscillator the display draws. Bound to no
// parameter; a click tells the enclosing display panel.
class PdDispSelectButton : public IndexSelectorButtons<2>
{
public:
    PdDispSelectButton();
    ~PdDispSelectButton() override;

    int getSelectedIndex() const;
    void resized() override;
    void applyColourTheme() override;

    juce::SharedResourcePointer<VxCLAF_FlatButton> flatLook;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PdDispSelectButton)
};
