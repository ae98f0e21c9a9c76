/*
 * Shows a modulatable value as a number box, either beside its slots or stacked above them, with
 * an optional button that switches the dry/wet read-out to curves. The button is created by
 * addExpCurveButton, which must run before attachToParameters for it to be bound. From then on the
 * knob's text comes from dryWetText, which reads the button's state on each call, so a click needs
 * little more than a repaint.
 */
#include "gui/toolkit/VxModulatableNumbBox2.h"
#include "gui/laf/GuiColourPalette.h"

#include <cmath>

#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/VxModulatableNumbBox.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"
#include "params/ParameterIds.h"

namespace
{
// Alpha is kept and each channel is cut, not rounded: 101 * 0.4 gives 40. The factor has to stay
// within 0 to 1 for the result to fit a byte.
juce::Colour scaled (juce::Colour c, float factor)
{
    return juce::Colour ((juce::uint8) (c.getRed() * factor), (juce::uint8) (c.getGreen() * factor),
                         (juce::uint8) (c.getBlue() * factor), c.getAlpha());
}

constexpr int sqrtCurve = 0;
constexpr int powerCurve = 11;
} // namespace

VxModulatableNumbBox2::VxModulatableNumbBox2 (const juce::String& n, bool isStacked, float widthFactor)
    : boxWidthFactor (widthFactor), stacked (isStacked), name (n)
{
    setupNumbBox2Knob();

    for (int i = 0; i < 2; ++i)
    {
        addAndMakeVisible (slots[i]);
        slots[i].setBackgroundColour (palette->getColour (29, 0));
        slots[i].amountKnob.setLookAndFeel (&slotLook.get());
        // Shares the slot's depth Value with the main knob, so turning the amount knob notifies
        // the main knob.
        mainKnob.modulationValues[i].referTo (slots[i].amountKnob.getValueObject());
        mainKnob.modulationValues[i].addListener (&mainKnob);
    }

    addAndMakeVisible (caption);
    caption.setLookAndFeel (&labelLook.get());
    caption.setText (name, juce::dontSendNotification);
    VxStyleProperties::writeText (caption, "fontface", "Medium");
    caption.setJustificationType (juce::Justification::centred);
    caption.setEditable (false);
}

VxModulatableNumbBox2::~VxModulatableNumbBox2()
{
    // Both attachments go before the controls they are bound to, since the button is deleted by
    // hand further down.
    curveAttachment.reset();
    mainAttachment.reset();
    if (curveButton != nullptr)
        curveButton->setLookAndFeel (nullptr);
    curveButton.reset();
    for (auto& slot : slots)
        slot.amountKnob.setLookAndFeel (nullptr);
    mainKnob.setLookAndFeel (nullptr);
    caption.setLookAndFeel (nullptr);
}

void VxModulatableNumbBox2::setupNumbBox2Knob()
{
    addAndMakeVisible (mainKnob);
    mainKnob.setLookAndFeel (&numbBoxLook.get());
    mainKnob.setName (name);
    mainKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    mainKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    mainKnob.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
    mainKnob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    VxStyleProperties::writeFlag (mainKnob, "barflag", true);
    VxStyleProperties::writeNumber (mainKnob, "fontsize", 0.72);
    setMainKnobColours (juce::Colour (0xffcccccc));
    mainKnob.setVelocityModeParameters (1.0, 1, knobVelocityOffset, true,
                                        (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier
                                                                     | juce::ModifierKeys::altModifier));
}

void VxModulatableNumbBox2::setMainKnobColours (juce::Colour text)
{
    mainKnob.setColour (0x1001b00, juce::Colour (0x50ffffff));
    mainKnob.setColour (juce::Slider::backgroundColourId, themeColour (44));
    mainKnob.setColour (juce::Slider::textBoxTextColourId, text);
    mainKnob.setColour (juce::Slider::textBoxBackgroundColourId, themeColour (50));
    // The cast selects the 0 to 255 overload of withAlpha, so 38 is about 15% opacity; a bare int
    // would be ambiguous with the float overload.
    mainKnob.setColour (juce::Slider::thumbColourId, themeColour (24).withAlpha ((juce::uint8) 38));
    mainKnob.setColour (juce::Slider::trackColourId, themeColour (50));
    mainKnob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff000000));
    mainKnob.setColour (juce::Slider::textBoxHighlightColourId, themeColour (24));
}

void VxModulatableNumbBox2::attachToParameters (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    mainAttachment.reset();
    if (state.getParameter (id) != nullptr)
        mainAttachment = std::make_unique<VxSliderAttachment> (state, id, mainKnob);
    mainKnob.setParameterId (id);
    for (int n = 1; n <= 2; ++n)
        slots[n - 1].attachToParameters (state, ParameterIds::modSource (id, n), ParameterIds::modDepth (id, n));

    // The curve button has its own parameter, the id plus "_exp". If that doesn't exist, the
    // button still toggles locally and changes the read-out, but it is bound to nothing.
    if (hasCurveButton && curveButton != nullptr)
    {
        curveAttachment.reset();
        if (state.getParameter (id + "_exp") != nullptr)
            curveAttachment = std::make_unique<VxButtonAttachment> (state, id + "_exp",
                                                                                                      *curveButton);
    }
}

// May be called again: the old attachment goes before the button it refers to, and the replacement
// stays unbound until the next attachToParameters.
void VxModulatableNumbBox2::addExpCurveButton()
{
    hasCurveButton = true;
    curveAttachment.reset();
    if (curveButton != nullptr)
        curveButton->setLookAndFeel (nullptr);
    curveButton = std::make_unique<juce::TextButton> (juce::String());

    auto& button = *curveButton;
    addAndMakeVisible (button);
    button.setButtonText ("expcurve");
    button.setLookAndFeel (&curveButtonLook.get());
    button.setClickingTogglesState (true);
    button.setTooltip ("Turn on this button, dry/wet control becomes an exponential increase. Use this for subtle control");
    VxStyleProperties::writeColour (button, "bgcolor", palette->getColour (44, 0));
    VxStyleProperties::writeNumber (button, "fontsize", 0.8);
    button.setColour (juce::TextButton::buttonOnColourId, scaled (palette->getColour (31, 0), 0.7692308f));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff101010));
    button.setColour (juce::TextButton::buttonColourId, scaled (palette->getColour (43, 0), 0.4f));
    button.setColour (juce::TextButton::textColourOffId, GuiColourPalette::towardsWhite (palette->getColour (43, 0), 0.8333333f));
    button.onClick = [this]
    {
        installDryWetText();
        mainKnob.repaint();
    };

    installDryWetText();
    mainKnob.repaint();
    // The component's size is unchanged, so the layout has to be redone by hand to make room for
    // the button.
    resized();
}

void VxModulatableNumbBox2::installDryWetText()
{
    mainKnob.textFromValueFunction = [this] (double value) { return dryWetText (value); };
}

// Expects x in 0 to 1. Without the curves the wet share is rounded and dry is its complement, so
// both add up to 100: 0.256 gives "74 / 26". Halves go to the even number under the default
// rounding mode, so 0.125 gives "88 / 12".
juce::String VxModulatableNumbBox2::dryWetText (double x) const
{
    if (curveButton == nullptr || ! curveButton->getToggleState())
    {
        const int r = (int) std::nearbyint (100.0 * x);
        return juce::String (100 - r) + " / " + juce::String (r);
    }
    // Dry and wet are read from separate curves and each is floored, so the two numbers need not
    // add up to 100.
    const auto dry = (int) std::floor (100.0 * dryWetCurves->lookup (sqrtCurve, (float) (1.0 - x)));
    const auto wet = (int) std::floor (100.0 * dryWetCurves->lookup (powerCurve, (float) x));
    return juce::String (dry) + " / " + juce::String (wet);
}

// 0 is the main value, 1 and 2 the depths of the slots, 3 and 4 their sources; other indexes are
// ignored. The main value notifies its listeners synchronously.
void VxModulatableNumbBox2::setControlValue (int which, float value)
{
    switch (which)
    {
        case 0: mainKnob.setValue (value, juce::sendNotificationSync); break;
        case 1: slots[0].setDepth (value); break;
        case 2: slots[1].setDepth (value); break;
        case 3: slots[0].setSource (value); break;
        case 4: slots[1].setSource (value); break;
        default: break;
    }
}

void VxModulatableNumbBox2::initialise (float value)
{
    mainKnob.setValue (value, juce::sendNotificationSync);
    for (auto& slot : slots)
    {
        slot.setDepth (0.0);
        slot.setSource (0.0);
    }
}

void VxModulatableNumbBox2::setBackgroundColour (juce::Colour colour)
{
    // Kept for applyColourTheme, which reuses it behind the curve button.
    backgroundColour = colour;
    mainKnob.setColour (juce::Slider::backgroundColourId, colour);
    for (auto& slot : slots)
        slot.setBackgroundColour (colour);
    if (curveButton != nullptr)
        VxStyleProperties::writeColour (*curveButton, "bgcolor", colour);
    repaint();
}

void VxModulatableNumbBox2::setOutlineColour (juce::Colour colour)
{
    for (auto& slot : slots)
        slot.setOutlineColour (colour);
}

// Overwrites the main knob's background with theme colour 44 and the slot outlines with 52, so a
// knob background or slot outline set earlier is lost and has to be set again after this.
void VxModulatableNumbBox2::applyColourTheme()
{
    setMainKnobColours (themeColour (46));
    if (curveButton != nullptr)
    {
        VxStyleProperties::writeColour (*curveButton, "bgcolor", backgroundColour);
        curveButton->setColour (juce::TextButton::buttonOnColourId, scaled (themeColour (31), 0.8333333f));
        curveButton->setColour (juce::TextButton::textColourOnId, juce::Colour (0xff101010));
        curveButton->setColour (juce::TextButton::buttonColourId, scaled (themeColour (43), 0.4f));
        curveButton->setColour (juce::TextButton::textColourOffId, GuiColourPalette::towardsWhite (themeColour (43), 0.8333333f));
    }
    for (auto& slot : slots)
        slot.setOutlineColour (themeColour (52));
    repaint();
}

void VxModulatableNumbBox2::updateLayout()
{
    const int W = getWidth();
    const int H = getHeight();
    // Cleared on every pass: in the side arrangement the curve button gets no area and so cannot
    // be seen.
    buttonBounds = {};

    if (! stacked)
    {
        VxModulatableNumbBox::layoutSide (W, H, boxWidthFactor, captionBounds, boxBounds, slotBounds[0], slotBounds[1]);
        return;
    }

    // At 100 x 100 with a curve button, c is 26 and the caption 25 high, the button takes 37 of
    // the width and leaves 63, and the box is 41 high from y 27.
    const int c = juce::jmin (H, (int) ((float) H * 0.265f));
    const int a = H - c;
    const int f = juce::jmin (a, (int) ((float) a * 0.6f));
    const int captionHeight = c - juce::jmin (c, 1);

    int captionWidth = W;
    if (hasCurveButton && curveButton != nullptr)
    {
        const int u = juce::jmin (W, (int) ((float) captionHeight * 1.5f));
        buttonBounds = { W - u, 0, u, captionHeight + 1 };
        captionWidth = W - u;
    }
    captionBounds = { 0, 0, captionWidth, captionHeight };
    boxBounds = { 0, c + 1, juce::jmax (0, W), juce::jmax (0, f - juce::jmin (f, 1) - 2) };

    // Square slots fill the rest: 30 less 1 gives 29, so 42 of the width is free and splits into
    // three gaps of 14, with slots at x 14 and 57. The free width is negative if W is below two
    // slots.
    const int h = (a - f) - juce::jmin (a - f, 1);
    const int s = juce::jmax (0, h);
    const int bw = W - 2 * s;
    const int l = bw / 3;
    const int m = (int) ((float) (bw - l) * 0.5f);
    slotBounds[0] = { m, c + f, s, h };
    slotBounds[1] = { s + m + l, c + f, s, h };
}

void VxModulatableNumbBox2::resized()
{
    updateLayout();
    caption.setBounds (captionBounds);
    mainKnob.setBounds (boxBounds);
    slots[0].setBounds (slotBounds[0]);
    slots[1].setBounds (slotBounds[1]);
    if (curveButton != nullptr)
        curveButton->setBounds (buttonBounds);
}
