#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Tempo-sync switch: a metronome fitted into the button less "reducefactor"
// of its height; outlined instead of filled while disabled.
class VxCLAF_SyncSvgButton : public VxCLAF_Base
{
public:
    VxCLAF_SyncSvgButton();
    ~VxCLAF_SyncSvgButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

private:
    juce::Path metronome;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_SyncSvgButton)
};
