/*
 * Runs the central panel, where an XY pad and a path editor occupy the same square and the mode
 * selector decides which one shows. The two knobs hold the XY position, and the pad's point is set
 * from them except during a drag. attachParameters binds the controls first and then brings
 * visibility, path mode and point into line with them. The four solo buttons exclude one another,
 * and timer 0 blinks the corner label of the active one.
 */
#include "gui/vecosc/VecOsc_CenterPanel.h"
#include "gui/laf/GuiColourPalette.h"
#include "gui/toolkit/VxButtonAttachment.h"

namespace
{
// Scales red, green and blue and keeps alpha. The factor must stay within 0..1 so that the product
// fits a byte; 200 at 2/3 becomes 133.
juce::Colour darkened (juce::Colour c, float f)
{
    auto ch = [f] (juce::uint8 v) { return (juce::uint8) ((float) v * f); };
    return juce::Colour (ch (c.getRed()), ch (c.getGreen()), ch (c.getBlue()), c.getAlpha());
}
} // namespace

VecOsc_CenterPanel::VecOsc_CenterPanel (SynthGlobalData* synth, OscData* osc)
    : xyPad (osc), pathEditor (synth, osc)
{
    // Each toBack call puts its shape below everything added so far, so the fill ends up under the
    // outline. Neither takes clicks.
    addAndMakeVisible (backgroundOutline);
    backgroundOutline.toBack();
    addAndMakeVisible (backgroundFill);
    backgroundFill.toBack();
    backgroundFill.setInterceptsMouseClicks (false, false);
    backgroundOutline.setInterceptsMouseClicks (false, false);

    for (auto* c : std::initializer_list<juce::Component*> { &modeSelector, &xKnob, &yKnob, &xyPad, &pathEditor,
                                                           &rotaryMotion, &pathModeSelector, &pathTiming })
        addAndMakeVisible (*c);

    for (int i = 0; i < 4; ++i)
    {
        auto& l = cornerLabels[i];
        addAndMakeVisible (l);
        l.setLookAndFeel (&labelLook.get());
        l.setText (juce::String (i + 1), juce::dontSendNotification);
        l.setJustificationType (juce::Justification::centred);
        l.setEditable (false);
        l.getProperties().set ("fontsize", 1.05);
        l.getProperties().set ("fontface", "Medium");
        l.setColour (juce::Label::backgroundColourId, themeColour (3));
        l.setColour (juce::Label::textColourId, GuiColourPalette::towardsWhite (themeColour (24), 0.9090909f).withAlpha ((juce::uint8) 0xe6));
    }
    for (int i = 0; i < 4; ++i)
    {
        auto& b = soloButtons[i];
        addAndMakeVisible (b);
        b.setClickingTogglesState (true);
        b.setLookAndFeel (&soloLook.get());
        b.setTooltip ("Oscillator solo on/off");
        b.onClick = [this, i] { soloClicked (i); };
    }

    applyColourTheme();
}

// The timer and attachments go first, then the handlers, so nothing calls into the panel while it
// is torn down. Clearing the looks keeps the components from referring to one that is about to go.
VecOsc_CenterPanel::~VecOsc_CenterPanel()
{
    stopTimer (0);
    for (auto& a : soloAttachments)
        a.reset();
    for (auto& b : soloButtons)
    {
        b.onClick = nullptr;
        b.setLookAndFeel (nullptr);
    }
    for (auto& l : cornerLabels)
        l.setLookAndFeel (nullptr);
}

void VecOsc_CenterPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    rotaryMotion.attachParameters (state);
    pathTiming.attachParameters (state);
    modeSelector.attachToParameter (state, "vec_osc_ctrlmode");
    xKnob.attachToParameter (state, "X", "vec_xy_xpos");
    yKnob.attachToParameter (state, "Y", "vec_xy_ypos");
    pathModeSelector.attachToParameter (state, "vec_path_mode");
    for (int i = 0; i < 4; ++i)
    {
        const auto id = "vec_osc" + juce::String (i + 1) + "_solo";
        // The old attachment is dropped before a new one is made, so a second call never leaves
        // two on one button. The ids run from vec_osc1_solo to vec_osc4_solo, and a missing
        // parameter leaves its button unattached.
        soloAttachments[i].reset();
        if (state.getParameter (id) != nullptr)
            soloAttachments[i] = std::make_unique<VxButtonAttachment> (state, id, soloButtons[i]);
    }
    // These run last because they read the selectors and knobs, which must already be bound to
    // their parameters.
    controlModeChanged();
    pathModeChanged();
    updateXyPointFromKnobs();
}

void VecOsc_CenterPanel::resetToDefaults()
{
    pathEditor.setPointsToDefaults();
    pathTiming.resetToDefaults();
    rotaryMotion.resetToDefaults();
    modeSelector.select (0);
    pathModeSelector.select (0);
    // A synchronous notification also triggers the click handler, so each button that was on runs
    // soloClicked and its label is restored.
    for (auto& b : soloButtons)
        b.setToggleState (false, juce::sendNotificationSync);
    for (auto* k : { &xKnob, &yKnob })
    {
        k->knob.setValue (0.5, juce::sendNotificationSync);
        for (auto& s : k->slots.slots)
            s.clearSlot();
    }
}

void VecOsc_CenterPanel::updatePathPoints()
{
    pathEditor.updatePointsFromData();
}

void VecOsc_CenterPanel::controlModeChanged()
{
    // Any index other than 0 shows the path controls. The pad and the editor have the same bounds,
    // so one must be hidden whenever the other shows; the rotary panel is left as it is in both
    // modes.
    const bool xy = modeSelector.getIndex() == 0;
    xyPad.setVisible (xy);
    xKnob.setVisible (xy);
    yKnob.setVisible (xy);
    pathEditor.setVisible (! xy);
    pathTiming.setVisible (! xy);
    pathModeSelector.setVisible (! xy);
}

void VecOsc_CenterPanel::pathModeChanged()
{
    const int m = pathModeSelector.getIndex();
    pathEditor.setPathMode (m);
    pathTiming.setPathMode (m);
}

void VecOsc_CenterPanel::updateXyPointFromKnobs()
{
    // During a drag the pad is the source of the position, so the knobs must not write over it.
    if (xyPad.isDragging())
        return;
    xyPad.setPointPosition ((float) xKnob.knob.getValue(), (float) yKnob.knob.getValue());
}

void VecOsc_CenterPanel::setKnobsFromPoint (float x, float y)
{
    // Listeners run inside each call, so those told of the new x still find the old y.
    xKnob.knob.setValue (x, juce::sendNotificationSync);
    yKnob.knob.setValue (y, juce::sendNotificationSync);
}

void VecOsc_CenterPanel::soloClicked (int i)
{
    if (! juce::isPositiveAndBelow (i, 4))
        return;
    // Done for switching on and off alike, so a label caught in the transparent half of a blink
    // becomes opaque again.
    cornerLabels[i].setColour (juce::Label::backgroundColourId, themeColour (24).withAlpha ((juce::uint8) 255));
    if (! soloButtons[i].getToggleState())
        return;
    soloIndex = i;
    // Switching another button off calls this method again for that button. The nested call
    // restores its label and returns at the toggle check, so the recursion ends there and
    // soloIndex keeps the new value.
    for (int j = 0; j < 4; ++j)
        if (j != i && soloButtons[j].getToggleState())
            soloButtons[j].setToggleState (false, juce::sendNotificationSync);
    // Each tick flips the label, so a full blink takes 600 ms.
    startTimer (0, 300);
}

void VecOsc_CenterPanel::timerCallback (int)
{
    // The active button is looked up afresh on each tick, so the blinking stops by itself once no
    // solo is on. If several are on, the lowest index wins.
    soloIndex = -1;
    for (int j = 0; j < 4; ++j)
        if (soloButtons[j].getToggleState())
        {
            soloIndex = j;
            break;
        }
    if (soloIndex < 0)
    {
        stopTimer (0);
        // Makes the next blink begin with the transparent half, since the click has already made
        // the label opaque.
        blinkPhase = false;
        return;
    }
    cornerLabels[soloIndex].setColour (juce::Label::backgroundColourId,
                                       themeColour (24).withAlpha ((juce::uint8) (blinkPhase ? 255 : 0)));
    blinkPhase = ! blinkPhase;
}

void VecOsc_CenterPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    const int Ww = juce::jmax (W - 2, 0), Hh = juce::jmax (H - 2, 0);
    backgroundShape.clear();
    backgroundShape.addRoundedRectangle (1.0f, 1.0f, (float) Ww, (float) Hh, 2.0f);

    // The square is limited by whichever side is tighter. A 522 x 402 panel gives Ww = 520 and Hh
    // = 400, so s is the smaller of 405.6 and 260; the square then starts at 131, 71, and the pad
    // inside it at 132, 72 with ps = 258.
    const float s = juce::jmin (0.78f * (float) Ww, 0.65f * (float) Hh);
    const float x0 = (float) (Ww / 2) + 1.0f - s / 2.0f, y0 = (float) (Hh / 2) + 1.0f - s / 2.0f;
    const int X0 = juce::roundToInt (x0), Y0 = juce::roundToInt (y0), S = juce::roundToInt (s);
    const int ps = juce::jmax (S - 2, 0);
    const int px = X0 + 1, py = Y0 + 1;
    xyPad.setBounds (px, py, ps, ps);
    pathEditor.setBounds (px, py, ps, ps);

    // The side panels mirror each other. With ps = 258 and px = 132, left is 15 and right is 120,
    // so both are 105 wide: one spans 15 to 120, the other 402 to 507. If there is no room, the
    // width becomes 0.
    const int left = (int) (0.06f * (float) ps);
    const int right = px - (int) (0.05f * (float) ps);
    const int rotW = juce::jmax (right - left, 0);
    const int rotTop = py + (int) (0.05f * (float) ps);
    const int rotH = juce::jmax (ps - 2 * (int) (0.05f * (float) ps), 0);
    rotaryMotion.setBounds (right < left ? right : left, rotTop, rotW, rotH);
    pathTiming.setBounds (px + ps + (int) (0.05f * (float) ps), py + (int) (0.04f * (float) ps), rotW,
                          juce::jmax (ps - 2 * (int) (0.04f * (float) ps), 0));

    // Corner labels and solo buttons are squares of the same size, with the label on the outside.
    // For Hh = 400, L is 29, the margin m is capped at 8 and the gap g is 13, so the first label
    // starts at 8 and its button at 50.
    const int L = (int) (0.073f * (float) Hh);
    const int m = juce::jlimit (2, 8, (int) (0.35f * (float) L));
    const int g = (int) (0.45f * (float) L);
    cornerLabels[0].setBounds (m, m, L, L);
    soloButtons[0].setBounds (m + L + g, m, L, L);
    cornerLabels[1].setBounds (W - m - L, m, L, L);
    soloButtons[1].setBounds (W - m - 2 * L - g, m, L, L);
    cornerLabels[2].setBounds (m, H - m - L, L, L);
    soloButtons[2].setBounds (m + L + g, H - m - L, L, L);
    cornerLabels[3].setBounds (W - m - L, H - m - L, L, L);
    soloButtons[3].setBounds (W - m - 2 * L - g, H - m - L, L, L);

    // Centred over the pad in the strip above it, with a quarter of that strip left free at top
    // and bottom.
    const int mw = juce::jmax (W - 2 * (int) (0.26f * (float) W), 0);
    modeSelector.setBounds (px + ps / 2 - mw / 2, (int) (0.25f * (float) Y0), mw, juce::jmax (Y0 - 2 * (int) (0.25f * (float) Y0), 0));

    // The strip below the pad is shared by the knob pair and the path mode selector, which may
    // overlap because controlModeChanged shows one or the other.
    const int yb = juce::jmin (H, Y0 + S);
    const int hb = juce::jmax (H - Y0 - S, 0);
    const int kx = (int) (0.21f * (float) W);
    const int wk = juce::jmax (W - 2 * kx, 0);
    const int ky = yb + (int) (0.19f * (float) hb);
    const int hk = juce::jmax (hb - 2 * (int) (0.19f * (float) hb), 0);
    const int kw = juce::jmin ((int) (0.48f * (float) wk), wk);
    xKnob.setBounds (kx, ky, kw, hk);
    // The second knob is aligned to the right end and can't run into the first. With W = 522, wk
    // is 304 and kw 145, so the knobs span 109 to 254 and 268 to 413.
    const int yw = juce::jmin (kw, wk - kw);
    yKnob.setBounds (kx + wk - yw, ky, yw, hk);
    pathModeSelector.setBounds (kx + (int) (0.19f * (float) wk), ky, juce::jmax (wk - 2 * (int) (0.19f * (float) wk), 0), hk);

    // The pad has new bounds here, so its point is set again from the knobs.
    updateXyPointFromKnobs();

    backgroundFill.setPath (backgroundShape);
    backgroundFill.setFill (juce::Colour (0xff262626));
    juce::Path outline;
    // The stroke is converted to a path of its own, so the outline can be coloured as a plain
    // fill.
    juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outline, backgroundShape);
    backgroundOutline.setPath (outline);
    backgroundOutline.setFill (juce::Colour (0xff121212));
}

void VecOsc_CenterPanel::applyColourTheme()
{
    for (VxGuiBase* child : std::initializer_list<VxGuiBase*> { &xyPad, &pathEditor, &pathTiming, &rotaryMotion, &modeSelector,
                                                               &pathModeSelector, &xKnob, &yKnob })
    {
        child->themeIndex = themeIndex;
        child->applyColourTheme();
    }
    for (auto& l : cornerLabels)
    {
        l.getProperties().set ("bgcolor", "ff262626");
        // Makes the labels opaque again; a running blink carries on at the next tick.
        l.setColour (juce::Label::backgroundColourId, themeColour (24));
        l.setColour (juce::Label::textColourId, juce::Colour (0xff262626));
    }
    for (auto& b : soloButtons)
    {
        b.setColour (juce::TextButton::buttonOnColourId, GuiColourPalette::towardsWhite (themeColour (24), 0.7692308f));
        b.setColour (juce::TextButton::buttonColourId, themeColour (3));
        b.setColour (juce::TextButton::textColourOffId, darkened (themeColour (24), 2.0f / 3.0f));
        b.setColour (juce::TextButton::textColourOnId, themeColour (3));
    }
    // The constructor gets here before the panel has a size, so resized must cope with a width and
    // height of 0.
    resized();
    repaint();
}
