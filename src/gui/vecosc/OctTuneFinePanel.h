#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_Label.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/vecosc/VecOscOctButton.h"

// The octave selector of one vector oscillator between the read-only tune and
// fine labels (mirrored for units 2 and 4).
class OctTuneFinePanel : public VxGuiBase
{
public:
    OctTuneFinePanel();
    ~OctTuneFinePanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state, int unit);
    void resized() override;
    void applyColourTheme() override;

    bool isMirrored() const noexcept { return unitIndex == 1 || unitIndex == 3; }

    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    int unitIndex = 0;
    VecOscOctButton octave;
    juce::Label tuneLabel, fineLabel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OctTuneFinePanel)
};
