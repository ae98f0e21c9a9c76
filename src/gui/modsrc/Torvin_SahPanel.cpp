/*
 * Builds, binds and lays out the controls of the sample-and-hold unit. The constructor sets the
 * fixed looks, menu items and callbacks, and attachParameters then ties the controls to the
 * parameter tree and installs the value texts. Two rules decide what is enabled: the power rule
 * sets the whole group, then hands over to the retrigger rule for the three controls that also
 * need Retrig. Both read the toggle states of the buttons, so they are run again once the
 * parameters are attached. The layout is worked out from the panel size alone, in whole pixels.
 */
#include "gui/modsrc/Torvin_SahPanel.h"

#include "gui/modsrc/ModulatorValueTexts.h"
#include "models/SahData.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxComboBoxAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"

namespace
{
// Divides each colour channel by 1 + a and keeps the alpha: with a = 1 a channel of 200 becomes
// 100. An a of 0 changes nothing, and black stays black.
juce::Colour darkened (juce::Colour c, float a)
{
    auto channel = [a] (juce::uint8 v) { return (juce::uint8) ((float) v / (1.0f + a)); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

// The mirror of darkened: it shrinks the distance of each channel to 255 by the factor 1 + a. With
// a = 3.5 a channel of 100 becomes 255 - 155 / 4.5, cut to 220, so a large a nears white without
// overflowing the byte.
juce::Colour brightened (juce::Colour c, float a)
{
    auto channel = [a] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) / (1.0f + a)); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

// Gives the colour as alpha, red, green, blue in hex, because the looks receive it as a text
// property of the component. Leading zeros are not written, so the text can be shorter than eight
// digits.
juce::String hex (juce::Colour c)
{
    return juce::String::toHexString ((int) c.getARGB());
}

// Cuts towards zero. The layout rounds each share down this way, so that rounding alone does not
// make the parts of a split add up to more than the whole.
int t (float v) { return (int) v; }
} // namespace

// The data pointer goes straight to the display; the panel keeps no copy of it. No parameter is
// touched here, so the enabled states are not yet set by the rules until attachParameters has run.
Torvin_SahPanel::Torvin_SahPanel (SahData* data) : display (data)
{
    const auto green = palette->getFixedColour (1065);
    const auto dark = palette->getFixedColour (1070);

    for (auto* label : { &title, &sourceLabel })
    {
        addAndMakeVisible (label);
        label->setLookAndFeel (&labelLook.get());
        label->setColour (juce::Label::backgroundColourId, dark);
        label->setColour (juce::Label::textColourId, darkened (green, 0.1f));
    }
    title.getProperties().set ("fontsize", 0.85);
    title.setJustificationType (juce::Justification::centredLeft);
    sourceLabel.getProperties().set ("fontsize", 0.7);
    sourceLabel.setJustificationType (juce::Justification::centred);

    // The names go with the knobs array by position, so both need the same order and the same
    // length.
    const char* names[] = { "Rate", "Offset", "Smooth", "Delay", "Fade In" };
    for (size_t i = 0; i < knobs.size(); ++i)
        styleKnob (*knobs[i], names[i]);
    offset.getProperties().set ("centerFlag", true);

    addAndMakeVisible (level);
    level.setName ("Level");
    level.setLookAndFeel (&sliderLook.get());
    level.setSliderStyle (juce::Slider::LinearVertical);
    level.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    level.setVelocityModeParameters (1.0, 1, knobVelocityOffset, false, juce::ModifierKeys::ctrlAltCommandModifiers);
    level.setColour (juce::Slider::backgroundColourId, dark);
    level.setColour (juce::Slider::thumbColourId, green);
    // The cast selects the 8-bit overload of withAlpha, where 0x99 is 153 of 255, or 60 percent
    // opaque. A plain int would be ambiguous between that overload and the float one.
    level.setColour (juce::Slider::trackColourId, green.withAlpha ((juce::uint8) 0x99));
    level.setColour (juce::Slider::rotarySliderOutlineColourId, darkened (green, 1.6f));

    triggerMenu.addItem ("Poly", 1);
    triggerMenu.addItem ("Mono", 2);
    // Item ids start at 1 because a ComboBox uses 0 for "nothing selected". The order of the sync
    // items matters as well: the rate text is given the id less 1, so "Free" is 0 and "Dot" is 3.
    int id = 1;
    for (const auto* text : { "Free", "Note", "Trip", "Dot" })
        syncMenu.addItem (text, id++);
    id = 1;
    for (const auto* text : { "Noise", "LFO1", "LFO2", "StepSeq/Mpenv1", "StepSeq/Mpenv2", "StepSeq/Mpenv3", "Env1",
                              "Env2", "Env3", "Env4" })
        sourceMenu.addItem (text, id++);
    for (auto* menu : { &triggerMenu, &syncMenu, &sourceMenu })
        styleMenu (*menu);
    syncMenu.getProperties().set ("fontsize", 0.52);
    syncMenu.getProperties().set ("arrowsize", 0.33);
    sourceMenu.getProperties().set ("arrowsize", 0.25);

    bipolar.setButtonText ("Bipolar");
    oneShot.setButtonText ("One Shot");
    retrig.setButtonText ("Retrig");
    for (auto* b : { &bipolar, &oneShot, &retrig, &power })
        styleToggle (*b);
    // Power has just been through styleToggle with the others, so its own look and colours must be
    // set after that loop or they would be overwritten.
    power.setButtonText ("OnOff");
    power.setLookAndFeel (&powerLook.get());
    power.getProperties().set ("svgname", "power");
    power.getProperties().set ("scale", 0.85);
    power.setColour (juce::TextButton::buttonOnColourId, brightened (green, 0.2f));
    power.setColour (juce::TextButton::buttonColourId, darkened (green, 1.9f));
    power.setColour (juce::TextButton::textColourOffId, darkened (palette->getColour (29, 0), 0.4f));
    power.setColour (juce::TextButton::textColourOnId, brightened (palette->getColour (29, 0), 3.5f));

    addAndMakeVisible (mode);
    mode.setLookAndFeel (&modeLook.get());
    // Mode skips styleToggle because it has its own look, so click toggling has to be switched on
    // here as well.
    mode.setClickingTogglesState (true);
    mode.getProperties().set ("bgcolor", hex (dark));
    mode.getProperties().set ("fontsize", 0.55);
    mode.getProperties().set ("name1", "Mode1");
    mode.getProperties().set ("name2", "Mode2");
    mode.setColour (juce::TextButton::buttonOnColourId, brightened (green, 0.2f));
    mode.setColour (juce::TextButton::buttonColourId, darkened (green, 1.9f));
    mode.setColour (juce::TextButton::textColourOffId, darkened (green, 1.0f));
    mode.setColour (juce::TextButton::textColourOnId, brightened (green, 0.3f));

    mode.setTooltip ("Mode1: no iterpolation between sampled signals, Mode2: linear interpolation between sampled signals");
    triggerMenu.setTooltip ("Sets the trigger mode, Poly: Each voice uses own S&H, Mono: All voice share one S&H");
    syncMenu.setTooltip ("Selects the sync mode");
    bipolar.setTooltip ("With on, outputs range of the S&H becomes -1~+1");
    oneShot.setTooltip ("With on, the S&H stops after cingle cycle");
    retrig.setTooltip ("With on, note inputs re-trig the waveform");
    rate.setTooltip ("Controls the rate of the S&H");
    smooth.setTooltip ("Controls the smoothess of the S&H outputs");
    delay.setTooltip ("Sets the delay time of the retrigger");
    fade.setTooltip ("Sets the fade-in time of the retrigger");
    level.setTooltip ("Controls the level of the S&H");

    addAndMakeVisible (display);

    retrig.onClick = [this] { applyRetriggerRule(); };
    power.onClick = [this] { applyPowerRule(); };
    // Changing the sync mode alters the text of the rate but not the value of the knob, so the
    // knob has to be told to redraw.
    syncMenu.onChange = [this] { rate.repaint(); };
}

// The attachments go first, while the controls they refer to still exist. The looks are declared
// after the controls and so are released before them; if this panel holds the last reference, a
// look would be deleted while controls still point to it, hence the reset to nullptr. A new
// control that is given one of these looks belongs in this list too.
Torvin_SahPanel::~Torvin_SahPanel()
{
    sliderAttachments.clear();
    buttonAttachments.clear();
    menuAttachments.clear();
    for (auto* c : std::initializer_list<juce::Component*> { &title, &sourceLabel, &rate, &offset, &smooth, &delay, &fade,
                                                             &level, &triggerMenu, &syncMenu, &sourceMenu, &power,
                                                             &bipolar, &oneShot, &mode, &retrig })
        c->setLookAndFeel (nullptr);
}

void Torvin_SahPanel::styleKnob (FxKnob& k, const juce::String& name)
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
    // Angles run clockwise from the top, so the knob sweeps 1.4 pi, or 252 degrees, from lower
    // left to lower right, with its middle at 2 pi, straight up. The last argument stops a drag at
    // either end instead of letting it wrap round.
    k.setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi, true);
    k.setVelocityModeParameters (1.0, 1, knobVelocityOffset, false, juce::ModifierKeys::ctrlAltCommandModifiers);
    k.setColour (juce::Slider::rotarySliderOutlineColourId, green);
    k.setColour (juce::Slider::trackColourId, green);
    k.setColour (juce::Slider::textBoxTextColourId, green);
    k.setColour (juce::Slider::backgroundColourId, palette->getFixedColour (1070));
}

// Shared style of the on/off buttons. Toggling on click is essential, as both rules read the
// toggle state of Retrig and power.
void Torvin_SahPanel::styleToggle (MappableButton& b)
{
    const auto green = palette->getFixedColour (1065);
    addAndMakeVisible (b);
    b.setLookAndFeel (&buttonLook.get());
    b.setClickingTogglesState (true);
    b.getProperties().set ("bgcolor", "0");
    b.getProperties().set ("outlinecolor", hex (green.withAlpha ((juce::uint8) 0x66)));
    b.getProperties().set ("corner", 2.0);
    b.getProperties().set ("fontsize", 0.8);
    b.setColour (juce::TextButton::buttonOnColourId, green);
    b.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    b.setColour (juce::TextButton::textColourOffId, darkened (green, 0.15f));
    b.setColour (juce::TextButton::textColourOnId, palette->getFixedColour (1070));
}

void Torvin_SahPanel::styleMenu (VxComboBox& menu)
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

// Can be called again: the old attachments are dropped before new ones are made, so a control is
// not bound twice. The tree is held by reference in the bindings and must outlive them.
void Torvin_SahPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    sliderAttachments.clear();
    buttonAttachments.clear();
    menuAttachments.clear();

    auto bindButton = [&] (MappableButton& b, const juce::String& id)
    {
        // An id the tree does not know leaves the control in place but unbound, without an error;
        // the menus and knobs are treated the same way.
        if (state.getParameter (id) == nullptr)
            return;
        buttonAttachments.push_back (std::make_unique<VxButtonAttachment> (state, id, b));
        b.setParameterId (id);
    };
    // With learn false the menu still follows its parameter but is not given the parameter id. The
    // source menu is bound like this.
    auto bindMenu = [&] (VxComboBox& menu, const juce::String& id, bool learn)
    {
        if (state.getParameter (id) == nullptr)
            return;
        menuAttachments.push_back (std::make_unique<VxComboBoxAttachment> (state, id, menu));
        if (learn)
            menu.setParameterId (id);
    };
    auto bindKnob = [&] (FxKnob& k, const juce::String& id)
    {
        if (state.getParameter (id) == nullptr)
            return;
        sliderAttachments.push_back (std::make_unique<VxSliderAttachment> (state, id, k));
        k.setParameterId (id);
    };

    bindButton (mode, "sah_mode");
    bindMenu (triggerMenu, "sah_trig", true);
    bindMenu (syncMenu, "sah_sync", true);
    bindMenu (sourceMenu, "sah_source", false);
    bindButton (power, "sah_onoff");
    bindButton (bipolar, "sah_bipolar");
    bindButton (oneShot, "sah_oneshot");
    bindButton (retrig, "sah_retrig");
    bindKnob (rate, "sah_rate");
    bindKnob (offset, "sah_offset");
    bindKnob (smooth, "sah_smth");
    bindKnob (delay, "sah_delay");
    bindKnob (fade, "sah_fade");
    bindKnob (level, "sah_lev");

    // Set after the knobs are bound, so these replace a text function that was put in place during
    // binding. The sync mode is read each time a text is made, not stored; with nothing selected
    // the id is 0, and the jmax turns the resulting -1 into 0, the same as "Free".
    rate.textFromValueFunction = [this] (double x)
    {
        return ModulatorValueTexts::rate (x, juce::jmax (0, syncMenu.getSelectedId() - 1));
    };
    offset.textFromValueFunction = [] (double x) { return ModulatorValueTexts::offset (x); };
    smooth.textFromValueFunction = [] (double x) { return ModulatorValueTexts::percent (x); };
    delay.textFromValueFunction = [] (double x) { return ModulatorValueTexts::time (x); };
    fade.textFromValueFunction = [] (double x) { return ModulatorValueTexts::time (x); };
    level.textFromValueFunction = [] (double x) { return ModulatorValueTexts::level (x); };

    // Brings the enabled states in line with the toggles as they stand after binding, without
    // waiting for a click.
    applyRetriggerRule();
    applyPowerRule();
}

// Reads both toggles afresh and keeps no state of its own, so repeated calls give the same result.
// The power rule relies on this when it calls it last.
void Torvin_SahPanel::applyRetriggerRule()
{
    // A host change of Retrig while the unit is off leaves them off.
    const bool on = retrig.getToggleState() && power.getToggleState();
    for (auto* c : std::initializer_list<juce::Component*> { &delay, &fade, &oneShot })
        c->setEnabled (on);
}

// The loop also enables Delay, Fade In and One Shot, even with Retrig off, so the retrigger rule
// must come after it to switch them off again. When power is off the loop has already disabled
// them and no second step is needed. Power itself is not in the list, since a disabled button
// could not turn the unit back on. Mode is hidden rather than disabled.
void Torvin_SahPanel::applyPowerRule()
{
    const bool on = power.getToggleState();
    for (auto* c : std::initializer_list<juce::Component*> { &display, &level, &triggerMenu, &bipolar, &oneShot, &retrig,
                                                             &syncMenu, &rate, &offset, &smooth, &delay, &fade })
        c->setEnabled (on);
    mode.setVisible (on);
    if (on)
        applyRetriggerRule();
}

void Torvin_SahPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    // On a very small panel the margins can exceed the space they are taken from, so negative
    // sizes become 0 here while the position is kept.
    auto nonNegative = [] (int x, int y, int w, int h) { return juce::Rectangle<int> (x, y, juce::jmax (0, w), juce::jmax (0, h)); };

    // Splits the panel into a bottom strip of height T, an upper part of height B and a right
    // column of width CR, whose first D pixels hold the level. At 400 x 200: a = 7, W1 = 393, XL =
    // 9, T = 87, B = 109, CR = 137, XR = 263 and D = 27.
    const int a = juce::jmin (W, t ((float) W * 0.018f));
    const int W1 = W - a, XL = a + 2;
    const int T = juce::jmin (H, t ((float) H * 0.439f));
    const int B = juce::jmax (0, H - T - 4);
    const int CR = juce::jmin (W1, t ((float) W1 * 0.35f));
    const int XR = W - CR;
    const int D = juce::jmin (CR, t ((float) CR * 0.2f));

    const int U0 = juce::jmin (B, t ((float) B * 0.05f));
    const int g = juce::jmin (B - U0, 2);
    // At 400 x 200 this gives x 9, y 9, 252 x 102, ending 2 pixels before the right column. The
    // level takes its top and height from the display, so the display has to be placed first.
    display.setBounds (nonNegative (XL, U0 + 2 + g, W1 - CR - 4, B - U0 - g));

    const int V = juce::jmin (D, t ((float) D * 0.15f));
    level.setBounds (nonNegative (XR + V, display.getY(), D - V, display.getHeight()));

    // The rest of the right column has a header of height P with the power button and then the
    // title. At 400 x 200, C4b = 104 and P = 19, so power is a 17 pixel square at x 302 and the
    // title starts at x 333.
    const int C4 = juce::jmax (0, CR - D - 4);
    const int C4b = C4 - juce::jmin (C4, juce::jmax (2, t ((float) C4 * 0.015f)));
    const int P = juce::jmin (B, t ((float) B * 0.18f));
    const int Q = juce::jmin (C4b, t ((float) C4b * 0.1f));
    const int XP = XR + D + 2 + Q;
    const int R = juce::jmin (C4b - Q, t ((float) (C4b - Q) * 0.15f));
    const int k = t ((float) P * 0.07f);
    power.setBounds (nonNegative (XP, 2 + k, P - 2 * k, P - 2 * k));
    const int Wt = C4b - Q - R;
    const int S = juce::jmin (Wt, t ((float) Wt * 0.11f));
    const int Wt2 = Wt - S;
    const int m = t ((float) P * 0.1f);
    const int n = t ((float) Wt2 * 0.13f);
    title.setBounds (nonNegative (XP + R + S + n, 2 + m, Wt2 - 2 * n, P - 2 * m));

    const int o = t ((float) C4b * 0.06f);
    const int B2 = B - P;
    const int U = juce::jmin (B2, t ((float) B2 * 0.05f));
    const int B3 = juce::jmax (0, B2 - U);
    const int r = t ((float) B3 * 0.21f);
    const int s = t ((float) B3 * 0.05f);
    // Centres four rows and three gaps in what is left below the header. At 400 x 200, B3 = 86, r
    // = 18 and s = 4, so 2 pixels remain, y0 is 26 and the rows start at 26, 48, 70 and 92.
    const int y0 = P + 2 + U + (B3 - 4 * r - 3 * s) / 2;
    juce::Component* rows[] = { &triggerMenu, &bipolar, &retrig, &oneShot };
    for (int j = 0; j < 4; ++j)
        rows[j]->setBounds (nonNegative (XR + D + 2 + o, y0 + j * (r + s), C4b - 2 * o, r));

    const int T4 = juce::jmax (0, T - 4);
    const int G = juce::jmin (T4, t ((float) T4 * 0.06f));
    const int y = H - T + 2 + G;
    const int h = T4 - G;
    const int W4 = juce::jmax (0, W1 - 4);
    const int Y = juce::jmin (W4, t ((float) W4 * 0.13f));
    const int Y1 = Y - juce::jmin (Y, 1);

    // The five knobs share the strip to the right of the sync and mode column. At 400 x 200, K =
    // 339, kw = 62 and kg = 4; the 13 pixels left over are halved to 6, so the knobs start at x 65
    // and repeat every 66 pixels.
    const int K = W4 - Y;
    const int kw = t ((float) K * 0.185f);
    const int kg = juce::jmax (2, t ((float) (K - 5 * kw) * 0.15f));
    const int x0 = XL + Y + (K - 5 * kw - 4 * kg) / 2;
    for (int j = 0; j < 5; ++j)
        knobs[(size_t) j]->setBounds (nonNegative (x0 + j * (kw + kg), y, kw, h));

    // Heights are reckoned as four centred rows, of which the sync menu takes the top one.
    const int sh = t ((float) h * 0.23f);
    const int sg = juce::jmax (1, t ((float) h * 0.03f));
    const int y1 = y + (h - 4 * sh - 3 * sg) / 2;
    syncMenu.setBounds (nonNegative (XL, y1, Y1, sh));

    // Mode starts 0.65 of a row below the sync menu and fills the space down to 95 percent of the
    // panel height: from 148 to 190 at a height of 200. If the start falls past that limit, the
    // height becomes 0.
    const int lim = t ((float) H * 0.95f);
    const int ym = y1 + sh + t ((float) sh * 0.65f);
    mode.setBounds (nonNegative (XL + 2, juce::jmin (lim, ym), Y1 - 4, lim - ym));
}
