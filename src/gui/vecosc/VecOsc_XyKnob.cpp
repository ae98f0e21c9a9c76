/*
 * Joins a 0 to 1 number box with a pair of modulation slots for the same parameter.
 * attachToParameter() decides which axis the box stands for; after that a value change is reported
 * to the enclosing VecOsc_CenterPanel, which moves the XY point.
 */
#include "gui/vecosc/VecOsc_XyKnob.h"

#include "gui/vecosc/VecOsc_CenterPanel.h"

#include <cmath>
#include "gui/toolkit/VxSliderAttachment.h"

VecOsc_XyKnob::VecOsc_XyKnob()
{
    addAndMakeVisible (knob);
    knob.setName ("X");
    knob.setLookAndFeel (&look.get());
    knob.setTooltip ("Sets the X(Y) value of the mixing Matrix");
    knob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    knob.getProperties().set ("barflag", 1);
    knob.getProperties().set ("dispbipolar", 1);
    knob.getProperties().set ("maxval", 1.0);
    knob.getProperties().set ("fontsize", 0.75);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    knob.setRange (0.0, 1.0);
    // The parent is looked up on each change because the box has none while it is being
    // constructed; outside a VecOsc_CenterPanel a change goes no further.
    knob.onValueChange = [this]
    {
        if (auto* centre = findParentComponentOfClass<VecOsc_CenterPanel>())
            centre->updateXyPointFromKnobs();
    };

    addAndMakeVisible (slots);
    slots.setBackgroundColour (juce::Colour (0xff262626));
    slots.setOutlineColour (juce::Colour (0xff4a4a4a));
    for (auto& s : slots.slots)
        s.getProperties().set ("fontsize", 0.9);
    applyColourTheme();
}

VecOsc_XyKnob::~VecOsc_XyKnob()
{
    // The callback goes first, so nothing during the teardown below can call back into this
    // object.
    knob.onValueChange = nullptr;
    attachment.reset();
    knob.setLookAndFeel (nullptr);
}

// Maps 0 to 1 onto -100 to +100 with 0.5 as zero: 0.75 gives 200 * 0.75 - 100 = 50, shown as
// "+50".
juce::String VecOsc_XyKnob::valueText (double v)
{
    const int n = juce::roundToInt (200.0 * v - 100.0);
    return (v > 0.5 ? "+" : "") + juce::String (n);
}

void VecOsc_XyKnob::attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& name, const juce::String& id)
{
    knob.setName (name);
    // The old attachment is released before the new one is built; assigning alone would leave both
    // on the knob for a moment. An unknown id leaves the knob without an attachment.
    attachment.reset();
    if (state.getParameter (id) != nullptr)
        attachment = std::make_unique<VxSliderAttachment> (state, id, knob);
    knob.setParameterId (id);
    slots.attachToParameters (state, id);
    knob.textFromValueFunction = [] (double v) { return valueText (v); };
}

// The slots take 42.5 % of the width on the right at full height, and the knob is cut by 15 % at
// top and bottom. At 102 x 32 the slots are 42 x 30 at x = 59, and the knob is 57 x 22 at (1, 5).
void VecOsc_XyKnob::resized()
{
    const auto area = getLocalBounds().reduced (1);
    const int w = area.getWidth(), h = area.getHeight();
    const int ms = juce::jmin ((int) (0.425f * (float) w), w);
    slots.setBounds (area.getRight() - ms, area.getY(), ms, h);
    const int cut = (int) (0.15f * (float) h);
    knob.setBounds (area.getX(), area.getY() + cut, juce::jmax (w - ms - 1, 0), juce::jmax (h - 2 * cut, 0));
}

void VecOsc_XyKnob::applyColourTheme()
{
    knob.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff262626));
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffcccccc));
    knob.setColour (juce::Slider::thumbColourId, palette->getColour (24, 0).withAlpha ((juce::uint8) 0));
    knob.setColour (juce::Slider::trackColourId, themeColour (24).withAlpha ((juce::uint8) 0x33));
    knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff606060));
    knob.setColour (juce::Slider::textBoxHighlightColourId, palette->getColour (24, 0));
    knob.setColour (juce::Slider::textBoxBackgroundColourId, themeColour (50));
    repaint();
}
