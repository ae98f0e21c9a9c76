/*
 * Declares the panel that owns the global time control, the five segment rows and the switch that
 * chooses between them. Callers attach the parameters once the panel exists, then report path mode
 * changes through setPathMode. The looks are declared before the components, so they are destroyed
 * after them.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_PathIndivButton.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/vecosc/PathTimeKnob.h"
#include "gui/vecosc/PathTimeKnob2.h"
#include "gui/toolkit/VxButtonAttachment.h"

// How long the mixing point takes along the path: one global time, or with
// "Indiv" on, one time per segment.
class PathTimePanel : public VxGuiBase
{
public:
    PathTimePanel();
    ~PathTimePanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    void updateTimingMode();
    void setPathMode (int mode);
    void resetToDefaults();
    void resized() override;
    void applyColourTheme() override;

    static constexpr juce::uint32 backgroundColour = 0xff262626;

    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::SharedResourcePointer<VxCLAF_PathIndivButton> switchLook;
    juce::Label caption;
    juce::TextButton indivSwitch { "Indiv" };
    PathTimeKnob global;
    // Element i covers the stretch from point i to the next; element 4 closes the loop and is the
    // one setPathMode shows or hides.
    PathTimeKnob2 segments[5];
    std::unique_ptr<VxButtonAttachment> switchAttachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PathTimePanel)
};
