/*
 * Builds, binds, lays out and colours a panel with an oscillator strip on either side, a column of
 * interaction controls between them and a sub strip below that column. The selected index of
 * modeBox drives the column: a change runs updateModeControls, which sets captions, ranges and
 * visibility and then calls resized, where the same index picks the geometry. The sync button
 * takes the same path because its state also decides what control1 shows. Colours are written once
 * in the constructor and again by applyColourTheme, and the separator lines are rebuilt from both
 * layout and theme changes.
 */
#include "gui/osc/Torvin_ModOscPanel.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/osc/OscUnitControls.h"

#include <cmath>
#include <cstdio>
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxComboBoxAttachment.h"

namespace
{
// The cast truncates toward zero, so 2.96 becomes 2; fractions of a length are thus cut, not
// rounded, and the lost pixels stay in the remainder.
int tr (float v) { return (int) v; }
// Keeps widths and heights from going negative when the panel is smaller than its margins.
int nn (int v) { return juce::jmax (0, v); }
using C = OscUnitControls;

// Turns a knob position from 0 to 1 into the frequency of a whole note, 16 to 135, with note 69 at
// 440 Hz, cut to a tenth of a hertz. For x = 0.5 the sum is 75.5, n becomes 75, 440 * 2^(6/12) is
// 622.25, and the result is 622.2.
float pitchAt (float x)
{
    const int n = (int) (119.0f * x + 16.0f);
    return (float) (std::floor (440.0 * std::pow (2.0, (n - 69) / 12.0) * 10.0) * 0.1);
}
} // namespace

Torvin_ModOscPanel::Torvin_ModOscPanel (OscData* data)
    : units { ModOscUnitPanel (data, 0), ModOscUnitPanel (data, 1) }
{
    setOpaque (true);
    addAndMakeVisible (units[0]);
    addAndMakeVisible (units[1]);
    addAndMakeVisible (sub);

    for (auto* l : { &modeLabel, &syncLabel })
    {
        C::addPlainLabel (*this, *l, l == &modeLabel ? "Mode" : "Sync Mode", labelLook.get(), 0.9);
        l->setColour (juce::Label::backgroundColourId, themeColour (2));
        l->setColour (juce::Label::textColourId, themeColour (2).darker (3.0f));
    }

    addAndMakeVisible (modeBox);
    modeBox.setLookAndFeel (&menuLook.get());
    VxStyleProperties::writeColour (modeBox, "bgcolor", themeColour (3));
    VxStyleProperties::writeNumber (modeBox, "fontsize", 0.59);
    VxStyleProperties::writeText (modeBox, "fontface", "Medium");
    VxStyleProperties::writeNumber (modeBox, "arrowsize", 0.16);
    // Ids start at 1 because a JUCE combo box reserves id 0 for no selection. The item index is
    // therefore the id minus 1, and that index is what mode() returns and the switch in
    // updateModeControls tests: "FM (1>2)" has id 4 and is mode 3.
    int itemId = 1;
    for (auto* text : { "----", "Sync", "Ring", "FM (1>2)", "FB FM (1>2)" })
        modeBox.addItem (text, itemId++);
    modeBox.onChange = [this] { updateModeControls(); };

    setUpChoiceButton (syncMode, "Waveform");
    syncMode.onClick = [this] { updateModeControls(); };

    for (auto* k : { &control1, &control2 })
    {
        C::addUnitKnob (*this, *k, k == &control1 ? "Ctrl" : "Ctrl2", k == &control1 ? "Control Knob1" : "Control Knob2", 0.91, 16);
        VxStyleProperties::writeNumber (*k, "fontsize", 0.95);
    }

    setUpChoiceButton (fmOption, "FM Opt");
    // These choices and the font size have to be written after setUpChoiceButton, which fills in
    // the texts and size meant for the sync button.
    fmOption.getProperties().set ("choice1", "OSC1(Sine)>OSC2");
    fmOption.getProperties().set ("choice2", "OSC1>OSC2");
    VxStyleProperties::writeNumber (fmOption, "fontsize", 0.58);

    addAndMakeVisible (punch);
    punch.setButtonText ("P");
    punch.setLookAndFeel (&punchLook.get());
    punch.setClickingTogglesState (true);
    VxStyleProperties::writeColour (punch, "bgcolor", themeColour (3));
    VxStyleProperties::writeColour (punch, "circleoutlinecolor", themeColour (3));
    VxStyleProperties::writeNumber (punch, "fontsize", 0.85);
    punch.setTooltip ("Linear interpolation, if this buttin is active, you may have clicky attack when modulating the FM depth parameter");
    punch.setColour (juce::TextButton::buttonOnColourId, themeColour (24));
    punch.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff383838));
    punch.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff909090));
    punch.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff202020));

    addAndMakeVisible (separatorDrawable);
    separatorDrawable.toBack();
    // The 128 points lie 119/127, about 0.94, of a note apart, so no note is skipped. Between two
    // points that fall on different notes the lookup interpolates linearly and gives a value in
    // between.
    pitchTable.initialise ([] (float x) { return pitchAt (x); }, 0.0f, 1.0f, 128);
}

// The attachments go first, while the controls they refer to still exist. The callbacks capture
// this and are cleared next, and then the look-and-feel pointers, which the controls hold without
// owning the objects behind them.
Torvin_ModOscPanel::~Torvin_ModOscPanel()
{
    modeAttachment.reset();
    buttonAttachments.clear();
    modeBox.onChange = nullptr;
    syncMode.onClick = nullptr;
    for (auto* l : { &modeLabel, &syncLabel })
        l->setLookAndFeel (nullptr);
    modeBox.setLookAndFeel (nullptr);
    syncMode.setLookAndFeel (nullptr);
    fmOption.setLookAndFeel (nullptr);
    punch.setLookAndFeel (nullptr);
}

void Torvin_ModOscPanel::setUpChoiceButton (MappableButton& b, const juce::String& text)
{
    addAndMakeVisible (b);
    b.setButtonText (text);
    b.setLookAndFeel (&choiceLook.get());
    b.setClickingTogglesState (true);
    b.setTooltip ({});
    b.getProperties().set ("choice1", "OSC1>OSC2");
    b.getProperties().set ("choice2", "OSC2 Self");
    VxStyleProperties::writeNumber (b, "fontsize", 0.63);
    themeChoiceButton (b);
    // Replaces the off-text colour that themeChoiceButton has just set, so it must follow that
    // call. The darker shade lasts until applyColourTheme runs themeChoiceButton again.
    b.setColour (juce::TextButton::textColourOffId, themeColour (14).darker (0.2f));
}

void Torvin_ModOscPanel::themeChoiceButton (MappableButton& b)
{
    VxStyleProperties::writeColour (b, "bgcolor", themeColour (2));
    VxStyleProperties::writeColour (b, "outlinecolor", themeColour (2).darker (2.0f));
    b.setColour (juce::TextButton::buttonColourId, themeColour (2).darker (0.2f));
    b.setColour (juce::TextButton::buttonOnColourId, themeColour (24));
    b.setColour (juce::TextButton::textColourOffId, themeColour (14));
    b.setColour (juce::TextButton::textColourOnId, themeColour (3));
}

// Binds the strips, knobs, mode box and buttons to their parameters. The box and buttons get an
// attachment if the state knows the parameter; otherwise they stay usable but unbound.
void Torvin_ModOscPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    using BA = VxButtonAttachment;
    units[0].attachParameters (state);
    units[1].attachParameters (state);
    sub.attachParameters (state);

    control1.attachToParameters (state, "synth_modosc_ctrl");
    // The text depends on the mode and the sync button as well as on the value, so the function
    // captures this, unlike the plain percentage of control2.
    control1.mainKnob.textFromValueFunction = [this] (double v) { return getControlValueText (v); };
    control2.attachToParameters (state, "synth_modosc_ctrl2");
    control2.mainKnob.textFromValueFunction = [] (double v) { return C::wholePercentText (v); };

    // Drops an earlier attachment before a new one is made; a plain assignment would construct the
    // second while the first was still bound to the same box.
    modeAttachment.reset();
    if (state.getParameter ("synth_modosc_mode") != nullptr)
        modeAttachment = std::make_unique<VxComboBoxAttachment> (state, "synth_modosc_mode", modeBox);
    modeBox.setParameterId ("synth_modosc_mode");

    for (auto [button, id] : { std::pair { &syncMode, "synth_modosc_syncmode" }, std::pair { &fmOption, "synth_modosc_fmopt" } })
    {
        if (state.getParameter (id) != nullptr)
            buttonAttachments.push_back (std::make_unique<BA> (state, id, *button));
        button->setParameterId (id);
    }
    if (state.getParameter ("synth_modosc_fmpunch") != nullptr)
        buttonAttachments.push_back (std::make_unique<BA> (state, "synth_modosc_fmpunch", punch));

    // Brings captions, visibility and layout in line with the mode now in the box, whether or not
    // attaching it raised a change callback.
    updateModeControls();
}

juce::String Torvin_ModOscPanel::getControlValueText (double v) const
{
    if (modeBox.getSelectedItemIndex() == 2 && syncMode.getToggleState())
    {
        char text[32];
        // %g keeps six significant digits, which hides the float's rounding error: 622.2f widens
        // to about 622.200012 and still prints as 622.2.
        std::snprintf (text, sizeof (text), "%g", (double) pitchTable ((float) v));
        return juce::String (text) + " Hz";
    }
    return C::wholePercentText (v);
}

// Adapts the shared controls to the selected mode. It has to run after a change of either the mode
// or the sync button, since captions and visibility depend on both. With nothing selected the
// index is -1 and the default branch applies, as for "----".
void Torvin_ModOscPanel::updateModeControls()
{
    const int m = mode();
    // Common starting state, so that nothing from the previous mode lingers; the cases below
    // change what differs. The visibility of control2 is not set here, so a new case has to set it
    // itself, as the present ones do.
    control1.setVisible (true);
    syncMode.setVisible (true);
    syncLabel.setVisible (true);
    syncLabel.setText ("Sync Mode", juce::dontSendNotification);
    control1.setCaptionFontSize (1.1);
    control1.setCaption ("Ctrl");
    control2.setCaptionFontSize (0.95);
    fmOption.setVisible (false);
    punch.setVisible (false);

    switch (m)
    {
        case 1:
            syncMode.setEnabled (true);
            syncMode.getProperties().set ("choice1", "OSC1>OSC2");
            control1.setCaption ("Sync Pitch");
            control1.setCentreRange (0.0, 0.01);
            // The pitch knob appears while the sync button is on, which is one reason why the
            // button's onClick runs this method.
            control1.setVisible (syncMode.getToggleState());
            control2.setVisible (false);
            break;
        case 2:
            syncMode.setEnabled (true);
            syncMode.getProperties().set ("choice1", "OSC1>OSC2");
            control1.setCaption (syncMode.getToggleState() ? "Ring Pitch" : "RingMod Dep");
            control1.setCentreRange (0.0, 0.0);
            control2.setVisible (false);
            break;
        case 3:
            syncMode.setEnabled (false);
            syncMode.getProperties().set ("choice1", "OSC1>OSC2");
            syncMode.setVisible (false);
            control1.setCaption ("FM Dep");
            control1.setCaptionFontSize (1.1);
            control1.setCentreRange (0.0, 0.0);
            control2.setVisible (false);
            syncLabel.setText ("OSC1 > OSC2", juce::dontSendNotification);
            syncLabel.setVisible (false);
            fmOption.setVisible (true);
            punch.setVisible (true);
            break;
        case 4:
            syncMode.setVisible (false);
            control1.setCaption ("FM Dep");
            control1.setCentreRange (0.0, 0.0);
            control1.setCaptionFontSize (1.1);
            control2.setVisible (true);
            control2.setCaption ("FDBK");
            control2.setCentreRange (0.0, 0.0);
            control2.setCaptionFontSize (1.1);
            syncLabel.setVisible (false);
            punch.setVisible (true);
            break;
        default:
            syncMode.setEnabled (false);
            control1.setVisible (false);
            control2.setVisible (false);
            break;
    }
    // The knob's value may be unchanged while its unit is not: switching the sync button in Ring
    // mode turns a percentage into hertz. The text therefore has to be refreshed explicitly.
    control1.mainKnob.updateText();
    control1.repaint();
    // The panel's size has not changed, so JUCE would not lay it out again by itself, yet the
    // bounds depend on the mode.
    resized();
}

// The panel is declared opaque, so it must fill its whole area; JUCE does not paint what lies
// behind it.
void Torvin_ModOscPanel::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (2));
}

// Splits the width into strip, centre column and strip, and the column's height into mode controls
// above and the sub strip below. The sizes are truncated fractions, clamped so that a tiny panel
// gives empty bounds, not negative ones. The numbers in the comments below follow a panel of 410
// by 310.
void Torvin_ModOscPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    // The margins have a lower limit: the side margin is at least 2 pixels and the top one at
    // least 1, however small the panel is.
    int mx = tr (0.02f * (float) W);
    if (mx < 3)
        mx = 2;
    int my = tr (0.008f * (float) H);
    if (my < 2)
        my = 1;
    const int IW = nn (W - 2 * mx), IH = nn (H - 2 * my);
    // With W = 410, mx is 8 and IW is 394. Both strips get 137, which leaves Wc = 120 for the
    // centre; after a tenth is taken off at either side, cx is 157 and cw is 96.
    const int U1 = tr (0.35f * (float) IW);
    const int U2 = juce::jmin (IW - U1, U1);
    const int Wc = nn (IW - U1 - U2);
    const int cx = mx + U1 + tr (0.1f * (float) Wc);
    const int cw = nn (Wc - 2 * tr (0.1f * (float) Wc));
    // The sub strip takes 34 percent of the inner height and the controls above it the rest: H =
    // 310 gives IH = 306, S = 104 and UP = 202.
    const int S = tr (0.34f * (float) IH);
    const int UP = IH - S;
    const int x0 = cx + 2, w = nn (cw - 4);
    int T = UP < 5 ? 0 : UP - 4;
    int y = my + 2;

    units[0].setBounds (mx + 1, my + 1, nn (U1 - 2), nn (IH - 2));
    units[1].setBounds (mx + U1 + Wc + 1, my + 1, nn (U2 - 2), nn (IH - 2));
    const int ys = juce::jmin (H - 2, my + UP + tr (0.035f * (float) S));
    sub.setBounds (x0, ys, w, nn (H - 2 - ys));

    // Cuts a row off the top of the free space and returns its top and height. T shrinks with
    // every call, so the fractions below refer to what is left and not to the full height, and
    // reordering the calls changes all later rows. Starting from y = 4 and T = 198, the spacer
    // takes 3 and the label then gets 14 of the remaining 195. The clamp to T keeps the rows from
    // running past the area.
    auto take = [&] (int h)
    {
        h = juce::jlimit (0, T, h);
        const int top = y;
        y += h;
        T -= h;
        return std::pair<int, int> { top, h };
    };
    take (tr (0.02f * (float) T));
    auto [ly, L] = take (tr (0.073f * (float) T));
    modeLabel.setBounds (x0, ly, w, L);
    auto [ay, A] = take (tr (0.125f * (float) T));
    const int ai = tr (0.05f * (float) w);
    modeBox.setBounds (x0 + ai, ay + tr (0.135f * (float) A), nn (w - 2 * ai), nn (A - tr (0.135f * (float) A)));
    take (tr (0.07f * (float) T));
    // Reuses the height of the mode label so that the two labels match, unless less than that is
    // left.
    auto [sy, sh] = take (L);
    syncLabel.setBounds (x0, sy, w, sh);
    auto [by, B] = take (tr (0.36f * (float) T));
    const int bi = tr (0.08f * (float) w);
    syncMode.setBounds (x0 + bi, by + 1, nn (w - 2 * bi), nn (B - 1));
    // What the rows leave over belongs to the knob area: top yk = 116 and height G = 86 in the
    // example.
    const int yk = y, G = T;

    const int m = mode();
    // The sync label and button are hidden in this mode, so the FM button moves up into their rows
    // and the knob follows it. In the example the button spans 50 to 94 and the knob starts at
    // 101, where the default branch would put it at 122.
    if (m == 3)
    {
        const int J = B - 1;
        const int O = J - 2 * tr (0.1f * (float) J);
        fmOption.setBounds (x0, modeBox.getBottom() + tr (0.2f * (float) O), w, nn (O + tr (0.13f * (float) O)));
        const int Lk = w - 2 * tr (0.1f * (float) w);
        // A fifth of the width goes to the punch button, placed to the right of the knob.
        const int Up = tr (0.2f * (float) Lk);
        control1.setBounds (x0 + tr (0.1f * (float) w), fmOption.getBottom() + tr (0.5f * (float) L), nn (Lk - Up), tr (1.14f * (float) G));
        punch.setBounds (control1.getRight() + 1, control1.getY(), nn (Up + 1), tr (0.8f * (float) (Up + 2)));
    }
    else if (m == 4)
    {
        // Two knobs share the space from the mode box down to the end of the knob area. The first
        // hangs from the top and the second stands on the bottom, with its height capped at k1 so
        // both look alike, and spare pixels fall between them. In the example R is 157, off is 4
        // and k1 and k2 are 75: the knobs span 48 to 123 and 126 to 201.
        const int s = tr (0.239f * (float) w);
        const int Lk = nn (w - 2 * s);
        const int top = modeBox.getBottom() + 1;
        const int R = nn (yk + G - 1 - top);
        const int off = tr (0.03f * (float) R);
        const int k1 = tr (0.495f * (float) (R - off));
        control1.setBounds (x0 + s, top + off, Lk, k1);
        const int k2 = juce::jmin (R - off - k1, k1);
        control2.setBounds (x0 + s, top + R - k2, Lk, nn (k2));
        int pg = tr (0.09f * (float) Lk);
        if (pg < 3)
            pg = 2;
        const int r = x0 + w - pg;
        const int kr = control1.getRight();
        punch.setBounds (kr + 3, control1.getY(), nn (r - (kr + 2) - 1), nn (tr (0.8f * (float) (r - kr - 2))));
    }
    else
    {
        const int ki = tr (0.225f * (float) w);
        const int ko = tr (0.08f * (float) G);
        control1.setBounds (x0 + ki, yk + ko, nn (w - 2 * ki), tr (0.985f * (float) (G - ko)));
    }

    separatorDrawable.setBounds (getLocalBounds());
    // addRectangle appends, so without this the lines of earlier layouts would stay in the path.
    // The lines are filled rectangles one pixel thick: one above the sub strip and one along
    // either side of the column.
    separators.clear();
    separators.addRectangle ((float) cx, (float) (my + UP), (float) cw, 1.0f);
    separators.addRectangle ((float) cx, (float) my, 1.0f, (float) (UP + 1));
    separators.addRectangle ((float) (cx + cw), (float) my, 1.0f, (float) (UP + 1));
    rebuildSeparators();
}

// Combines the stored path with the current theme colour. resized calls it with a new path and
// applyColourTheme with a new colour, so a theme change needs no new layout.
void Torvin_ModOscPanel::rebuildSeparators()
{
    separatorDrawable.setFill (themeColour (6));
    separatorDrawable.setPath (separators);
}

void Torvin_ModOscPanel::applyColourTheme()
{
    panelColour = themeColour (2).getARGB();
    // The casts give the list a single element type, which the differing panel types would not
    // deduce. Each child receives the theme index before its own applyColourTheme runs.
    for (VxGuiBase* p : { (VxGuiBase*) &units[0], (VxGuiBase*) &units[1], (VxGuiBase*) &sub })
    {
        p->themeIndex = themeIndex;
        p->applyColourTheme();
    }
    for (auto* l : { &modeLabel, &syncLabel })
    {
        l->setColour (juce::Label::backgroundColourId, themeColour (2));
        l->setColour (juce::Label::textColourId, themeColour (10));
    }
    VxStyleProperties::writeColour (modeBox, "bgcolor", themeColour (2));
    modeBox.setColour (juce::ComboBox::backgroundColourId, themeColour (2));
    modeBox.setColour (juce::ComboBox::outlineColourId, themeColour (2).darker (0.9f));
    modeBox.setColour (juce::ComboBox::textColourId, themeColour (23));
    modeBox.setColour (juce::ComboBox::arrowColourId, themeColour (23));
    // Besides recolouring, this drops the darker off-text shade that setUpChoiceButton applied at
    // construction.
    themeChoiceButton (syncMode);
    themeChoiceButton (fmOption);
    C::themeUnitKnob (*this, control1, 16);
    C::themeUnitKnob (*this, control2, 16);
    VxStyleProperties::writeColour (punch, "bgcolor", themeColour (3));
    VxStyleProperties::writeColour (punch, "circleoutlinecolor", themeColour (3));
    punch.setColour (juce::TextButton::buttonOnColourId, themeColour (24));
    rebuildSeparators();
    repaint();
}

// Passes the setting on to the two strips and to both shared knobs, including a knob hidden in the
// current mode, so it is already right when the mode changes.
void Torvin_ModOscPanel::setValuePopupEnabled (bool on)
{
    units[0].setValuePopupEnabled (on);
    units[1].setValuePopupEnabled (on);
    control1.setValuePopupEnabled (on);
    control2.setValuePopupEnabled (on);
}
