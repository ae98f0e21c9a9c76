/*
 * Holds the controls of one filter unit: two modulatable knobs and two number boxes. The
 * constructor styles them, attachParameters() binds them and sets their value texts, and
 * applyColourTheme() later replaces the first colours. A change of either knob is reported to the
 * enclosing Torvin_FilterPanel, which then updates its pole visibility for this unit. The flag
 * isFirstUnit mirrors the layout, so the two variants have their columns on opposite sides.
 */
#include "gui/filter/FiltCtrlPanel.h"

#include "gui/filter/Torvin_FilterPanel.h"
#include "gui/laf/VxStyleProperties.h"
#include "params/ParameterIds.h"

#include <cmath>
#include "gui/toolkit/VxSliderAttachment.h"

namespace
{
// Cuts toward zero, so a scaled size never exceeds its exact share.
int trunc (int v, float f) { return (int) ((float) v * f); }
} // namespace

FiltCtrlPanel::FiltCtrlPanel (bool firstUnit) : isFirstUnit (firstUnit)
{
    // Exponential map from knob position to Hz, with equal steps for equal frequency ratios: 0.5
    // gives about 663 Hz. The extra half at the top lets the end of the range still read 22000
    // after cutoffText() cuts the fraction, even with a small float error.
    cutoffTable.initialise ([] (float x)
                            { return std::exp (std::log (20.0f) + (std::log (22000.5f) - std::log (20.0f)) * x); },
                            0.0f, 1.0f, 128);

    setUpKnob (cutoff, "Cutoff", 1.15, 16, "Controls the cutoff frequency");
    cutoff.mainKnob.getProperties().set ("isThreeMod", 1);
    setUpKnob (reso, "Reso", 1.35, 15, "Controls the resonance level");

    setUpNumberBox (drive, "Drive", "Controls the drive level");
    setUpNumberBox (key, "Key", "Controls the key track amount");
}

FiltCtrlPanel::~FiltCtrlPanel()
{
    // The callbacks capture this and search the parent chain, so they go before the bindings and
    // controls are taken down.
    cutoff.mainKnob.onValueChange = nullptr;
    reso.mainKnob.onValueChange = nullptr;
    attachments.clear();
    drive.setLookAndFeel (nullptr);
    key.setLookAndFeel (nullptr);
}

void FiltCtrlPanel::setUpKnob (VxModulatableKnob& knob, const juce::String& name, double fontSize, int thumbRole,
                               const juce::String& tip)
{
    addAndMakeVisible (knob);
    knob.mainKnob.setName (name);
    knob.setBackgroundColour (themeColour (2));
    knob.setTextColour (themeColour (17));
    knob.mainKnob.setColour (juce::Slider::rotarySliderOutlineColourId, themeColour (18));
    knob.setCaptionFontSize (fontSize);
    knob.mainKnob.setColour (juce::Slider::thumbColourId, themeColour (thumbRole));
    knob.setTooltip (tip);
}

void FiltCtrlPanel::setUpNumberBox (FxKnob& box, const juce::String& name, const juce::String& tip)
{
    addAndMakeVisible (box);
    box.setName (name);
    box.setLookAndFeel (&numbBoxLook.get());
    box.setTooltip (tip);
    box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    box.getProperties().set ("barflag", 1);
    VxStyleProperties::writeNumber (box, "fontsize", 0.73);
    box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    box.setVelocityModeParameters (1.0, 1, knobVelocityOffset, false,
                                   (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
    // Starting colours only; applyColourTheme() sets all seven of these ids again, so a lasting
    // change belongs there.
    box.setColour (juce::Slider::backgroundColourId, themeColour (2));
    box.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff282828));
    box.setColour (juce::Slider::textBoxBackgroundColourId, themeColour (2));
    box.setColour (juce::Slider::thumbColourId, unitColour());
    box.setColour (juce::Slider::trackColourId, themeColour (2));
    box.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff6f6f6f));
    box.setColour (juce::Slider::textBoxHighlightColourId, unitColour());
}

void FiltCtrlPanel::notifyPoleRule()
{
    // Without a Torvin_FilterPanel among the parents, for example before this panel is added to
    // one, the call does nothing.
    if (auto* panel = findParentComponentOfClass<Torvin_FilterPanel>())
        panel->updatePoleVisibility (unitIndex());
}

juce::String FiltCtrlPanel::cutoffText (double v) const
{
    return juce::String ((int) cutoffTable ((float) v)) + " Hz";
}

juce::String FiltCtrlPanel::resoText (double v)
{
    // Cuts the fraction, unlike numberBoxText(): 0.357 reads "35" here and "36" there.
    return juce::String ((int) (v * 100.0));
}

juce::String FiltCtrlPanel::numberBoxText (double v)
{
    // Rounds to the nearest whole number, with halves going to the even one in the default
    // rounding mode: 0.125 reads "12".
    return juce::String ((int) std::nearbyint (v * 100.0));
}

void FiltCtrlPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    const int unit = unitNumber();

    cutoff.attachToParameters (state, ParameterIds::filter (unit, "_cf"));
    cutoff.mainKnob.onValueChange = [this] { notifyPoleRule(); };
    // The lambda reads the cutoff table through this, so it must not be used after the panel is
    // gone.
    cutoff.mainKnob.textFromValueFunction = [this] (double v) { return cutoffText (v); };

    reso.attachToParameters (state, ParameterIds::filter (unit, "_reso"));
    reso.mainKnob.onValueChange = [this] { notifyPoleRule(); };
    reso.mainKnob.textFromValueFunction = [] (double v) { return resoText (v); };

    // Old bindings are released before new ones are made for the same boxes.
    attachments.clear();
    // The first entry names its pair type, which fixes the element type of the list; the second
    // can then use bare braces.
    for (auto [box, suffix] : { std::pair<FxKnob*, const char*> { &drive, "_drive" }, { &key, "_key" } })
    {
        const auto id = ParameterIds::filter (unit, suffix);
        // A missing parameter leaves the box without an attachment, but its id and text function
        // are set all the same.
        if (state.getParameter (id) != nullptr)
            attachments.push_back (std::make_unique<VxSliderAttachment> (state, id, *box));
        box->setParameterId (id);
        box->textFromValueFunction = [] (double v) { return numberBoxText (v); };
    }
}

void FiltCtrlPanel::resetToDefaults()
{
    // A normalised 1 is the top of the cutoff table, 22000 Hz.
    cutoff.initialise (1.0f);
    reso.initialise (0.0f);
    // Sent synchronously, so listeners have the new values before this method returns.
    drive.setValue (0.0, juce::sendNotificationSync);
    key.setValue (0.0, juce::sendNotificationSync);
}

void FiltCtrlPanel::setValuePopupEnabled (bool on)
{
    // Only the two knobs take part; the number boxes are left as they are.
    cutoff.setValuePopupEnabled (on);
    reso.setValuePopupEnabled (on);
}

void FiltCtrlPanel::resized()
{
    // One pixel is kept free at each side. The numbers below follow a panel of 212 x 102, so W is
    // 210, H is 100, Hc is 98 and y0 is 2.
    const int W = juce::jmax (getWidth() - 2, 0);
    const int H = juce::jmax (getHeight() - 2, 0);
    const int H1 = juce::jmin (H, trunc (H, 0.995f));
    const int top = juce::jmin (1, H1);
    const int Hc = H1 - top;
    const int y0 = top + 1;

    // The cutoff column takes 111 of 210 pixels. In the first unit it starts at 1 with the other
    // column at 113; in the mirrored one it starts at 100 with the other column at 2.
    const int A = juce::jmin (W, trunc (W, 0.53f));
    const int x = isFirstUnit ? 1 : W - A + 1;
    const int x2 = isFirstUnit ? A + 2 : 2;

    const int hk = Hc - juce::jmin (Hc, trunc (Hc, 0.07f));
    cutoff.setBounds (x + 1, y0 + trunc (hk, 0.03f), juce::jmax (A - 2, 0), hk);

    // The narrower column is 97 wide. Its lower 34 pixels go to the boxes, and reso gets the 64
    // above them, inset by 15 at both sides.
    const int wb = juce::jmax (W - A - 2, 0);
    const int t = juce::jmin (Hc, trunc (Hc, 0.35f));
    const int m = trunc (wb, 0.155f);
    reso.setBounds (x2 + m, y0, juce::jmax (wb - 2 * m, 0), juce::jmax (Hc - t, 0));

    const int d = juce::jmax (1, trunc (wb, 0.1f));
    const int e = trunc (t, 0.038f);
    const int wd = juce::jmax (wb - 2 * d, 0);
    const int hd = juce::jmax (t - 2 * e, 0);
    const int yb = y0 + (Hc - t) + e;
    // Drive hangs from the top of the box area and key stands on its bottom, so the leftover forms
    // the gap. With hd at 32 both are 15 high, at y 67 and 84, with 2 pixels between them. The
    // limit on k2 prevents overlap in tiny sizes.
    const int k = juce::jmin (hd, trunc (hd, 0.475f));
    const int k2 = juce::jmin (hd - k, k);
    drive.setBounds (x2 + d, yb, wd, k);
    key.setBounds (x2 + d, yb + hd - k2, wd, k2);
}

void FiltCtrlPanel::applyColourTheme()
{
    for (auto* knob : { &cutoff, &reso })
    {
        knob->setOutlineColour (themeColour (26));
        knob->setBackgroundColour (themeColour (2));
        knob->setTextColour (themeColour (17));
        knob->mainKnob.setColour (juce::Slider::rotarySliderOutlineColourId, themeColour (18));
    }
    // These two roles match the ones the constructor passes to setUpKnob(); change them together,
    // or the thumbs switch colour at the first theme update.
    cutoff.mainKnob.setColour (juce::Slider::thumbColourId, themeColour (16));
    reso.mainKnob.setColour (juce::Slider::thumbColourId, themeColour (15));

    // Takes the unit's colour but the opacity of role 21. Thumb and track use this mix, while the
    // highlight keeps the unit colour's own alpha.
    const auto unitWithAlpha = unitColour().withAlpha (themeColour (21).getAlpha());
    for (auto* box : { &drive, &key })
    {
        box->setColour (juce::Slider::backgroundColourId, themeColour (2));
        box->setColour (juce::Slider::textBoxTextColourId, themeColour (20));
        box->setColour (juce::Slider::textBoxBackgroundColourId, themeColour (themeIndex == 11 ? 22 : 2));
        box->setColour (juce::Slider::thumbColourId, unitWithAlpha);
        box->setColour (juce::Slider::trackColourId, unitWithAlpha);
        box->setColour (juce::Slider::textBoxOutlineColourId, themeColour (19));
        box->setColour (juce::Slider::textBoxHighlightColourId, unitColour());
    }
    repaint();
}
