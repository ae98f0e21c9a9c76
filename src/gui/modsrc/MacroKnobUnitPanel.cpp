/*
 * Shows a rotary macro knob beside its drag handle and links the knob to a host parameter.
 * Construction sets the style and a first background, attachParameters() creates the link and
 * installs the text formatter, and applyColourTheme() recolours the knob with another theme entry
 * and passes the theme index to the handle.
 */
#include "gui/modsrc/MacroKnobUnitPanel.h"

#include "gui/modsrc/MacroUnitLayout.h"
#include "params/ParameterIds.h"

#include <cmath>
#include "gui/toolkit/VxSliderAttachment.h"

namespace
{
constexpr int macroEntry = 1067;

juce::Colour handleColour()
{
    const juce::Colour c (juce::SharedResourcePointer<GuiColourPalette>()->getEntry (macroEntry));
    auto channel = [] (juce::uint8 v) { return (juce::uint8) ((float) v * 0.7692308f); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}
} // namespace

MacroKnobUnitPanel::MacroKnobUnitPanel (int index)
    : unitIndex (index), handle ("MACRO" + juce::String (index + 1), handleColour())
{
    addAndMakeVisible (handle);
    addAndMakeVisible (knob);
    knob.setName (juce::String (index + 1));
    knob.setLookAndFeel (&look.get());
    knob.getProperties().set ("centerFlag", 1);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // Angles run clockwise from twelve o'clock: 1.3 pi to 2.7 pi is a sweep of 252 degrees whose
    // middle, 2 pi, points straight up.
    knob.setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi, true);
    knob.setTooltip ("Macro knob -1 to +1");
    applyKnobColours (themeColour (3));
}

MacroKnobUnitPanel::~MacroKnobUnitPanel()
{
    attachment.reset();
    // As the later member, the look is released before the knob, so the knob must not keep its
    // pointer.
    knob.setLookAndFeel (nullptr);
}

void MacroKnobUnitPanel::applyKnobColours (juce::Colour background)
{
    const auto accent = palette->getFixedColour (macroEntry);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, accent);
    knob.setColour (juce::Slider::trackColourId, accent);
    knob.setColour (juce::Slider::textBoxTextColourId, accent);
    knob.setColour (juce::Slider::backgroundColourId, background);
}

juce::String MacroKnobUnitPanel::valueText (double value)
{
    // NaN and infinity have no integer value to convert to, so they show as a plain zero.
    if (! std::isfinite (value))
        return "0";
    // floor() rounds towards minus infinity: 0.375 gives "+37" but -0.375 gives "-38". The sign
    // comes from the unrounded value, so 0.004 gives "+0".
    return juce::String (value > 0.0 ? "+" : "") + juce::String ((long long) std::floor (value * 100.0));
}

void MacroKnobUnitPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    const auto id = ParameterIds::macro (unitIndex + 1);
    attachment.reset();
    if (state.getParameter (id) == nullptr)
        return;
    attachment = std::make_unique<VxSliderAttachment> (state, id, knob);
    knob.setParameterId (id);
    knob.textFromValueFunction = [] (double v) { return valueText (v); };
}

void MacroKnobUnitPanel::setValuePopupEnabled (bool on)
{
    // One flag governs the popup for both dragging and hovering. With a null parent it opens as a
    // window of its own, and the last argument is its hover timeout in milliseconds.
    knob.setPopupDisplayEnabled (on, on, nullptr, 2000);
}

void MacroKnobUnitPanel::applyColourTheme()
{
    applyKnobColours (themeColour (1));
    handle.themeIndex = themeIndex;
    repaint();
}

void MacroKnobUnitPanel::resized()
{
    const auto layout = MacroUnitLayout::compute (getWidth(), getHeight());
    knob.setBounds (layout.control);
    handle.setBounds (layout.handle);
}
