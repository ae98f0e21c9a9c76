/*
 * Declares the row that edits one segment's time; PathTimePanel owns five and gives each its index
 * through attachParameters. Members are destroyed in reverse order, so the attachments go before
 * the knobs they were built on, and the shared looks go last.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_VecXyNumbBox.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxSliderAttachment.h"

// One path segment's time: the segment's name ("0-1" .. "4-0"), its time and
// its multiplier.
class PathTimeKnob2 : public VxGuiBase
{
public:
    PathTimeKnob2();
    ~PathTimeKnob2() override;

    // The index is zero-based, 0 to 4, and also picks the parameter ids.
    void attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& prefix, int index);
    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool) override {}

    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::SharedResourcePointer<VxCLAF_VecXyNumbBox> look;
    juce::Label segmentLabel;
    FxKnob timeKnob, multiplierKnob;
    juce::dsp::LookupTableTransform<double> timeTable;
    std::unique_ptr<VxSliderAttachment> timeAttachment, multiplierAttachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PathTimeKnob2)
};
