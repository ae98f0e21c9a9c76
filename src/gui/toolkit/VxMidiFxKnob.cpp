/*
 * Fills the component with one knob and binds it to a parameter by id. The constructor runs the
 * shared set-up first and its own colours and properties after it, so that these win.
 */
#include "gui/toolkit/VxMidiFxKnob.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/VxSliderAttachment.h"

VxMidiFxKnob::VxMidiFxKnob()
{
    // The same factors of pi as the rotary range in setupKnob, so the arc matches the knob's
    // travel.
    knobLook->arcStartFactor = 1.25;
    knobLook->arcEndFactor = 2.75;

    setupKnob (knob, &knobLook.get(), "----", "FX Knob  :  ");
    VxStyleProperties::writeFlag (knob, "valDispFlag", true);
    VxStyleProperties::writeNumber (knob, "fontsize", 0.8);
    VxStyleProperties::writeNumber (knob, "fontsize2", 0.7);
    VxStyleProperties::writeNumber (knob, "textyfactor", 0.9);
    knob.setColour (juce::Slider::thumbColourId, juce::Colour (0xffb4b4b4));
    knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x0000a1e9));
    knob.setColour (juce::Slider::trackColourId, juce::Colour (0x00e4007f));
    // Caption, value and range marks (written at 0.7) in white, which reads
    // on the MIDI units' dark label faces.
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
}

VxMidiFxKnob::~VxMidiFxKnob()
{
    // The attachment drives the knob and so goes first. The look is shared and may be destroyed
    // with its last user, so the knob lets go of it.
    attachment.reset();
    knob.setLookAndFeel (nullptr);
}

void VxMidiFxKnob::attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    // Dropping the old attachment first keeps two from driving the knob at once. An unknown id
    // leaves the knob unattached but is still stored on it.
    attachment.reset();
    if (state.getParameter (id) != nullptr)
        attachment = std::make_unique<VxSliderAttachment> (state, id, knob);
    knob.setParameterId (id);
}

void VxMidiFxKnob::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void VxMidiFxKnob::resized()
{
    updateLayout();
    knob.setBounds (knobBounds);
}

void VxMidiFxKnob::updateLayout()
{
    knobBounds = getLocalBounds();
}
