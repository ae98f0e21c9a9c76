#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Switch of the LFO and sample-and-hold panels: a rounded body filled while on
// with a faint outline, and a filled icon chosen by the text: metronome
// ("Sync"), crossed ring ("Phi"), x squared ("Exp"), fuel pump ("Sat"), a plug
// joined while on and pulled apart while off ("SC"). The text "----" marks a
// placeholder: no hover outline and the off colour even while on.
class VxCLAF_LfoButton : public VxCLAF_Base
{
public:
    VxCLAF_LfoButton();
    ~VxCLAF_LfoButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    // The icon for a text and toggle state; empty for a text that names none.
    static juce::Path iconFor (const juce::String& text, bool on);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_LfoButton)
};
