/*
 * Builds and runs the controls of one envelope unit and keeps its picture in step with them.
 * attachParameters() must be given the unit number before parameter ids, title and tooltips are
 * right for that unit. After that, a knob or box change starts a short timer, and its callback
 * passes the current values to the graph. Two lookup tables turn normalised knob positions into
 * seconds for the value texts. Colours come from the palette through themeIndex, which
 * setColourTheme() stores before anything reads it.
 */
#include "gui/envelope/EnvUnitPanel.h"

#include "gui/laf/VxStyleProperties.h"
#include "params/ParameterIds.h"

#include <cmath>
#include <cstdio>
#include "gui/toolkit/VxSliderAttachment.h"

namespace
{
// Cuts toward zero, so the rounding loss in the layout turns into spare pixels and not overlap.
int trunc (int v, float f) { return (int) ((float) v * f); }

const char* const knobNames[] = { "A", "D", "S", "R" };
const char* const knobSuffixes[] = { "_atk", "_dec", "_sus", "_rel" };
const char* const knobTips[] = { "Controls the attack time of the envelope", "Controls the decay time of the envelope",
                                 "Controls the sustain level of the envelope", "Controls the release time of the envelope" };
const char* const boxNames[] = { "Vel", "AS", "DRS" };
const char* const boxSuffixes[] = { "_vel", "_ashape", "_drshape" };
const char* const ampVelocityTip = "Controls the response of the amplifier envelope to the velocity of incoming midi notes";
const char* const modVelocityTip = "Controls the response of the envelope to the velocity of incoming midi notes";

const auto velocityModifiers = (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);

// Up to six significant digits without trailing zeros.
juce::String shortNumber (double v)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%g", v);
    return text;
}
} // namespace

EnvUnitPanel::EnvUnitPanel()
{
    // Exponential map from knob position to seconds: 0 gives minTime, 1 gives maxTime because (331
    // - 1) / 330 is 1, and 0.5 gives about 1.04 s with the limits 0.002 and 20. The limits are
    // read only while the tables are filled, so changing them later has no effect until the tables
    // are initialised again.
    auto seconds = [this] (float p)
    { return minTime + (maxTime - minTime) * (std::exp (std::log (331.0f) * p) - 1.0f) / 330.0f; };
    attackTimeTable.initialise (seconds, 0.0f, 1.0f, 128);
    decayReleaseTimeTable.initialise (seconds, 0.0f, 1.0f, 128);

    for (int i = 0; i < 4; ++i)
    {
        auto& knob = knobs[i];
        addAndMakeVisible (knob);
        knob.mainKnob.setName (knobNames[i]);
        knob.setBackgroundColour (colour (2));
        VxStyleProperties::writeNumber (knob.mainKnob, "fontsize", 1.3);
        knob.arrangement = 1;
        // Starting a running timer begins its 10 ms anew, so a burst of changes ends in one redraw
        // after the last of them.
        knob.mainKnob.onValueChange = [this] { startTimer (10); };
        knob.setTooltip (knobTips[i]);
    }

    for (int j = 0; j < 3; ++j)
    {
        auto& box = boxes[j];
        addAndMakeVisible (box);
        box.setName (boxNames[j]);
        box.setLookAndFeel (&numbBoxLook.get());
        box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        box.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
        box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        VxStyleProperties::writeNumber (box, "fontsize", 0.72);
        box.setVelocityModeParameters (1.0, 1, boxVelocityOffset, false, velocityModifiers);
        box.getProperties().set ("barflag", 1);
        box.onValueChange = [this] { startTimer (10); };
        box.textFromValueFunction = [] (double v) { return percentText (v); };
    }
    boxes[0].setTooltip (ampVelocityTip);
    boxes[1].setTooltip ("Controls the attack shape of the envelope");
    boxes[2].setTooltip ("Controls the decay/release shape of the envelope");

    addAndMakeVisible (graph);

    addAndMakeVisible (title);
    title.setLookAndFeel (&labelLook.get());
    title.setText ("ENV1(AMP)", juce::dontSendNotification);
    title.setJustificationType (juce::Justification::centredLeft);
    title.setEditable (false, false, false);
    VxStyleProperties::writeNumber (title, "fontsize", 0.54);
    VxStyleProperties::writeText (title, "fontface", "SemiBold");

    addAndMakeVisible (backdrop);
    // Added last but moved behind its siblings, since it shares its bounds with the graph and
    // would cover it.
    backdrop.toBack();
}

EnvUnitPanel::~EnvUnitPanel()
{
    // Callbacks are removed along with the timer, so that a late value change during teardown
    // cannot start it again.
    stopTimer();
    attachments.clear();
    for (auto& knob : knobs)
        knob.mainKnob.onValueChange = nullptr;
    for (auto& box : boxes)
    {
        box.onValueChange = nullptr;
        box.setLookAndFeel (nullptr);
    }
    title.setLookAndFeel (nullptr);
}

juce::String EnvUnitPanel::parameterId (const juce::String& suffix) const
{
    return ParameterIds::envelope (unitIndex, suffix.toRawUTF8());
}

juce::String EnvUnitPanel::formatTime (float t)
{
    // Both branches cut to two decimals and do not round: 0.123456 s reads "123.45 ms" and 1.239 s
    // reads "1.23 sec". The switch to seconds comes at exactly 1.
    if (t < 1.0f)
        return shortNumber (std::floor ((double) t * 100000.0) * 0.01) + " ms";
    return shortNumber (std::floor ((double) t * 100.0) * 0.01) + " sec";
}

juce::String EnvUnitPanel::formatTime (double value, bool attackTable) const
{
    const auto& table = attackTable ? attackTimeTable : decayReleaseTimeTable;
    return formatTime (table ((float) value));
}

juce::String EnvUnitPanel::percentText (double value)
{
    // Rounds down to whole percent, so 0.357 reads "35".
    return juce::String ((int) std::floor (value * 100.0));
}

void EnvUnitPanel::attachParameters (juce::AudioProcessorValueTreeState& state, int unit)
{
    // Has to come first, because parameterId() builds the ids below from unitIndex.
    unitIndex = unit;
    backdrop.unitIndex = unit;
    // The digit is part of the backdrop's geometry and setting the index triggers no layout, so it
    // is rebuilt by hand here.
    backdrop.resized();
    title.setText ("ENV" + juce::String (unit + 1) + (unit == 0 ? "(AMP)" : ""), juce::dontSendNotification);

    for (int i = 0; i < 4; ++i)
        knobs[i].attachToParameters (state, parameterId (knobSuffixes[i]));

    // On a repeated call the old bindings are released before the same boxes are bound to another
    // unit.
    attachments.clear();
    for (int j = 0; j < 3; ++j)
    {
        const auto id = parameterId (boxSuffixes[j]);
        // A box whose parameter does not exist gets no attachment but still receives its id and
        // text function.
        if (state.getParameter (id) != nullptr)
            attachments.push_back (std::make_unique<VxSliderAttachment> (state, id, boxes[j]));
        boxes[j].setParameterId (id);
    }
    boxes[0].setTooltip (unit == 0 ? ampVelocityTip : modVelocityTip);

    for (int i : { 0, 1, 3, 2 })
    {
        auto& main = knobs[i].mainKnob;
        main.setVelocityModeParameters (1.0, 1, 0.02, false, velocityModifiers);
        // Sustain is a level and reads as percent; the other three are times. Only attack uses the
        // attack table, decay and release share the second one.
        if (i == 2)
            main.textFromValueFunction = [] (double v) { return percentText (v); };
        else
            main.textFromValueFunction = [this, attack = i == 0] (double v) { return formatTime (v, attack); };
        VxStyleProperties::writeText (main, "fontface", "SemiBold");
    }
    for (auto& box : boxes)
        box.textFromValueFunction = [] (double v) { return percentText (v); };
}

void EnvUnitPanel::initialiseValues()
{
    attackKnob().initialise (0.0f);
    decayKnob().initialise (0.35f);
    sustainKnob().initialise (0.35f);
    releaseKnob().initialise (0.2f);
    // Sent synchronously, so listeners have the new value before this method returns. The
    // resulting onValueChange calls also schedule the redraw.
    boxes[0].setValue (0.0, juce::sendNotificationSync);
    boxes[1].setValue (0.5, juce::sendNotificationSync);
    boxes[2].setValue (0.5, juce::sendNotificationSync);
}

void EnvUnitPanel::timerCallback()
{
    // Makes the timer a one-shot; without it the callback would repeat every 10 ms.
    stopTimer();
    // The velocity box is not passed on. Its changes start the timer too, but the graph returns
    // early when its six values are the same.
    graph.setCurveValues ((float) knobs[0].mainKnob.getValue(), (float) knobs[1].mainKnob.getValue(),
                          (float) knobs[2].mainKnob.getValue(), (float) knobs[3].mainKnob.getValue(),
                          (float) boxes[1].getValue(), (float) boxes[2].getValue());
}

void EnvUnitPanel::setColourTheme (int theme)
{
    // Must precede the colour() calls below, which read themeIndex.
    themeIndex = theme;
    graph.setColourTheme (theme);
    backdrop.setColourTheme (theme);
    title.setColour (juce::Label::textColourId, colour (20));

    for (auto& knob : knobs)
    {
        knob.setOutlineColour (colour (26));
        knob.setBackgroundColour (colour (2));
        knob.setTextColour (colour (17));
        knob.mainKnob.setColour (juce::Slider::rotarySliderOutlineColourId, colour (18));
        knob.mainKnob.setColour (juce::Slider::thumbColourId, colour (16));
    }
    // Overrides the thumb colour that the loop has just given to every knob, so it must stay after
    // the loop.
    sustainKnob().mainKnob.setColour (juce::Slider::thumbColourId, colour (15));

    for (auto& box : boxes)
    {
        box.setColour (juce::Slider::backgroundColourId, colour (2));
        box.setColour (juce::Slider::textBoxTextColourId, colour (20));
        box.setColour (juce::Slider::textBoxBackgroundColourId, colour (theme == 11 ? 22 : 2));
        box.setColour (juce::Slider::thumbColourId, colour (21));
        box.setColour (juce::Slider::trackColourId, colour (21));
        box.setColour (juce::Slider::textBoxOutlineColourId, colour (19));
        box.setColour (juce::Slider::textBoxHighlightColourId, colour (24));
    }
    repaint();
}

void EnvUnitPanel::resized()
{
    // One pixel is kept free at each side. The left part holds the picture above the knobs, the
    // right column the title above the boxes. The numbers below follow a panel of 412 x 102, so w
    // is 410 and h is 100.
    const int w = juce::jmax (getWidth() - 2, 0);
    const int h = juce::jmax (getHeight() - 2, 0);

    // Here t1 is 3, h1 is 97, the upper row takes 47, and g, the height of the picture, is 46.
    const int t1 = juce::jmin (h, juce::jmax (1, trunc (h, 0.03f)));
    const int h1 = h - t1;
    const int rowH = juce::jmin (h1, trunc (h1, 0.49f));
    const int t2 = juce::jmin (rowH, juce::jmax (1, trunc (rowH, 0.01f)));
    const int g = rowH - t2;

    const int h2 = h1 - rowH;
    // The knob row is nearly as high as the picture and sits at the bottom of what is left: h2 is
    // 50, k is 45 and yk is 53, so the row ends at 98.
    const int k = juce::jmax (0, juce::jmin (h2, trunc (g, 0.99f)));
    const int yk = 1 + rowH + (h2 - k);

    // The right column is 63 wide and starts at 348, which leaves 347 for the left part.
    const int c = juce::jmin (w, trunc (w, 0.155f));
    const int xr = 1 + w - c;
    const int wl = w - c;

    // Four knobs of width 83 with one-pixel gaps take 335 of the 341 pixels; half the rest goes to
    // the left, so they start at 4, 88, 172 and 256.
    const int w3 = wl - juce::jmin (wl, juce::jmax (1, trunc (wl, 0.02f)));
    const int kw = trunc (w3, 0.246f);
    const int x0 = 1 + (w3 - 4 * kw - 3) / 2;
    for (int i = 0; i < 4; ++i)
        knobs[i].setBounds (x0 + i * (kw + 1), yk + 1, kw, juce::jmax (k - 2, 0));

    const int m = trunc (wl, 0.025f);
    const juce::Rectangle<int> picture (1 + m, 1, juce::jmax (wl - 2 * m, 0), g);
    backdrop.setBounds (picture);
    graph.setBounds (picture);

    const int hr = yk + k;
    const int tw = c - juce::jmin (c, trunc (c, 0.05f));
    const int th = juce::jmin (hr, trunc (hr, 0.22f));
    title.setBounds (xr, 0, tw, th);

    // The title takes 21 of 98 pixels. The three boxes of height 19 and their gaps of 6 are
    // centred in the next 74, which puts them at 23, 48 and 73.
    const int rem = hr - th;
    const int rem2 = rem - juce::jmin (rem, trunc (rem, 0.04f));
    const int bh = trunc (rem2, 0.26f);
    const int gap = trunc (rem2, 0.09f);
    const int fy = th + (rem2 - 3 * bh - 2 * gap) / 2;
    for (int j = 0; j < 3; ++j)
        boxes[j].setBounds (xr, fy + j * (bh + gap), tw, bh);
}
