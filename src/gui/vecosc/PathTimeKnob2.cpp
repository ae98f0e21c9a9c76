/*
 * Builds one row of the path timing display: a segment name, a time box and a multiplier box. The
 * constructor fills the time table and styles both boxes through PathTimeKnob's static helpers.
 * attachParameters then ties the row to one segment by index, and the box texts are worked out
 * from the slider values with the same helpers.
 */
#include "gui/vecosc/PathTimeKnob2.h"

#include "gui/vecosc/PathTimeKnob.h"
#include "gui/toolkit/VxSliderAttachment.h"

PathTimeKnob2::PathTimeKnob2()
{
    PathTimeKnob::fillTimeTable (timeTable);
    addAndMakeVisible (segmentLabel);
    segmentLabel.setLookAndFeel (&labelLook.get());
    segmentLabel.setJustificationType (juce::Justification::centred);
    segmentLabel.setEditable (false);
    segmentLabel.getProperties().set ("bgcolor", "0");
    segmentLabel.getProperties().set ("fontsize", 0.63);
    segmentLabel.getProperties().set ("fontface", "Medium");
    segmentLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    segmentLabel.setColour (juce::Label::textColourId, juce::Colour (0xff959595));

    PathTimeKnob::styleBox (timeKnob, look.get(), "Sets the time", true, 0.61);
    PathTimeKnob::styleBox (multiplierKnob, look.get(), "Multiplies the time", false, 0.61);
    addAndMakeVisible (timeKnob);
    addAndMakeVisible (multiplierKnob);
    // Alpha 0 keeps this outline invisible until applyColourTheme sets the opaque 0xff606060.
    multiplierKnob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00606060));
    PathTimeKnob::colourBox (*this, timeKnob, 0);
    PathTimeKnob::colourBox (*this, multiplierKnob, 0);
}

PathTimeKnob2::~PathTimeKnob2()
{
    timeAttachment.reset();
    multiplierAttachment.reset();
    segmentLabel.setLookAndFeel (nullptr);
    timeKnob.setLookAndFeel (nullptr);
    multiplierKnob.setLookAndFeel (nullptr);
}

// The index runs from 0 to 4 while the ids count from 1. With prefix vec_path_itime, index 4 gives
// the name "4-0", as the last segment leads back to the start, and the ids vec_path_itime5 and
// vec_path_itimemul5.
void PathTimeKnob2::attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& prefix, int index)
{
    segmentLabel.setText (juce::String (index) + "-" + juce::String (index == 4 ? 0 : index + 1), juce::dontSendNotification);

    const auto timeId = prefix + juce::String (index + 1);
    const auto mulId = prefix + "mul" + juce::String (index + 1);
    timeKnob.setName ({});
    // The old attachment is dropped before a new one is made, so two never hold the same knob. A
    // missing parameter leaves the knob unattached.
    timeAttachment.reset();
    if (state.getParameter (timeId) != nullptr)
        timeAttachment = std::make_unique<VxSliderAttachment> (state, timeId, timeKnob);
    timeKnob.setParameterId (timeId);
    multiplierAttachment.reset();
    if (state.getParameter (mulId) != nullptr)
        multiplierAttachment = std::make_unique<VxSliderAttachment> (state, mulId, multiplierKnob);
    multiplierKnob.setParameterId (mulId);
    // Set after the attachments, because one that installs its own text function, as JUCE's does,
    // would replace these. The time text captures this to read timeTable.
    timeKnob.textFromValueFunction = [this] (double v) { return juce::String (PathTimeKnob::timeMs (timeTable, v)) + "ms"; };
    multiplierKnob.textFromValueFunction = [] (double v) { return "x" + juce::String (PathTimeKnob::multiplier (v)); };
}

void PathTimeKnob2::resized()
{
    // One pixel stays free on every side. For a width of 102, W is 100 and lw 19, so the name
    // spans 1 to 19; r is 81 and kw 49, so the time box starts at 20 with width 48 and the
    // multiplier at 69 with width 32, ending at 101.
    const int W = juce::jmax (getWidth() - 2, 0), H = juce::jmax (getHeight() - 2, 0);
    const int lw = juce::jmin (W, (int) (0.18f * (float) W) + 1);
    segmentLabel.setBounds (1, 1, juce::jmax (lw - 1, 0), H);
    const int r = W - lw;
    const int kw = (int) (0.61f * (float) r);
    timeKnob.setBounds (lw + 1, 1, juce::jmax (kw - 1, 0), H);
    multiplierKnob.setBounds (lw + 1 + kw, 1, juce::jmax (r - kw, 0), H);
}

void PathTimeKnob2::applyColourTheme()
{
    for (auto* box : { &timeKnob, &multiplierKnob })
    {
        PathTimeKnob::colourBox (*this, *box, 0x26);
        box->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff606060));
    }
    repaint();
}
