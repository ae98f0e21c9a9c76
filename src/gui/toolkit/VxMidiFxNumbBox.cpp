/*
 * Shows a parameter as a small number box, using a knob on a painted background. The constructor
 * sets the knob up through a static method that takes the owner as an argument, and
 * attachToParameter binds it. On a resize, updateLayout computes the bounds before they are
 * applied.
 */
#include "gui/toolkit/VxMidiFxNumbBox.h"
#include "gui/toolkit/VxSliderAttachment.h"

VxMidiFxNumbBox::VxMidiFxNumbBox (const juce::String& name) : boxName (name)
{
    setupNumbBoxKnob (*this, knob, name, &numbBoxLook.get());
}

VxMidiFxNumbBox::~VxMidiFxNumbBox()
{
    attachment.reset();
    knob.setLookAndFeel (nullptr);
}

void VxMidiFxNumbBox::setupNumbBoxKnob (VxGuiBase& owner, FxKnob& knob, const juce::String& name,
                                        juce::LookAndFeel* look)
{
    owner.addAndMakeVisible (knob);
    if (&knob.getLookAndFeel() != look)
        knob.setLookAndFeel (look);
    knob.setName (name);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // A sweep of 252 degrees, from 1.3 pi to 2.7 pi.
    knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
    knob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    knob.setRange (0.0, 1.0, 0.01);
    // The owner's velocity offset and theme colour are copied now; later changes to either do not
    // reach the knob by themselves.
    knob.setVelocityModeParameters (1.0, 1, owner.knobVelocityOffset, true);
    knob.setColour (juce::Slider::backgroundColourId, owner.themeColour (29));
    knob.setColour (0x1001b00, juce::Colour (0x50ffffff));
}

void VxMidiFxNumbBox::attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    // Can be called again for another parameter; the old binding goes first.
    attachment.reset();
    if (state.getParameter (id) != nullptr)
        attachment = std::make_unique<VxSliderAttachment> (state, id, knob);
    knob.setParameterId (id);
}

void VxMidiFxNumbBox::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void VxMidiFxNumbBox::resized()
{
    updateLayout();
    knob.setBounds (knobBounds);
}

void VxMidiFxNumbBox::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    int knobHeight;
    if (compactLayout)
    {
        // A height of 60 gives t = 58 and a knob 55 high; the other branch gives 56.
        const int t = juce::jmin (h, (int) (h * 0.98));
        knobHeight = t - juce::jmin (t, 1) - 2;
    }
    else
    {
        knobHeight = h - juce::jmin (h, 2) - 2;
    }
    // Tiny boxes would go negative, such as -2 for a compact height of 2, so both sizes stop at 0.
    knobBounds = { 1, 1, juce::jmax (0, w - 2), juce::jmax (0, knobHeight) };
}
