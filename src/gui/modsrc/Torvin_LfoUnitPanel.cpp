/*
 * Builds, binds and lays out the controls of one LFO. The constructor styles the controls and
 * hooks up their callbacks; attachParameters() then connects them to the parameters, installs the
 * value texts and applies the two enabling rules. Edits that shape the curve call
 * requestRefresh(), and the refresh timer's callback rebuilds the display. The power rule governs
 * nearly the whole panel, and the retrigger rule narrows it for the controls that need
 * retriggering.
 */
#include "gui/modsrc/Torvin_LfoUnitPanel.h"

#include "gui/modsrc/ModulatorValueTexts.h"
#include "gui/toolkit/ColourSteps.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxComboBoxAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"
#include "params/ParameterIds.h"

namespace
{
// A larger amount gives a smaller factor: 0.1 passes about 0.91 and 1.6 about 0.38.
juce::Colour darker (juce::Colour c, float a) { return ColourSteps::scaled (c, 1.0f / (1.0f + a)); }
juce::Colour brighter (juce::Colour c, float a) { return ColourSteps::towardsWhite (c, 1.0f / (1.0f + a)); }
// The text has no padding, so leading zeros of the alpha are lost; an alpha of 0x66 gives the full
// eight digits.
juce::String hex (juce::Colour c) { return juce::String::toHexString ((int) c.getARGB()); }
// Drops the fraction, so 57.12 pixels become 57. The layout relies on this in nearly all its
// sizes.
int t (float v) { return (int) v; }
// Negative sizes become 0, which lets resized() subtract margins freely in a tiny panel.
juce::Rectangle<int> box (int x, int y, int w, int h) { return { x, y, juce::jmax (0, w), juce::jmax (0, h) }; }
} // namespace

Torvin_LfoUnitPanel::Torvin_LfoUnitPanel (int unit, LfoData* data)
    : display (*this, data, unit, brighter (palette->getFixedColour (1065), 0.2f)), unitIndex (unit)
{
    const auto green = palette->getFixedColour (1065);
    const auto dark = palette->getFixedColour (1070);

    title.setText ("LFO" + juce::String (unit + 1), juce::dontSendNotification);
    addAndMakeVisible (title);
    title.setLookAndFeel (&labelLook.get());
    title.getProperties().set ("fontsize", 0.85);
    title.setJustificationType (juce::Justification::centredLeft);
    title.setColour (juce::Label::backgroundColourId, dark);
    title.setColour (juce::Label::textColourId, darker (green, 0.1f));

    addAndMakeVisible (waveform);

    // Names are matched to knobs by index, so both lists need the same order and length.
    const char* names[] = { "Rate", "Phase", "Offset", "Delay", "Fade In" };
    for (size_t i = 0; i < knobs.size(); ++i)
        styleKnob (*knobs[i], names[i]);
    offset.getProperties().set ("centerFlag", true);

    addAndMakeVisible (level);
    level.setName ("Level");
    level.setLookAndFeel (&sliderLook.get());
    level.setSliderStyle (juce::Slider::LinearVertical);
    level.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // The false argument stops the modifier keys from switching velocity mode during a drag.
    level.setVelocityModeParameters (1.0, 1, knobVelocityOffset, false, juce::ModifierKeys::ctrlAltCommandModifiers);
    level.setColour (juce::Slider::backgroundColourId, dark);
    level.setColour (juce::Slider::thumbColourId, green);
    level.setColour (juce::Slider::trackColourId, green.withAlpha ((juce::uint8) 0x99));
    level.setColour (juce::Slider::rotarySliderOutlineColourId, darker (green, 1.6f));

    styleLfoButton (invert, "Phi");
    styleLfoButton (square, "Exp");
    styleLfoButton (saturate, "Sat");

    // Item ids start at 1 because a JUCE combo box uses 0 for no selection.
    triggerMenu.addItem ("Poly", 1);
    triggerMenu.addItem ("Mono", 2);
    styleMenu (triggerMenu);

    styleToggle (power, "OnOff");
    styleToggle (bipolar, "Bipolar");
    styleToggle (oneShot, "One Shot");
    styleToggle (retrig, "Retrig");
    power.setLookAndFeel (&powerLook.get());
    power.getProperties().set ("svgname", "power");
    power.getProperties().set ("scale", 0.85);
    power.setColour (juce::TextButton::buttonOnColourId, brighter (green, 0.2f));
    power.setColour (juce::TextButton::buttonColourId, darker (green, 1.9f));
    power.setColour (juce::TextButton::textColourOffId, darker (palette->getColour (29, 0), 0.4f));
    power.setColour (juce::TextButton::textColourOnId, brighter (palette->getColour (29, 0), 3.5f));

    int id = 1;
    for (const auto* text : { "Free", "Note", "Trip", "Dot" })
        syncMenu.addItem (text, id++);
    styleMenu (syncMenu);
    syncMenu.getProperties().set ("fontsize", 0.52);
    syncMenu.getProperties().set ("arrowsize", 0.2);

    addAndMakeVisible (display);

    // The handlers only request a refresh and leave the rebuilding to timerCallback(). Rate and
    // delay are not hooked up here, so moving them requests none.
    waveform.onWaveChange = [this] { requestRefresh(); };
    for (auto* k : { &phase, &offset, &fade, &level })
        k->onValueChange = [this] { requestRefresh(); };
    for (auto* b : { &invert, &square, &saturate, &bipolar })
        b->onClick = [this] { requestRefresh(); };
    retrig.onClick = [this] { applyRetriggerRule(); };
    power.onClick = [this] { applyPowerRule(); };
    // The rate's text depends on the selected sync mode, yet the knob's value does not change with
    // the menu, so the knob has to be repainted explicitly.
    syncMenu.onChange = [this] { rate.repaint(); };

    triggerMenu.setTooltip ("Sets the trigger mode, Poly: Each voice uses own LFO, Mono: All voice share one LFO");
    syncMenu.setTooltip ("Selects the sync mode");
    bipolar.setTooltip ("With on, LFO outputs range becomes -1~+1");
    oneShot.setTooltip ("With on. the LFO stops after cingle cycle");
    invert.setTooltip ("Inverts the signal of the LFO outputs");
    square.setTooltip ("Squares the signal of the LFO outputs");
    saturate.setTooltip ("Saturates the signal of the LFO outputs");
    retrig.setTooltip ("With on, note input re-trigs the waveform");
    rate.setTooltip ("Controls the rate of the LFO");
    phase.setTooltip ("Sets the start phase of the LFO");
    offset.setTooltip ("Controls the offset level of the LFO");
    delay.setTooltip ("Sets the delay time of the retrigger");
    fade.setTooltip ("Sets the fade-in time of the retrigger");
    level.setTooltip ("Controls the level of the LFO");
}

Torvin_LfoUnitPanel::~Torvin_LfoUnitPanel()
{
    stopTimer (refreshTimer);
    // Attachments refer to the controls, so they are released while the controls still exist.
    sliderAttachments.clear();
    buttonAttachments.clear();
    menuAttachments.clear();
    // JUCE components do not own their look-and-feel, so each control lets go of it before the
    // panel's looks are released. A control given a look in the constructor belongs in this list
    // too.
    for (auto* c : std::initializer_list<juce::Component*> { &title, &rate, &phase, &offset, &delay, &fade, &level, &invert,
                                                             &square, &saturate, &triggerMenu, &power, &bipolar, &oneShot,
                                                             &retrig, &syncMenu })
        c->setLookAndFeel (nullptr);
}

void Torvin_LfoUnitPanel::styleKnob (FxKnob& k, const juce::String& name)
{
    const auto green = palette->getFixedColour (1065);
    addAndMakeVisible (k);
    k.setName (name);
    k.setLookAndFeel (&knobLook.get());
    k.getProperties().set ("valDispFlag", true);
    k.getProperties().set ("fontsize", 0.65);
    k.getProperties().set ("fontsize2", 0.6);
    k.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    k.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // Angles run clockwise from the top, so 1.3 pi to 2.7 pi is a sweep of 252 degrees with the
    // middle value pointing straight up. The true argument stops the knob at its ends.
    k.setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi, true);
    k.setVelocityModeParameters (1.0, 1, knobVelocityOffset, false, juce::ModifierKeys::ctrlAltCommandModifiers);
    k.setColour (juce::Slider::rotarySliderOutlineColourId, green);
    k.setColour (juce::Slider::trackColourId, green);
    k.setColour (juce::Slider::textBoxTextColourId, green);
    k.setColour (juce::Slider::backgroundColourId, palette->getFixedColour (1070));
}

void Torvin_LfoUnitPanel::styleToggle (MappableButton& b, const juce::String& text)
{
    const auto green = palette->getFixedColour (1065);
    addAndMakeVisible (b);
    b.setButtonText (text);
    b.setLookAndFeel (&buttonLook.get());
    b.setClickingTogglesState (true);
    b.getProperties().set ("bgcolor", "0");
    // The colour is stored as ARGB hex text in a component property, unlike the colour ids below.
    b.getProperties().set ("outlinecolor", hex (green.withAlpha ((juce::uint8) 0x66)));
    b.getProperties().set ("corner", 2.0);
    b.getProperties().set ("fontsize", 0.8);
    b.setColour (juce::TextButton::buttonOnColourId, green);
    b.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    b.setColour (juce::TextButton::textColourOffId, darker (green, 0.15f));
    b.setColour (juce::TextButton::textColourOnId, palette->getFixedColour (1070));
}

void Torvin_LfoUnitPanel::styleLfoButton (MappableButton& b, const juce::String& text)
{
    const auto green = palette->getFixedColour (1065);
    const auto dark = palette->getFixedColour (1070);
    addAndMakeVisible (b);
    b.setButtonText (text);
    b.setLookAndFeel (&lfoButtonLook.get());
    b.setClickingTogglesState (true);
    b.setColour (juce::TextButton::buttonOnColourId, green);
    b.setColour (juce::TextButton::buttonColourId, dark);
    b.setColour (juce::TextButton::textColourOffId, green);
    b.setColour (juce::TextButton::textColourOnId, dark);
}

void Torvin_LfoUnitPanel::styleMenu (VxComboBox& menu)
{
    const auto green = palette->getFixedColour (1065);
    addAndMakeVisible (menu);
    menu.setName ("LFO type");
    menu.setLookAndFeel (&menuLook.get());
    menu.setEditableText (false);
    menu.setJustificationType (juce::Justification::centredLeft);
    menu.setScrollWheelEnabled (true);
    menu.setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    menu.setColour (juce::ComboBox::textColourId, green);
    menu.setColour (juce::ComboBox::arrowColourId, green.withAlpha ((juce::uint8) 0xCC));
    menu.setColour (juce::ComboBox::outlineColourId, green.withAlpha ((juce::uint8) 0x99));
}

void Torvin_LfoUnitPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    // Dropping the old bindings first lets a second call replace them instead of binding each
    // control twice.
    sliderAttachments.clear();
    buttonAttachments.clear();
    menuAttachments.clear();
    // The unit index counts from 0 and the parameter ids from 1, so unit 0 gets the prefix of LFO
    // 1. Each suffix below is appended to it.
    const auto prefix = ParameterIds::lfo (unitIndex + 1, "");

    auto bindButton = [&] (MappableButton& b, const char* suffix)
    {
        const auto id = prefix + suffix;
        // An id the state does not know leaves the button without an attachment and without a
        // parameter id; menus and knobs follow the same rule.
        if (state.getParameter (id) == nullptr)
            return;
        buttonAttachments.push_back (std::make_unique<VxButtonAttachment> (state, id, b));
        b.setParameterId (id);
    };
    auto bindMenu = [&] (VxComboBox& menu, const char* suffix)
    {
        const auto id = prefix + suffix;
        if (state.getParameter (id) == nullptr)
            return;
        menuAttachments.push_back (std::make_unique<VxComboBoxAttachment> (state, id, menu));
        menu.setParameterId (id);
    };
    auto bindKnob = [&] (FxKnob& k, const char* suffix)
    {
        const auto id = prefix + suffix;
        if (state.getParameter (id) == nullptr)
            return;
        sliderAttachments.push_back (std::make_unique<VxSliderAttachment> (state, id, k));
        k.setParameterId (id);
    };

    // The waveform selector makes its own binding and is not held in the attachment lists cleared
    // above.
    waveform.attachParameter (state, prefix + "_wave");
    bindMenu (triggerMenu, "_trig");
    bindMenu (syncMenu, "_sync");
    bindButton (power, "_onoff");
    bindButton (bipolar, "_bipolar");
    bindButton (oneShot, "_oneshot");
    bindButton (invert, "_inv");
    bindButton (square, "_squ");
    bindButton (saturate, "_sat");
    bindButton (retrig, "_retrig");
    bindKnob (rate, "_rate");
    bindKnob (phase, "_ph");
    bindKnob (offset, "_offset");
    bindKnob (delay, "_delay");
    bindKnob (fade, "_fade");
    bindKnob (level, "_lev");

    // Captures the panel because the text depends on the sync menu as well as on the value. With
    // nothing selected the index is -1, which is read as 0, the "Free" entry.
    rate.textFromValueFunction = [this] (double x)
    {
        return ModulatorValueTexts::rate (x, juce::jmax (0, syncMenu.getSelectedItemIndex()));
    };
    phase.textFromValueFunction = [] (double x) { return ModulatorValueTexts::percent (x); };
    offset.textFromValueFunction = [] (double x) { return ModulatorValueTexts::offset (x); };
    delay.textFromValueFunction = [] (double x) { return ModulatorValueTexts::time (x); };
    fade.textFromValueFunction = [] (double x) { return ModulatorValueTexts::time (x); };
    level.textFromValueFunction = [] (double x) { return ModulatorValueTexts::level (x); };

    // Brings the enabled states and the curve into line with the controls at once, without waiting
    // for a first click.
    applyRetriggerRule();
    applyPowerRule();
    requestRefresh();
}

void Torvin_LfoUnitPanel::applyRetriggerRule()
{
    // Both switches have to be on: with retrigger on but power off, delay, fade and one-shot stay
    // disabled.
    const bool on = retrig.getToggleState() && power.getToggleState();
    for (auto* c : std::initializer_list<juce::Component*> { &delay, &fade, &oneShot })
        c->setEnabled (on);
}

// Switches everything but the title and the power button itself, so the unit can be turned on
// again.
void Torvin_LfoUnitPanel::applyPowerRule()
{
    const bool on = power.getToggleState();
    for (auto* c : std::initializer_list<juce::Component*> { &display, &waveform, &level, &triggerMenu, &bipolar, &oneShot,
                                                             &retrig, &syncMenu, &rate, &phase, &offset, &delay, &fade,
                                                             &invert, &square, &saturate })
        c->setEnabled (on);
    // The loop has just enabled delay, fade and one-shot too; with retrigger off, this call
    // disables them again. With power off they are already disabled.
    if (on)
        applyRetriggerRule();
}

void Torvin_LfoUnitPanel::timerCallback (int timerId)
{
    if (timerId != refreshTimer)
        return;
    // Stopped first, so one request leads to one rebuild. The curve is updated before the paths.
    stopTimer (refreshTimer);
    display.updateCurve();
    display.updatePaths();
}

// Divides the panel into a left column with title and switches, a centre with waveform and
// display, a level slider at the right and a knob row below. Sizes are fractions of what remains,
// cut to whole pixels. At 600 by 300 the left margin a is 10, the knob row T is 131, the upper
// part B is 165, the left column CL is 182 and the level column D is 57.
void Torvin_LfoUnitPanel::resized()
{
    const int W = getWidth(), H = getHeight();

    const int a = juce::jmin (W, t ((float) W * 0.018f));
    const int W1 = W - a, XL = a + 2;
    const int T = juce::jmin (H, t ((float) H * 0.439f));
    const int B = juce::jmax (0, H - T - 4);
    const int CL = juce::jmin (W1, t ((float) W1 * 0.31f));
    const int X2 = a + CL, W2 = W1 - CL;
    const int D = juce::jmin (W2, t ((float) W2 * 0.14f));
    // Keeps about a quarter of the level column, at least one pixel, free at the right: 57 becomes
    // 43.
    const int D2 = D - juce::jmin (D, juce::jmax (1, t ((float) D * 0.25f)));

    const int E = juce::jmin (B, t ((float) B * 0.195f));
    const int E2 = juce::jmax (0, E - 2);
    // The waveform row takes 19.5% of the upper part. At 600 by 300 it spans y 3 to 30, and the
    // display follows from 35 to 167.
    waveform.setBounds (box (X2 + 2, 3, W2 - D - 4, E2 - juce::jmin (E2, t ((float) E2 * 0.1f))));

    const int g = juce::jmin (B - E, 1);
    display.setBounds (box (X2 + 2, E + 2 + g, W2 - D - 4, B - E - g));

    const int V = juce::jmin (D2, t ((float) D2 * 0.15f));
    // Takes the display's top and height, so the display's bounds have to be set first.
    level.setBounds (box (W - D + V, display.getY(), D2 - V, display.getHeight()));

    const int C4 = juce::jmax (0, CL - 4);
    const int C4b = C4 - juce::jmin (C4, juce::jmax (2, t ((float) C4 * 0.015f)));
    const int P = juce::jmin (B, t ((float) B * 0.18f));
    const int Q = juce::jmin (C4b, t ((float) C4b * 0.1f));
    const int R = juce::jmin (C4b - Q, t ((float) (C4b - Q) * 0.15f));
    const int k = t ((float) P * 0.07f);
    // Side and height both come from P, which keeps the button square: P 29 and k 2 give 25 by 25.
    power.setBounds (box (XL + Q, 2 + k, P - 2 * k, P - 2 * k));
    const int Wt = C4b - Q - R;
    const int S = juce::jmin (Wt, t ((float) Wt * 0.11f));
    const int Wt2 = Wt - S;
    const int m = t ((float) P * 0.1f);
    const int n = t ((float) Wt2 * 0.13f);
    // The title starts after the power button's share and a gap, and is inset by n on both sides:
    // at 600 by 300 it lies at x 81 and is 92 wide.
    title.setBounds (box (XL + Q + R + S + n, 2 + m, Wt2 - 2 * n, P - 2 * m));

    const int o = t ((float) C4b * 0.06f);
    const int B2 = B - P;
    const int U = juce::jmin (B2, t ((float) B2 * 0.05f));
    const int B3 = juce::jmax (0, B2 - U);
    const int r = t ((float) B3 * 0.21f);
    const int s = t ((float) B3 * 0.05f);
    // Half of what four rows and three gaps leave over goes above them, which centres the stack.
    // With B3 130, r 27 and s 6, the spare 4 pixels put the rows at y 39, 72, 105 and 138.
    const int y0 = P + 2 + U + (B3 - 4 * r - 3 * s) / 2;
    juce::Component* rows[] = { &triggerMenu, &bipolar, &retrig, &oneShot };
    for (int j = 0; j < 4; ++j)
        rows[j]->setBounds (box (XL + o, y0 + j * (r + s), C4b - 2 * o, r));

    const int T4 = juce::jmax (0, T - 4);
    const int G = juce::jmin (T4, t ((float) T4 * 0.06f));
    const int y = H - T + 2 + G;
    const int h = T4 - G;
    const int W4 = juce::jmax (0, W1 - 4);
    const int Y = juce::jmin (W4, t ((float) W4 * 0.12f));

    const int K = W4 - Y;
    const int kw = t ((float) K * 0.17f);
    // Each gap gets 18% of the width the five knobs leave, at least 2 pixels. With K 516 the knobs
    // are 87 wide, 81 pixels remain and a gap is 14.
    const int kg = juce::jmax (2, t ((float) (K - 5 * kw) * 0.18f));
    // The rest after the four gaps is halved to centre the row: 25 spare pixels shift it by 12, so
    // the knobs start at x 94 and step by 101.
    const int x0 = XL + Y + (K - 5 * kw - 4 * kg) / 2;
    for (int j = 0; j < 5; ++j)
        knobs[(size_t) j]->setBounds (box (x0 + j * (kw + kg), y, kw, h));

    const int sh = t ((float) h * 0.23f);
    const int sg = juce::jmax (1, t ((float) h * 0.03f));
    // Centres the sync menu and the three shape buttons beside the knobs in the same way. A height
    // of 120 gives items of 27 with gaps of 3, starting one pixel below the knobs' top.
    const int y1 = y + (h - 4 * sh - 3 * sg) / 2;
    juce::Component* stack[] = { &syncMenu, &invert, &square, &saturate };
    for (int j = 0; j < 4; ++j)
        stack[j]->setBounds (box (XL, y1 + j * (sh + sg), Y - juce::jmin (Y, 1), sh));
}
