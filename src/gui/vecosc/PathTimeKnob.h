/*
 * Declares the path's global time control and, as static members, the time curve, value
 * conversions and box styling that PathTimeKnob2 also calls for its segment rows. The statics take
 * the table and the boxes as arguments, so they need no PathTimeKnob object. Each object therefore
 * keeps its own timeTable and passes it in.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "gui/laf/VxCLAF_VecXyNumbBox.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxPairOfModKnobs.h"
#include "gui/toolkit/VxSliderAttachment.h"

// The global path time: time and multiplier number boxes and the time's two
// modulation slots.
class PathTimeKnob : public VxGuiBase
{
public:
    PathTimeKnob();
    ~PathTimeKnob() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& id);
    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool) override {}

    // Shared with the segment controls: the time curve and the texts.
    static double timeMs (const juce::dsp::LookupTableTransform<double>& table, double v);
    static double multiplier (double v);
    // PathTimeKnob2 calls this first in its constructor, so its table is filled before a time text
    // can read it.
    static void fillTimeTable (juce::dsp::LookupTableTransform<double>& table);
    static void styleBox (FxKnob& box, juce::LookAndFeel& look, const juce::String& tip, bool bar, double fontSize);
    static void colourBox (VxGuiBase& owner, FxKnob& box, juce::uint8 trackAlpha);

    juce::SharedResourcePointer<VxCLAF_VecXyNumbBox> look;
    FxKnob timeKnob, multiplierKnob;
    VxPairOfModKnobs slots;
    juce::dsp::LookupTableTransform<double> timeTable;
    std::unique_ptr<VxSliderAttachment> timeAttachment, multiplierAttachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PathTimeKnob)
};
