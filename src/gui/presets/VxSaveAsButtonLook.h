#pragma once

#include "gui/laf/VxCLAF_AlertWndwButton.h"

// The save-as form's buttons: the dialog button look, but a disabled button
// still shows its text, greyed, so "Save as" reads as such before a name is typed.
class VxSaveAsButtonLook : public VxCLAF_AlertWndwButton
{
public:
    VxSaveAsButtonLook();
    ~VxSaveAsButtonLook() override;

    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    // Share of the text colour's opacity left on a disabled button.
    static constexpr float disabledTextAlpha = 0.35f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxSaveAsButtonLook)
};
