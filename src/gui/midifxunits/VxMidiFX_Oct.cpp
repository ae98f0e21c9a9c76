/*
 * Connects a single knob to the octave parameter and places it in a rounded well. The constructor
 * fixes the knob's name and colours, while attachParameters supplies the binding, the value text
 * and the initial enabled state. Resetting and restoring treat the shared header first and then
 * the knob.
 */
#include "gui/midifxunits/VxMidiFX_Oct.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/midifxunits/MidiFxUnitTexts.h"

VxMidiFX_Oct::VxMidiFX_Oct (MidiFxOctData* model) : VxMidiFX_UnitPanel (model, MidiFxOctData::stateType)
{
    setIdentity ("Octave", ".midifxoct", (double) 0.51121f);
    addAndMakeVisible (octKnob);
    octKnob.knob.setName ("Oct");
    octKnob.knob.setTooltip ("Shift the octave of incoming midi notes +/- 2.");
    VxStyleProperties::writeNumber (octKnob.knob, "centerFlag", 1);
    applyColourTheme();
}

VxMidiFX_Oct::~VxMidiFX_Oct() = default;

void VxMidiFX_Oct::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    attachPowerButton (state, "fx_oct_onoff");
    octKnob.attachToParameter (state, "fx_oct");
    octKnob.knob.textFromValueFunction = [] (double v) { return MidiFxUnitTexts::octave (v); };
    // Assigning a formatter does not change text that is already displayed, so it is refreshed
    // here.
    octKnob.knob.updateText();
    // Depends on attachPowerButton having run above, as the toggle state is read directly.
    setUnitEnabled (powerButton.getToggleState());
    unitId = 0;
}

void VxMidiFX_Oct::resized()
{
    layoutHeader();
    wellPath.clear();
    if (minimiseButton.getToggleState())
        return;

    const int cx = (int) bodyArea.getX(), cy = (int) bodyArea.getY();
    const int cw = (int) bodyArea.getWidth(), ch = (int) bodyArea.getHeight();
    const int W = getWidth(), H = getHeight();
    // The side margin comes from the full panel width, but is taken off the body width. With W 115
    // and cw 100, m is 11 and kw is 78, so the knob starts 11 pixels into the body.
    const int m = juce::jmax (1, (int) (0.1f * (float) W));
    const int kw = juce::jmax (0, cw - 2 * m);
    octKnob.setBounds (cx + cw / 2 - kw / 2, (int) (0.24f * (float) H), kw, (int) (1.25f * (float) cw));

    const auto fw = (float) cw, fh = (float) ch;
    wellPath.addRoundedRectangle ((float) cx + 0.06f * fw, (float) cy + 0.035f * fh, juce::jmax (0.0f, 0.88f * fw),
                                  juce::jmax (0.0f, 0.93f * fh), 2.0f);
}

void VxMidiFX_Oct::applyColourTheme()
{
    applyTitleColours();
    octKnob.knob.setColour (juce::Slider::backgroundColourId, themeColour (33));
    // The surrounding component keeps its own background colour, which must match the slider's; a
    // plain member assignment triggers no redraw, hence the repaint.
    octKnob.backgroundColour = themeColour (33);
    octKnob.repaint();
    octKnob.knob.setColour (juce::Slider::rotarySliderOutlineColourId, themeColour (40));
    octKnob.knob.setColour (juce::Slider::thumbColourId, themeColour (39));
    applyHeaderColours();
    repaint();
}

void VxMidiFX_Oct::initialiseUnit()
{
    resetHeader();
    setToDefault (octKnob.knob, 0.0);
}

void VxMidiFX_Oct::loadUnitState (const juce::ValueTree& state)
{
    restoreHeaderState (state);
    restoreSlider (octKnob.knob, state, "fx_oct");
}

void VxMidiFX_Oct::setUnitEnabled (bool on)
{
    octKnob.setEnabled (on);
}
