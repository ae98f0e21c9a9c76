/*
 * Turns a modulatable knob into a horizontal slider that blends saw and pulse. The constructor
 * restyles the knob's inner slider, attachParameters() ties it to the oscillator's "_wmorph"
 * parameter and installs the balance text, and later theme calls replace part of the constructor's
 * colours.
 */
#include "gui/osc/TwoOscWavePanel.h"

#include "gui/laf/VxStyleProperties.h"
#include "params/ParameterIds.h"

TwoOscWavePanel::TwoOscWavePanel (int oscillatorIndex) : index (oscillatorIndex)
{
    addAndMakeVisible (knob);
    knob.labelMode = 0;
    knob.setCaption ("Wave");
    knob.mainKnob.setSliderStyle (juce::Slider::LinearHorizontal);
    knob.mainKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    knob.mainKnob.setLookAndFeel (&knob.morphSliderLook.get());
    knob.setCentreRange (0.0, 0.0);
    knob.setTooltip ("Controls the balance of saw/pulse waveforms");
    knob.setBackgroundColour (themeColour (2));
    knob.mainKnob.setColour (juce::Slider::trackColourId, themeColour (3));
    knob.mainKnob.setColour (juce::Slider::rotarySliderOutlineColourId, themeColour (24));
    knob.mainKnob.setColour (juce::Slider::thumbColourId, themeColour (24));
    knob.mainKnob.setColour (juce::Slider::textBoxTextColourId, themeColour (3).withAlpha ((juce::uint8) 0xe6));
    knob.mainKnob.setColour (juce::Slider::textBoxOutlineColourId, themeColour (3));
}

// Both shares are cut to whole numbers separately, so they need not add up to 100: a value of one
// third reads "Saw: 66 / Pulse: 33".
juce::String TwoOscWavePanel::balanceText (double v)
{
    return "Saw: " + juce::String ((long long) (100.0 * (1.0 - v))) + " / Pulse: " + juce::String ((long long) (100.0 * v));
}

void TwoOscWavePanel::attachParameters (juce::AudioProcessorValueTreeState& state, int number)
{
    knob.attachToParameters (state, ParameterIds::oscillator (number, "_wmorph"));
    VxStyleProperties::writeNumber (knob.mainKnob, "popupfontsize", 0.51);
    // Set after attaching, so the balance text is the one in force when this method returns.
    knob.mainKnob.textFromValueFunction = [] (double v) { return balanceText (v); };
}

void TwoOscWavePanel::resetToDefaults()
{
    // The first oscillator starts as pure saw (0) and the other as pure pulse (1), so the two
    // differ by default.
    knob.initialise (index == 0 ? 0.0f : 1.0f);
}

void TwoOscWavePanel::resized()
{
    const int h = juce::jmax (0, getHeight() - 2);
    knob.setBounds (1, 1, juce::jmax (0, getWidth() - 2), juce::jmin (h, (int) (0.99f * (float) h)));
}

void TwoOscWavePanel::applyColourTheme()
{
    knob.setBackgroundColour (themeColour (2));
    knob.setOutlineColour (themeColour (26));
    knob.setTextColour (themeColour (10));
    // The track has a fixed dark colour in every theme, replacing the theme colour set in the
    // constructor.
    knob.mainKnob.setColour (juce::Slider::trackColourId, juce::Colour (0xff252525));
    knob.mainKnob.setColour (juce::Slider::thumbColourId, themeColour (24));
    repaint();
}

void TwoOscWavePanel::setValuePopupEnabled (bool on)
{
    knob.setValuePopupEnabled (on);
}
