/*
 * Combines a rotary main control with up to three modulation slots and shows the slots' depths on
 * the main control. Attaching by id binds the knob to the parameter and the slots in use to their
 * source and depth parameters. Depth travels back two ways: the main knob listens to Values shared
 * with the slots' amount knobs, and setSlotDepthDisplay writes a shaped depth as a property of the
 * knob and repaints it. Bounds are worked out by computeLayout and then applied in resized.
 */
#include "gui/toolkit/VxModulatableKnob.h"

#include "gui/toolkit/EditorServices.h"
#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/VxSliderAttachment.h"
#include "params/ParameterIds.h"

namespace
{
// Cuts towards zero instead of rounding: 60 * 0.63 = 37.8 gives 37.
int truncated (int value, float factor)
{
    return (int) ((float) value * factor);
}
} // namespace

VxModulatableKnob::VxModulatableKnob (int count) : slotCount (count)
{
    setupMainKnob();

    // The array holds three slots whatever the count says, so the loops are capped at 3. Slots
    // past the count are not shown, attached or coloured here.
    for (int i = 0; i < juce::jmin (slotCount, 3); ++i)
    {
        addAndMakeVisible (slots[i]);
        slots[i].slotIndex = i;
        // referTo makes both Values share one source, so a change of the slot's depth knob
        // notifies the main knob without further wiring.
        mainKnob.modulationValues[i].referTo (slots[i].amountKnob.getValueObject());
        mainKnob.modulationValues[i].addListener (&mainKnob);
    }
}

VxModulatableKnob::~VxModulatableKnob()
{
    mainAttachment.reset();
    mainKnob.setLookAndFeel (nullptr);
}

void VxModulatableKnob::setupMainKnob()
{
    addAndMakeVisible (mainKnob);
    mainKnob.setName ("----");
    mainKnob.setTooltip ("FX Knob  :  ");
    mainKnob.setLookAndFeel (&knobLook.get());
    VxStyleProperties::writeNumber (mainKnob, "popupfontsize", 0.3);
    mainKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    mainKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // Angles run clockwise from the top: 234 to 486 degrees, a sweep of 252 centred on twelve
    // o'clock.
    mainKnob.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
    mainKnob.setRange (0.0, 1.0, 0.0);
    mainKnob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff000000));
    mainKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
    mainKnob.setColour (juce::Slider::thumbColourId, juce::Colour (0xffb4b4b4));
    mainKnob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x0000a1e9));
    mainKnob.setColour (juce::Slider::trackColourId, juce::Colour (0x00e4007f));
    // Reads velocityOffset once, during construction; a later change of that field has no effect
    // until this is called again. Holding ctrl or alt swaps between velocity and plain dragging.
    mainKnob.setVelocityModeParameters (1.0, 1, velocityOffset, true,
                                        (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
}

//==============================================================================
void VxModulatableKnob::attachToParameters (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    mainKnob.setParameterId (id);
    // Reset before the new one is built, or two attachments would be bound to the knob at the same
    // moment.
    mainAttachment.reset();
    mainAttachment = std::make_unique<VxSliderAttachment> (state, id, mainKnob);

    for (int n = 1; n <= juce::jmin (slotCount, 3); ++n)
        slots[n - 1].attachToParameters (state, ParameterIds::modSource (id, n), ParameterIds::modDepth (id, n));
}

void VxModulatableKnob::initialise (float value)
{
    mainKnob.setValue (value, juce::sendNotificationSync);
    for (int i = 0; i < juce::jmin (slotCount, 3); ++i)
    {
        slots[i].setDepth (0.0);
        slots[i].setSource (0.0);
    }
}

void VxModulatableKnob::setValue (float value)
{
    mainKnob.setValue (value, juce::sendNotificationSync);
}

void VxModulatableKnob::setBackgroundColour (juce::Colour colour)
{
    backgroundColour = colour;
    mainKnob.setColour (juce::Slider::backgroundColourId, colour);
    for (int i = 0; i < juce::jmin (slotCount, 3); ++i)
        slots[i].setBackgroundColour (colour);
    if (labelMode == 1)
        label.setColour (juce::Label::backgroundColourId, colour);
    repaint();
}

void VxModulatableKnob::setTextColour (juce::Colour colour)
{
    mainKnob.setColour (juce::Slider::textBoxTextColourId, colour);
    if (labelMode == 1)
        label.setColour (juce::Label::textColourId, colour);
}

void VxModulatableKnob::setOutlineColour (juce::Colour colour)
{
    for (int i = 0; i < juce::jmin (slotCount, 3); ++i)
        slots[i].setOutlineColour (colour);
}

void VxModulatableKnob::setCaption (const juce::String& text)
{
    mainKnob.setName (text);
}

void VxModulatableKnob::setTooltip (const juce::String& text)
{
    mainKnob.setTooltip (text);
}

void VxModulatableKnob::setCaptionFontSize (double fraction)
{
    VxStyleProperties::writeNumber (mainKnob, "fontsize", fraction);
}

// Defines a zone around the centre: 0.5 with a half range of 0.02 gives 0.48 to 0.52 and returns
// 0.48. A half range of zero clears the centre mark but leaves snapping enabled on a zone of no
// width. With a negative one the low edge is pulled down to the high edge, while the returned
// value is the unadjusted difference.
double VxModulatableKnob::setCentreRange (double centre, double halfRange)
{
    mainKnob.getProperties().set ("iscenter", halfRange > 0.0 ? 1 : 0);
    mainKnob.snapEnabled = true;
    mainKnob.snapCentre = centre;
    mainKnob.snapLow = centre - halfRange;
    mainKnob.snapHigh = centre + halfRange;
    if (mainKnob.snapLow > mainKnob.snapHigh)
        mainKnob.snapLow = mainKnob.snapHigh;
    return centre - halfRange;
}

// Needs this component to sit under an EditorServices parent already, since the popup is parented
// to the editor; before that the call does nothing and has to be repeated.
void VxModulatableKnob::setValuePopupEnabled (bool on)
{
    auto* services = findParentComponentOfClass<EditorServices>();
    if (services == nullptr)
        return;

    auto* editor = &services->getEditorComponent();
    mainKnob.setPopupDisplayEnabled (on, on, editor, 2000);
    for (int i = 0; i < juce::jmin (slotCount, 3); ++i)
        slots[i].amountKnob.setPopupDisplayEnabled (on, on, editor, 2000);
}

void VxModulatableKnob::setSlotAppearance (int slotIndex, juce::Colour colour, int polarity)
{
    VxStyleProperties::writeColour (mainKnob, VxStyleProperties::modTrackColourKey (slotIndex + 1), colour);
    mainKnob.getProperties().set (VxStyleProperties::polarityKey (slotIndex + 1), polarity);
}

// Shapes the magnitude and puts the sign back, so -0.5 becomes the negative of the curve at 0.5,
// and a magnitude beyond 1 is treated as 1. Zero bypasses the curve to stay exactly zero.
void VxModulatableKnob::setSlotDepthDisplay (int slotIndex, double depth)
{
    const float x = (float) depth;
    float v = 0.0f;
    if (x != 0.0f)
    {
        const float shaped = curves->curve (0) (juce::jlimit (0.0f, 1.0f, std::abs (x)));
        v = x > 0.0f ? shaped : -shaped;
    }
    VxStyleProperties::writeNumber (mainKnob, VxStyleProperties::modDepthKey (slotIndex + 1), (double) v);
    mainKnob.repaint();
}

//==============================================================================
void VxModulatableKnob::enablementChanged()
{
    const bool on = isEnabled();
    for (int i = 0; i < juce::jmin (slotCount, 3); ++i)
        slots[i].setEnabled (on);
    if (labelMode == 1)
        label.setVisible (on);
    mainKnob.setInterceptsMouseClicks (on, on);
}

// labelMode 0 or 1 decides the layout alone; arrangement counts only for other values. Apart from
// the label, which is positioned at once, results land in knobArea and slotAreas for resized to
// apply.
void VxModulatableKnob::computeLayout()
{
    const int W = getWidth(), H = getHeight();
    slotAreas.clearQuick();

    // Knob on top, two square slots in a row below. For 210 x 60 with factors 0.63 and 0.325 the
    // knob is 37 high, the padding 1, and the slots are 21 square at x 68 and 121, so the second
    // ends 68 from the right edge. When the row has room for one slot but not two, the second
    // starts where the first ends.
    auto placeSlider = [&] (float knobFactor, float rowFactor, bool withLabel)
    {
        const int kh = juce::jmin (H, truncated (H, knobFactor));
        const int inset = withLabel ? truncated (W, 0.05f) : 0;
        knobArea = { inset, 0, juce::jmax (0, W - 2 * inset), juce::jmax (0, kh) };
        const int p = truncated (H - kh, 0.05f);
        const int y = kh + p;
        const int x0 = truncated (W, rowFactor);
        const int rw = juce::jmax (0, W - 2 * x0);
        const int s = juce::jmax (0, H - kh - 2 * p);
        const int a = juce::jmin (s, rw), b = rw - a, c = juce::jmin (a, b);
        slotAreas.add ({ x0, y, s, s });
        slotAreas.add ({ x0 + rw - c, y, s, s });
        if (withLabel)
            label.setBounds (x0 + a + 1, y + 1, juce::jmax (0, b - c - 2), juce::jmax (0, s - juce::jmin (1, s) - 2));
    };

    if (labelMode == 0)
    {
        placeSlider (0.63f, 0.325f, false);
        return;
    }
    if (labelMode == 1)
    {
        placeSlider (0.6f, 0.26f, true);
        return;
    }

    if (arrangement == 1 || arrangement == 2)
    {
        int x, w;
        if (arrangement == 1)
        {
            const int m = juce::jmin (W, truncated (W, 0.33f));
            knobArea = { 0, 0, W - m, H };
            const int gap = juce::jmin (2, m);
            x = W - m + gap + 1;
            w = juce::jmax (0, m - gap - 2);
        }
        else
        {
            const int m = juce::jmin (W, truncated (W, 0.32f));
            knobArea = { m, 0, W - m, H };
            const int l = juce::jmin (m, truncated (m, 0.1f));
            const int r = m - l;
            const int g = juce::jmin (1, r);
            const int e = juce::jmax (1, truncated (r - g, 0.05f));
            x = l + e;
            w = juce::jmax (0, r - g - 2 * e);
        }

        const int t = truncated (H, 0.07f);
        const int available = juce::jmax (0, H - 2 * t);
        int h = w;
        // Height shrinks until two slots leave more than 2 pixels of the available height. For 100
        // x 60 in arrangement 1 the width is 29, 52 are available, and h stops at 24 because 2 *
        // 25 is not below 50.
        while (h > 0 && 2 * h >= available - 2)
            --h;
        h = juce::jmax (0, h);

        const int d = H - 2 * h;
        const int s = (int) ((double) (d - (int) ((double) d * 0.333333)) * 0.5);
        slotAreas.add ({ x, t + s, w, h });
        slotAreas.add ({ x, H - h - s, w, h });
        return;
    }

    if (arrangement == 3)
    {
        const int f = juce::jmin (W, truncated (W, 0.19f));
        const int q = juce::jmin (W - f, f);
        knobArea = { f, 0, W - f - q, H };
        slotAreas.add ({ 0, 0, f, f });
        slotAreas.add ({ W - q, 0, q, q });
        return;
    }

    // Arrangement 0: the knob above a row of slots.
    const int k = truncated (W, 1.13f);
    knobArea = { 0, 0, W, k };
    const int h99 = truncated (H, 0.99f);
    const int top = juce::jmin (h99, k);
    const int below = juce::jmax (0, h99 - k);
    int z = juce::jmax (0, juce::jmin (below, truncated (H, 0.275f)) - 2);
    // The slots shrink until the row fits with over 2 pixels to spare. At 90 x 140 the knob is 101
    // high and 37 remain below; a side of 35 is fine for two slots, but three come down to 29
    // since 3 * 30 is not below 88. If the knob uses up the height, the slots get size 0.
    while (z > 0 && slotCount * z >= W - 2)
        --z;
    const int y = top + below / 2 - z / 2;

    if (slotCount == 2)
    {
        const int g = W - 2 * z;
        const int m = (int) ((double) (g - (int) ((float) g * 0.5f)) * 0.5);
        slotAreas.add ({ m, y, z, z });
        slotAreas.add ({ W - z - m, y, z, z });
    }
    else if (slotCount == 3)
    {
        const int g = truncated (W - 3 * z, 0.5f);
        const int x0 = (int) ((double) (W - 3 * z - 2 * g) * 0.5);
        slotAreas.add ({ x0, y, z, z });
        slotAreas.add ({ x0 + z + g, y, z, z });
        slotAreas.add ({ x0 + 2 * z + 2 * g, y, z, z });
    }
}

void VxModulatableKnob::resized()
{
    computeLayout();
    mainKnob.setBounds (knobArea);
    // Slots without an area get empty bounds, so a third one vanishes in the layouts that place
    // two, and so do all of them in arrangement 0 for a count other than 2 or 3.
    for (int i = 0; i < 3; ++i)
        slots[i].setBounds (i < slotAreas.size() ? slotAreas[i] : juce::Rectangle<int>());
}
