#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxModulatableKnob.h"

// Construction helpers and value texts shared by the oscillator unit strips.
// Each helper adds the control to `panel` as a visible child and styles it
// with the panel's current theme.
class OscUnitControls
{
public:
    // "+5 st", "0 st", "-12 st" (truncated).
    static juce::String semitoneText (double v);
    // Readout form: floor(v).
    static juce::String flooredSemitoneText (double v);
    // "+25 cent" for 0.5 (truncated 50 v).
    static juce::String formatCentText (double v);
    // Readout form: 50 v to the nearest integer.
    static juce::String roundedCentText (double v);
    // "Rnd" at 0, else degrees 0..360 for 1..101.
    static juce::String phaseText (double v);
    // "Rnd" at 0, else trunc(v) - 1 followed by "%".
    static juce::String percentText (double v);
    // 10% .. 90%.
    static juce::String pulseWidthText (double v);
    // floor(100 v) followed by `unit`.
    static juce::String wholePercentText (double v, const juce::String& unit = "%");

    static void addUnitTitleLabel (VxGuiBase& panel, juce::Label& label, const juce::String& text,
                                   juce::LookAndFeel& labelLook, double fontSize = 0.91);
    static void addPlainLabel (VxGuiBase& panel, juce::Label& label, const juce::String& text,
                               juce::LookAndFeel& labelLook, double fontSize, const juce::String& face = "Medium");
    static void addUnitPowerButton (VxGuiBase& panel, juce::Button& button, juce::LookAndFeel& onOffLook);
    static void addUnitPhaseKnob (VxGuiBase& panel, FxKnob& knob, const juce::String& tooltip,
                                  juce::LookAndFeel& numbLook, double fontSize = 0.75);
    static void addUnitKnob (VxGuiBase& panel, VxModulatableKnob& knob, const juce::String& caption,
                             const juce::String& tooltip, double captionSize, int thumbRole);

    // Theme colours of the unit strips.
    static void themePowerButton (const VxGuiBase& panel, juce::Button& button);
    static void themePhaseKnob (const VxGuiBase& panel, juce::Slider& knob);
    static void themeUnitKnob (const VxGuiBase& panel, VxModulatableKnob& knob, int thumbRole);
    static void themeValueLabel (const VxGuiBase& panel, juce::Label& label, juce::uint8 alpha = 230);

    // A framed box: fill with corner size 2 and a 0.5 wide dark outline.
    static void setFramedBox (juce::DrawablePath& fill, juce::DrawablePath& outline, juce::Rectangle<float> box,
                              juce::Colour fillColour, juce::Colour outlineColour = juce::Colour (0xff161616));

    // Bounds of segment i of `count` adjoining segments: margin m, width
    // fraction f of the inner width, centring allowance g, rows from y with height h.
    static juce::Rectangle<int> segmentBounds (int i, int count, int width, int m, float f, int g, int y, int h);

    // Nearest integer, ties to even.
    static int nint (double x);
};
