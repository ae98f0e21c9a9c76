/*
 * Turns parameter values into display texts and gives the labels, buttons and knobs of the
 * oscillator panels a common look. The add functions attach a control to its panel and set its
 * behaviour and first colours, while the theme functions write just the colours and can be run
 * again after a theme change. No state is kept here: colours come from the panel passed in, and
 * the caller keeps ownership of the controls. Look-and-feel objects are only referenced, so
 * callers must detach them before destroying them.
 */
#include "gui/osc/OscUnitControls.h"

#include "gui/laf/VxStyleProperties.h"

#include <cmath>

namespace
{
// The plus sign depends on v, not on the already reduced n, so 0.4 truncated to 0 still reads "+0
// st". Negative numbers bring their minus sign from n.
juce::String signedText (double v, long long n, const char* unit)
{
    return juce::String (v > 0.0 ? "+" : "") + juce::String (n) + unit;
}
} // namespace

int OscUnitControls::nint (double x)
{
    // nearbyint follows the current rounding mode; under the default one 2.5 becomes 2 and 3.5
    // becomes 4.
    return (int) std::nearbyint (x);
}

juce::String OscUnitControls::semitoneText (double v)
{
    return signedText (v, (long long) v, " st");
}

juce::String OscUnitControls::flooredSemitoneText (double v)
{
    // This differs from semitoneText only for negative fractions: -0.5 reads "-1 st" here and "0
    // st" there.
    return signedText (v, (long long) std::floor (v), " st");
}

juce::String OscUnitControls::formatCentText (double v)
{
    return signedText (v, (long long) (v * 50.0), " cent");
}

juce::String OscUnitControls::roundedCentText (double v)
{
    // 0.75 gives 37.5, which becomes "+38 cent" here, while formatCentText cuts it to "+37 cent".
    return signedText (v, (long long) nint (50.0 * v), " cent");
}

juce::String OscUnitControls::phaseText (double v)
{
    // Exactly 0 is reserved for "Rnd", so the degree scale starts at 1: a value of 26 gives 25 *
    // 3.6 = 90.
    if (v == 0.0)
        return "Rnd";
    return juce::String ((long long) std::floor ((v - 1.0) * 3.6));
}

juce::String OscUnitControls::percentText (double v)
{
    if (v == 0.0)
        return "Rnd";
    // The cast applies to v before 1 is subtracted, so 51.9 becomes 51 and reads "50%".
    return juce::String ((long long) v - 1) + "%";
}

juce::String OscUnitControls::pulseWidthText (double v)
{
    // 0.25 gives 80 * 0.25 + 10, shown as "30%".
    return juce::String ((long long) (80.0 * v + 10.0)) + "%";
}

juce::String OscUnitControls::wholePercentText (double v, const juce::String& unit)
{
    return juce::String ((long long) std::floor (100.0 * v)) + unit;
}

//==============================================================================
void OscUnitControls::addUnitTitleLabel (VxGuiBase& panel, juce::Label& label, const juce::String& text,
                                         juce::LookAndFeel& labelLook, double fontSize)
{
    addPlainLabel (panel, label, text, labelLook, fontSize);
    // Must come after addPlainLabel, because it replaces the text colour set there with a
    // brighter, slightly transparent one.
    themeValueLabel (panel, label);
}

void OscUnitControls::addPlainLabel (VxGuiBase& panel, juce::Label& label, const juce::String& text,
                                     juce::LookAndFeel& labelLook, double fontSize, const juce::String& face)
{
    panel.addAndMakeVisible (label);
    label.setLookAndFeel (&labelLook);
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::backgroundColourId, panel.themeColour (3));
    label.setColour (juce::Label::textColourId, panel.themeColour (24));
    VxStyleProperties::writeNumber (label, "fontsize", fontSize);
    VxStyleProperties::writeText (label, "fontface", face);
}

void OscUnitControls::addUnitPowerButton (VxGuiBase& panel, juce::Button& button, juce::LookAndFeel& onOffLook)
{
    panel.addAndMakeVisible (button);
    button.setButtonText ("Power");
    button.setLookAndFeel (&onOffLook);
    // Without this a click would not flip the toggle state that the panel reads as on or off.
    button.setClickingTogglesState (true);
    button.getProperties().set ("svgname", "power2");
    VxStyleProperties::writeColour (button, "bgcolor", panel.themeColour (3));
    VxStyleProperties::writeColour (button, "circleoutlinecolor", panel.themeColour (3));
    button.setTooltip ("Toggles the oscillator unit on/off");
    button.setColour (juce::TextButton::buttonOnColourId, panel.themeColour (24));
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff383838));
    button.setColour (juce::TextButton::textColourOffId, panel.themeColour (29).darker (0.4f));
    button.setColour (juce::TextButton::textColourOnId, panel.themeColour (29).brighter (3.5f));
}

void OscUnitControls::addUnitPhaseKnob (VxGuiBase& panel, FxKnob& knob, const juce::String& tooltip,
                                        juce::LookAndFeel& numbLook, double fontSize)
{
    panel.addAndMakeVisible (knob);
    knob.setTooltip (tooltip);
    knob.setLookAndFeel (&numbLook);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // Angles run clockwise from the top, so the knob sweeps 252 degrees, centred on twelve
    // o'clock; the last argument stops it at both ends.
    knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
    knob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    VxStyleProperties::writeNumber (knob, "fontsize", fontSize);
    knob.getProperties().set ("maxval", 101);
    knob.getProperties().set ("barflag", 1);
    // Holding ctrl or alt while dragging swaps between the normal and the velocity-based drag
    // mode.
    knob.setVelocityModeParameters (1.0, 1, panel.knobVelocityOffset, true,
                                    (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
    // This is a starting choice that a panel can replace, as OscUnitPanel does with phaseText when
    // it attaches its parameters.
    knob.textFromValueFunction = [] (double v) { return percentText (v); };
    themePhaseKnob (panel, knob);
}

// Sets no outline colour for the knob as a whole; themeUnitKnob adds that, so a panel should run
// it before the knob is shown.
void OscUnitControls::addUnitKnob (VxGuiBase& panel, VxModulatableKnob& knob, const juce::String& caption,
                                   const juce::String& tooltip, double captionSize, int thumbRole)
{
    panel.addAndMakeVisible (knob);
    knob.setCaption (caption);
    knob.setTooltip (tooltip);
    knob.setCaptionFontSize (captionSize);
    knob.setBackgroundColour (panel.themeColour (2));
    knob.setTextColour (panel.themeColour (17));
    knob.mainKnob.setColour (juce::Slider::rotarySliderOutlineColourId, panel.themeColour (18));
    knob.mainKnob.setColour (juce::Slider::thumbColourId, panel.themeColour (thumbRole));
}

//==============================================================================
void OscUnitControls::themePowerButton (const VxGuiBase& panel, juce::Button& button)
{
    VxStyleProperties::writeColour (button, "bgcolor", panel.themeColour (3));
    VxStyleProperties::writeColour (button, "circleoutlinecolor", panel.themeColour (3));
    button.setColour (juce::TextButton::buttonOnColourId, panel.themeColour (24).brighter (0.1f));
    button.setColour (juce::TextButton::buttonColourId, panel.themeColour (24).darker (0.9f));
    button.setColour (juce::TextButton::textColourOffId, panel.themeColour (29).darker (0.4f));
    button.setColour (juce::TextButton::textColourOnId, panel.themeColour (29).brighter (3.5f));
}

void OscUnitControls::themePhaseKnob (const VxGuiBase& panel, juce::Slider& knob)
{
    const auto r3 = panel.themeColour (3), r24 = panel.themeColour (24);
    knob.setColour (juce::Slider::backgroundColourId, r3);
    knob.setColour (juce::Slider::textBoxTextColourId, r24.brighter (0.1f));
    knob.setColour (juce::Slider::textBoxBackgroundColourId, r3);
    // The cast selects the 0 to 255 overload of withAlpha instead of the float one; 0x1a is 26,
    // about a tenth opaque.
    knob.setColour (juce::Slider::thumbColourId, r24.withAlpha ((juce::uint8) 0x1a));
    knob.setColour (juce::Slider::trackColourId, r3);
    knob.setColour (juce::Slider::textBoxOutlineColourId, r24.darker (1.2f));
    knob.setColour (juce::Slider::textBoxHighlightColourId, r24);
}

void OscUnitControls::themeUnitKnob (const VxGuiBase& panel, VxModulatableKnob& knob, int thumbRole)
{
    knob.setOutlineColour (panel.themeColour (26));
    knob.setBackgroundColour (panel.themeColour (2));
    knob.setTextColour (panel.themeColour (17));
    knob.mainKnob.setColour (juce::Slider::rotarySliderOutlineColourId, panel.themeColour (18));
    knob.mainKnob.setColour (juce::Slider::thumbColourId, panel.themeColour (thumbRole));
    knob.repaint();
}

void OscUnitControls::themeValueLabel (const VxGuiBase& panel, juce::Label& label, juce::uint8 alpha)
{
    label.setColour (juce::Label::backgroundColourId, panel.themeColour (3));
    label.setColour (juce::Label::textColourId, panel.themeColour (24).brighter (0.1f).withAlpha (alpha));
}

void OscUnitControls::setFramedBox (juce::DrawablePath& fill, juce::DrawablePath& outline, juce::Rectangle<float> box,
                                    juce::Colour fillColour, juce::Colour outlineColour)
{
    juce::Path shape;
    // An empty box leaves both paths empty, which also clears any shape the drawables held before.
    if (! box.isEmpty())
        shape.addRoundedRectangle (box, 2.0f);
    fill.setPath (shape);
    fill.setFill (fillColour);
    juce::Path stroke;
    // The outline is the stroke converted to a closed shape, reaching 0.25 to each side of the box
    // edge. That is why it is coloured with setFill.
    juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (stroke, shape);
    outline.setPath (stroke);
    outline.setFill (outlineColour);
}

// Segment widths are truncated to whole pixels and half of what is left over shifts the row
// towards the centre. With width 100, m 2, f 0.33, count 3 and g 0, inner is 96, c is 31 and left
// is 3, so the segments start at 3, 34 and 65. A larger g moves the row to the left.
juce::Rectangle<int> OscUnitControls::segmentBounds (int i, int count, int width, int m, float f, int g, int y, int h)
{
    const int inner = juce::jmax (width - 2 * m, 0);
    const int c = (int) ((float) inner * f);
    const int left = inner - count * c - g;
    const int x0 = m + left / 2;
    return { x0 + i * c, y, c, juce::jmax (0, h) };
}
