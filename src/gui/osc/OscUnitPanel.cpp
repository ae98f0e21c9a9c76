/*
 * Runs one oscillator strip: it builds the controls, ties them to plug-in parameters, lays them
 * out and colours them. attachParameters has to follow construction; from then on control
 * callbacks refresh the two readouts and decide which controls can be used. updateEnabledState
 * applies the power switch and waveform, then hands detune and width to updateUnisonEnablement.
 * resized computes headerBox and unisonFrame, which rebuildBackground turns into drawables.
 * applyColourTheme also ends there, because those drawables hold theme colours.
 */
#include "gui/osc/OscUnitPanel.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/osc/OscUnitControls.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxComboBoxAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"

namespace
{
// Layout sizes are truncated towards zero, so a fraction of a length never takes more whole pixels
// than that fraction covers.
int tr (float v) { return (int) v; }
// Clamps lengths at zero, so a very small panel gives empty controls instead of negative sizes.
int nn (int v) { return juce::jmax (0, v); }
using C = OscUnitControls;
} // namespace

OscUnitPanel::OscUnitPanel (int oscillatorIndex) : index (oscillatorIndex)
{
    addAndMakeVisible (background);

    C::addUnitTitleLabel (*this, title, "OSC" + juce::String (index + 1), labelLook.get(), 0.97);
    C::addUnitPowerButton (*this, power, onOffLook.get());
    VxStyleProperties::writeNumber (power, "scale", 0.9);
    C::addUnitTitleLabel (*this, phaseCaption, "Phase", labelLook.get(), 0.63);
    C::addUnitPhaseKnob (*this, phase, "Set the phase position of the oscillator", numbLook.get(), 0.7);
    addAndMakeVisible (waveform);
    addAndMakeVisible (octave);
    C::addUnitTitleLabel (*this, tuneReadout, "0 st", labelLook.get(), 0.7);
    C::addUnitTitleLabel (*this, fineReadout, "0 cent", labelLook.get(), 0.7);

    C::addUnitKnob (*this, tune, "Tune", "Controls the pitch of the oscillator (-12 to +12 semitones)", 1.35, 15);
    tune.setCentreRange (0.0, 0.001);
    C::addUnitKnob (*this, fine, "Fine", "Controls the pitch of the oscillator (-50 to +50 cents)", 1.35, 15);
    fine.setCentreRange (0.0, 0.001);

    C::addUnitKnob (*this, pulseWidth, "PW", "Adjusts the duty cycle of the pulse wave", 1.5, 24);
    pulseWidth.labelMode = 1;
    pulseWidth.mainKnob.setSliderStyle (juce::Slider::LinearHorizontal);
    pulseWidth.mainKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    pulseWidth.mainKnob.setLookAndFeel (&pulseWidth.pwSliderLook.get());
    pulseWidth.addAndMakeVisible (pulseWidth.label);
    pulseWidth.label.setLookAndFeel (&labelLook.get());
    pulseWidth.label.setText ("PW", juce::dontSendNotification);
    pulseWidth.label.setJustificationType (juce::Justification::centred);
    VxStyleProperties::writeNumber (pulseWidth.label, "fontsize", 1.03);
    VxStyleProperties::writeText (pulseWidth.label, "fontface", "Medium");
    const auto pwLabelBackground = palette->getColour (2, 0);
    pulseWidth.label.setColour (juce::Label::backgroundColourId, pwLabelBackground);
    pulseWidth.label.setColour (juce::Label::textColourId, pwLabelBackground.darker (1.5f));
    pulseWidth.setCentreRange (0.0, 0.01);

    addAndMakeVisible (unisonCaption);
    C::addPlainLabel (*this, unisonCaption, "UNISON", labelLook.get(), 0.83);
    addAndMakeVisible (unison);
    unison.setLookAndFeel (&menuLook.get());
    // Item ids start at 1 because ComboBox uses id 0 for "nothing selected". The texts are 1, 3, 5
    // and 7, so index 0 is the single-voice choice that updateUnisonEnablement treats as off.
    for (int i = 0; i < 4; ++i)
        unison.addItem (juce::String (2 * i + 1), i + 1);
    VxStyleProperties::writeNumber (unison, "fontsize", 0.8);
    VxStyleProperties::writeText (unison, "fontface", "Medium");
    VxStyleProperties::writeNumber (unison, "arrowsize", 0.4);

    C::addUnitKnob (*this, detune, "Detune", "Detunes the unison oscillators", 1.2, 16);
    C::addUnitKnob (*this, width, "Width", "Controls the stereo width of the unison oscillators", 1.2, 16);

    // The background must lie behind the other children or its filled boxes would cover them.
    background.toBack();
    // Runs last because it overwrites several colours set above, such as the thumb role 15 of tune
    // and fine, which becomes 16.
    applyColourTheme();
}

OscUnitPanel::~OscUnitPanel()
{
    // Attachments refer to the controls and go first, while those still exist. The callbacks that
    // capture this are cleared next, so nothing later in the teardown can call back into the
    // panel.
    powerAttachment.reset();
    unisonAttachment.reset();
    phaseAttachment.reset();
    tune.mainKnob.onValueChange = nullptr;
    fine.mainKnob.onValueChange = nullptr;
    unison.onChange = nullptr;
    power.onClick = nullptr;
    // JUCE components only point at their look-and-feel, so it is detached here before either side
    // is destroyed.
    for (auto* l : { &title, &phaseCaption, &tuneReadout, &fineReadout, &unisonCaption, &pulseWidth.label })
        l->setLookAndFeel (nullptr);
    power.setLookAndFeel (nullptr);
    phase.setLookAndFeel (nullptr);
    unison.setLookAndFeel (nullptr);
    // The box drawables belong to the panel, so background must let go of them before the members
    // are destroyed.
    background.removeAllChildren();
}

//==============================================================================
void OscUnitPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    waveform.attachToParameter (state, id ("_wave"));

    tune.attachToParameters (state, id ("_tune"));
    tune.mainKnob.textFromValueFunction = [] (double v) { return C::semitoneText (v); };
    // The callback only refreshes the readout next to the knob; the knob's own text comes from
    // textFromValueFunction.
    tune.mainKnob.onValueChange = [this] { updateValueLabel (true); };

    fine.attachToParameters (state, id ("_fine"));
    fine.mainKnob.textFromValueFunction = [] (double v) { return C::formatCentText (v); };
    fine.mainKnob.onValueChange = [this] { updateValueLabel (false); };

    octave.attachToParameter (state, id ("_oct"));

    // The old attachment is destroyed before a new one is made, so a repeated call never has two
    // of them driving the button. If the parameter does not exist the pointer stays null and the
    // button works unattached. The unison menu and phase knob below follow the same pattern.
    powerAttachment.reset();
    if (state.getParameter (id ("_onoff")) != nullptr)
        powerAttachment = std::make_unique<VxButtonAttachment> (state, id ("_onoff"), power);
    power.setParameterId (id ("_onoff"));
    power.onClick = [this] { updateEnabledState(); };

    pulseWidth.attachToParameters (state, id ("_pw"));
    pulseWidth.mainKnob.textFromValueFunction = [] (double v) { return C::pulseWidthText (v); };
    VxStyleProperties::writeNumber (pulseWidth.mainKnob, "popupfontsize", 0.9);

    unisonAttachment.reset();
    if (state.getParameter (id ("_unison")) != nullptr)
        unisonAttachment = std::make_unique<VxComboBoxAttachment> (state, id ("_unison"), unison);
    unison.setParameterId (id ("_unison"));
    unison.onChange = [this] { updateUnisonEnablement(); };

    detune.attachToParameters (state, id ("_detune"));
    // The unit is passed as an empty string, so 0.5 reads "50" without a percent sign.
    detune.mainKnob.textFromValueFunction = [] (double v) { return C::wholePercentText (v, {}); };
    width.attachToParameters (state, id ("_wid"));
    width.mainKnob.textFromValueFunction = [] (double v) { return C::wholePercentText (v, {}); };

    phaseAttachment.reset();
    if (state.getParameter (id ("_phpos")) != nullptr)
        phaseAttachment = std::make_unique<VxSliderAttachment> (state, id ("_phpos"), phase);
    phase.setParameterId (id ("_phpos"));
    // Replaces the percentText function that addUnitPhaseKnob installed, so this knob shows
    // degrees.
    phase.textFromValueFunction = [] (double v) { return C::phaseText (v); };

    // The callbacks were installed after attaching, so values loaded before that may not have
    // reached them. These calls bring enabled states and readouts in line with the current values.
    updateEnabledState();
    updateUnisonEnablement();
    updateValueLabel (true);
    updateValueLabel (false);
}

void OscUnitPanel::resetToDefaults()
{
    tune.initialise (0.0f);
    fine.initialise (0.0f);
    pulseWidth.initialise (0.5f);
    detune.initialise (0.5f);
    width.initialise (1.0f);
    // The default waveform follows the unit's index, so units 0, 1 and 2 each start on a different
    // segment.
    waveform.selectIndex ((float) index);
    // The new index is readable at once, but onChange arrives later through the message loop.
    if (unison.getSelectedItemIndex() != 0)
        unison.setSelectedItemIndex (0, juce::sendNotificationAsync);
    if (! octave.buttons[2].getToggleState())
        octave.buttons[2].setToggleState (true, juce::sendNotificationSync);
    // A synchronous notification makes the button call onClick, so updateEnabledState has run by
    // the time this returns.
    if (! power.getToggleState())
        power.setToggleState (true, juce::sendNotificationSync);
}

// The readouts use other rounding than the knob texts. At -0.5 the tune readout says "-1 st" while
// the knob text is "0 st".
void OscUnitPanel::updateValueLabel (bool isTune)
{
    if (isTune)
        tuneReadout.setText (C::flooredSemitoneText (tune.mainKnob.getValue()), juce::dontSendNotification);
    else
        fineReadout.setText (C::roundedCentText (fine.mainKnob.getValue()), juce::dontSendNotification);
}

// Power off dims the title and unison caption, disables the main controls and hides the readouts
// and the phase pair. The power button itself is left alone so that the unit can be switched on
// again. The waveform selector calls this too, as its choice affects pulse width.
void OscUnitPanel::updateEnabledState()
{
    const bool on = power.getToggleState();
    title.setAlpha (on ? 1.0f : 0.5f);
    unisonCaption.setAlpha (on ? 1.0f : 0.5f);
    for (juce::Component* c : { (juce::Component*) &waveform, (juce::Component*) &octave, (juce::Component*) &tune,
                                (juce::Component*) &fine, (juce::Component*) &unison })
        c->setEnabled (on);
    for (juce::Component* c : { (juce::Component*) &tuneReadout, (juce::Component*) &fineReadout,
                                (juce::Component*) &phaseCaption, (juce::Component*) &phase })
        c->setVisible (on);
    // Pulse width is usable only when the unit is on and segment 1, "Pulse", is selected.
    pulseWidth.setEnabled (on && waveform.getSelectedIndex() == 1);
    updateUnisonEnablement();
}

void OscUnitPanel::updateUnisonEnablement()
{
    // Index 0 is one voice and -1 means no selection; neither leaves anything to detune or spread.
    const bool on = power.getToggleState() && unison.getSelectedItemIndex() > 0;
    detune.setEnabled (on);
    width.setEnabled (on);
}

void OscUnitPanel::setValuePopupEnabled (bool on)
{
    for (auto* k : { &tune, &fine, &pulseWidth, &detune, &width })
        k->setValuePopupEnabled (on);
}

//==============================================================================
void OscUnitPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    background.setBounds (getLocalBounds());
    const int c = nn (W - 2);
    const int a = nn (H - 2);
    const int tH = juce::jmin (a, tr (0.338f * (float) a));
    const int rest = a - tH;

    auto B = juce::Rectangle<float> (1.0f, 1.0f, (float) c, (float) tH);
    B = B.reduced (0.025f * (float) c, juce::jlimit (1.0f, 5.0f, 0.033f * (float) tH));
    // Trims the gap below the header box and discards the removed strip; B keeps the remainder,
    // which is also drawn as the frame.
    B.removeFromBottom (juce::jlimit (1.0f, 5.0f, 0.02f * B.getHeight()));
    headerBox = B;

    const juce::Rectangle<int> I (C::nint (B.getX()) + 2, C::nint (B.getY()) + 2,
                                  nn (C::nint (B.getWidth()) - 4), nn (C::nint (B.getHeight()) - 4));

    // Header row.
    const int r1 = juce::jmin (I.getHeight(), tr (0.23f * (float) I.getHeight()));
    const int p = juce::jmin (r1, juce::jmax (2, tr (0.15f * (float) r1)));
    const int q = nn (r1 - p - 2);
    const int rowTop = I.getY() + 2 + p;
    const int rh = nn (q - juce::jmin (q, 1) - 2);
    const int ri = tr (0.07f * (float) I.getWidth());
    const int rowX = I.getX() + ri;
    const int rw = nn (I.getWidth() - 2 * ri);
    const int pr = juce::jmin (rw, tr (0.45f * (float) rw));
    // R is the right limit of the phase pair. It is measured from B, not from the inset row, so
    // the knob may reach further right than rowX + rw.
    const int R = tr (B.getRight() - (float) juce::jmax (2, tr (0.1f * (float) pr)));
    const int xr = juce::jmin (rowX + rw - pr, R);
    const int pl = juce::jmin (R - xr, tr (0.4f * (float) (R - xr)));
    phaseCaption.setBounds (xr, rowTop, nn (pl), rh);
    const int k = R - xr - pl - 4;
    phase.setBounds (xr + pl + 2, rowTop, nn (k - tr (0.03f * (float) k)), rh);
    // The power button is square: its side is the row height unless the space beside the phase
    // block is narrower. The title takes what remains, here x 24 and width 29, ending before the
    // phase caption at 56.
    const int side = nn (juce::jmin (rw - pr, rh));
    power.setBounds (rowX, rowTop, side, side);
    const int t = nn (rw - pr - side);
    title.setBounds (rowX + side, rowTop, nn (t - tr (0.11f * (float) t)), rh);

    // Waveform row.
    const int m = I.getHeight() - r1;
    const int wr = juce::jmin (m, tr (0.38f * (float) m));
    const int v = tr (0.06f * (float) wr);
    const int h2 = nn (wr - 2 * v);
    // The gap is at least 2 and at most 8 pixels, but never more than h2, so the selector's height
    // cannot go negative.
    const int g = juce::jmin (h2, juce::jlimit (2, 8, tr (0.07f * (float) h2)));
    const int wi = tr (0.08f * (float) I.getWidth());
    const int waveTop = I.getY() + r1;
    waveform.setBounds (I.getX() + wi, waveTop + v + g, nn (I.getWidth() - 2 * wi), nn (h2 - g));

    // Octave row.
    const int octTop = waveTop + wr;
    const int left = nn (I.getBottom() - octTop);
    // The octave row copies the waveform's height when there is room, so it depends on
    // waveform.setBounds having run.
    const int oh = juce::jmin (left, waveform.getHeight());
    octave.setBounds (I.getX() + 2, octTop + juce::jmin (oh, 1), nn (I.getWidth() - 4), nn (oh - juce::jmin (oh, 1)));

    // Readouts.
    const int readTop = octTop + oh;
    const int e = nn (I.getBottom() - readTop);
    const int ei = tr (0.1f * (float) e);
    const int hw = juce::jmin (I.getWidth(), tr (0.49f * (float) I.getWidth()));
    tuneReadout.setBounds (I.getX() + 2, readTop + ei, nn (hw - 4), nn (e - 2 * ei));
    // The right readout starts from the right edge, so the rounding loss of the two 49 percent
    // columns collects in the middle.
    const int hw2 = juce::jmin (hw, I.getWidth() - hw);
    fineReadout.setBounds (I.getRight() - hw2 + 2, readTop + ei, nn (hw2 - 4), nn (e - 2 * ei));

    // Knob row.
    const int kr = juce::jmin (rest, tr (0.36f * (float) rest));
    const int kh = kr - juce::jmin (kr, 1);
    const int ky = tH + 1 + juce::jmin (kr, 1);
    const int kw = tr (0.37f * (float) c);
    const int gk = tr (0.14f * (float) c);
    // Centres the two knobs and their gap. With kw 37 and gk 14, 12 pixels are left, so x0 is 7
    // and the second knob starts at 58.
    const int x0 = 1 + (c - 2 * kw - gk) / 2;
    tune.setBounds (x0, ky, nn (kw), nn (kh));
    fine.setBounds (x0 + kw + gk, ky, nn (kw), nn (kh));

    pulseWidth.setBounds (1, ky + kh + tr (0.02f * (float) kh), c, nn (tr (0.49f * (float) kh) - 1));

    // Unison block.
    const int limit = tr (0.988f * (float) H);
    const int y0 = juce::jmin (tH + 1 + kr + juce::jmin (rest - kr, tr (0.5f * (float) kr)), limit);
    const int span = nn (limit - y0);
    const int z = juce::jmin (span, 1);
    const int L = span - z;
    const int yu = y0 + 1 + z;
    // The caption row gets only what is left after reserving a full knob height. In the example L
    // is 89 and kh is 70, so uh is 19 and detune and width are 70 high like tune and fine. If L is
    // below kh, uh is 0 and the knobs shrink to L.
    const int uh = nn (juce::jmin (L, L - kh));
    detune.setBounds (x0, yu + uh, nn (kw), nn (L - uh));
    width.setBounds (x0 + kw + gk, yu + uh, nn (kw), nn (L - uh));

    const int ui = tr (0.21f * (float) W);
    const int uw = nn (W - 2 * ui);
    const int s = nn (uh - 2);
    const int itemY = yu + 1 + juce::jmin (s, 1);
    const int itemH = s - juce::jmin (s, 1);
    const int cw = juce::jmin (uw, tr (0.35f * (float) uw));
    unisonCaption.setBounds (ui, itemY, uw - cw, itemH);
    unison.setBounds (ui + uw - cw, itemY, cw, itemH);

    // The frame is derived from the knob bounds just set, so it must follow them. It adds 4 pixels
    // at the sides, here running from x 3 to 99.
    unisonFrame = juce::Rectangle<float>::leftTopRightBottom ((float) (tune.getX() - 4), (float) (yu - 1),
                                                              (float) (width.getRight() + 4), (float) (width.getBottom() + 2));
    rebuildBackground();
}

// Needs headerBox and unisonFrame from resized. When the constructor calls it earlier, both are
// still empty and only empty header paths are added.
void OscUnitPanel::rebuildBackground()
{
    // Removing everything first lets the drawables be added again in paint order, each outline
    // above its fill, and drops the unison frame when it no longer has an area.
    background.removeAllChildren();
    const float cb = juce::jlimit (1.2f, 3.0f, 0.01f * headerBox.getHeight());
    C::setFramedBox (headerFill, headerOutline, headerBox.reduced (cb), themeColour (3));
    background.addAndMakeVisible (headerFill);
    background.addAndMakeVisible (headerOutline);
    if (! unisonFrame.isEmpty() && getWidth() > 0)
    {
        C::setFramedBox (frameFill, frameOutline, unisonFrame, themeColour (27), themeColour (27).darker (0.3f));
        background.addAndMakeVisible (frameFill);
        background.addAndMakeVisible (frameOutline);
    }
}

void OscUnitPanel::applyColourTheme()
{
    // The selectors keep their own theme index, so it has to be copied before they recolour
    // themselves.
    waveform.themeIndex = themeIndex;
    waveform.applyColourTheme();
    octave.themeIndex = themeIndex;
    octave.applyColourTheme();

    C::themeValueLabel (*this, title);
    unisonCaption.setColour (juce::Label::backgroundColourId, themeColour (27));
    unisonCaption.setColour (juce::Label::textColourId, themeColour (10));
    C::themeValueLabel (*this, phaseCaption, 128);

    C::themeUnitKnob (*this, tune, 16);
    C::themeUnitKnob (*this, fine, 16);

    pulseWidth.setOutlineColour (themeColour (26));
    pulseWidth.setBackgroundColour (themeColour (2));
    pulseWidth.mainKnob.setColour (juce::Slider::textBoxTextColourId, themeColour (10));
    pulseWidth.label.setColour (juce::Label::textColourId, themeColour (10));
    pulseWidth.mainKnob.setColour (juce::Slider::rotarySliderOutlineColourId, themeColour (2).darker (2.5f));
    pulseWidth.mainKnob.setColour (juce::Slider::rotarySliderFillColourId, themeColour (2).darker (2.5f));
    pulseWidth.mainKnob.setColour (juce::Slider::thumbColourId, themeColour (24));
    pulseWidth.mainKnob.setColour (juce::Slider::textBoxHighlightColourId, themeColour (2).darker (1.0f));

    // The slot outline is normally a slightly darker role 27. Themes 4 to 6 darken it more, while
    // 9 to 11 use role 26, darkened only for 11.
    juce::Colour slotOutline = themeColour (27).darker (0.2f);
    if (themeIndex >= 4 && themeIndex <= 6)
        slotOutline = themeColour (27).darker (0.25f);
    else if (themeIndex == 9 || themeIndex == 10)
        slotOutline = themeColour (26);
    else if (themeIndex == 11)
        slotOutline = themeColour (26).darker (0.1f);
    for (auto* k : { &detune, &width })
    {
        // themeUnitKnob also sets background and outline, so the two values specific to the unison
        // block have to be written after it.
        C::themeUnitKnob (*this, *k, 15);
        k->setBackgroundColour (themeColour (27));
        k->setOutlineColour (slotOutline);
    }

    VxStyleProperties::writeColour (unison, "bgcolor", themeColour (27));
    unison.setColour (juce::ComboBox::backgroundColourId, themeColour (27));
    unison.setColour (juce::ComboBox::textColourId, themeColour (10));
    unison.setColour (juce::ComboBox::arrowColourId, themeColour (2).darker (1.0f));
    unison.setColour (juce::ComboBox::outlineColourId, themeColour (2).darker (0.9f));

    C::themePowerButton (*this, power);
    C::themeValueLabel (*this, tuneReadout);
    C::themeValueLabel (*this, fineReadout);
    C::themePhaseKnob (*this, phase);

    // The background fills were made with the previous theme's colours, so they are rebuilt even
    // though no size has changed.
    rebuildBackground();
    repaint();
}
