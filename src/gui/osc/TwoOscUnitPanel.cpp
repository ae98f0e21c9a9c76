/*
 * Builds and runs the controls of one oscillator, whose zero-based index selects both its
 * parameter ids and the side its connector line points to. The constructor creates and styles the
 * controls, and attachParameters() then binds them and installs the callbacks that keep the pitch
 * readouts and the enabled look in step. resized() computes the header box that
 * rebuildBackground() draws from, so the background is rebuilt at the end of each layout and again
 * on a theme change.
 */
#include "gui/osc/TwoOscUnitPanel.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/osc/OscUnitControls.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"

namespace
{
int tr (float v) { return (int) v; }
// Keeps sizes from turning negative when the panel is smaller than its fixed margins.
int nn (int v) { return juce::jmax (0, v); }
using C = OscUnitControls;
} // namespace

TwoOscUnitPanel::TwoOscUnitPanel (int oscillatorIndex) : index (oscillatorIndex), wave (oscillatorIndex)
{
    C::addUnitTitleLabel (*this, title, "OSC" + juce::String (index + 1), labelLook.get(), 0.88);
    addAndMakeVisible (octave);
    C::addUnitKnob (*this, tune, "Tune", "Controls the pitch of the oscillator (-12 to +12 semitones)", 1.35, 16);
    tune.setCentreRange (0.0, 0.001);
    C::addUnitKnob (*this, fine, "Fine", "Controls the pitch of the oscillator (-50 to +50 cents)", 1.35, 16);
    fine.setCentreRange (0.0, 0.001);
    C::addUnitKnob (*this, pulseWidth, "PW", "Adjusts the duty cycle of the pulse wave", 1.2, 15);
    pulseWidth.setCentreRange (0.0, 0.01);
    VxStyleProperties::writeNumber (pulseWidth, "fontsize", 0.95);
    C::addUnitPowerButton (*this, power, onOffLook.get());
    VxStyleProperties::writeNumber (power, "scale", 0.85);
    C::addUnitTitleLabel (*this, tuneValue, "0 st", labelLook.get(), 0.6);
    C::addUnitTitleLabel (*this, fineValue, "0 cent", labelLook.get(), 0.6);
    C::addPlainLabel (*this, waveCaption, "Waveform", labelLook.get(), 0.98);
    C::addPlainLabel (*this, phaseCaption, "Phase", labelLook.get(), 0.72);
    C::addUnitPhaseKnob (*this, phase, "Set the phase position of the oscillator", numbLook.get(), 0.74);
    addAndMakeVisible (wave);

    for (auto* d : { &boxFill, &boxOutline, &connector })
        addAndMakeVisible (*d);
    // The panel has no size yet, so this sets the colours while rebuildBackground() returns early;
    // the box is first drawn after a layout.
    applyColourTheme();
}

TwoOscUnitPanel::~TwoOscUnitPanel()
{
    // The attachments go while the button and knob they are tied to still exist. The callbacks
    // capture this and are cleared next, so no late change can call into a half-destroyed panel.
    powerAttachment.reset();
    phaseAttachment.reset();
    tune.mainKnob.onValueChange = nullptr;
    fine.mainKnob.onValueChange = nullptr;
    power.onClick = nullptr;
    for (auto* l : { &title, &tuneValue, &fineValue, &waveCaption, &phaseCaption })
        l->setLookAndFeel (nullptr);
    power.setLookAndFeel (nullptr);
    phase.setLookAndFeel (nullptr);
}

// Binds each control to its parameter, then sets its text and change callbacks. The phase knob and
// power button are attached only if their parameter exists; otherwise they stay unbound but still
// work as plain controls.
void TwoOscUnitPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    tune.attachToParameters (state, id ("_tune"));
    tune.mainKnob.textFromValueFunction = [] (double v) { return C::semitoneText (v); };
    tune.mainKnob.onValueChange = [this] { updateValueLabels(); };
    fine.attachToParameters (state, id ("_fine"));
    fine.mainKnob.textFromValueFunction = [] (double v) { return C::formatCentText (v); };
    fine.mainKnob.onValueChange = [this] { updateValueLabels(); };

    // The old attachment is released before a new one is made, so a repeated call never leaves two
    // attachments driving the same knob.
    phaseAttachment.reset();
    if (state.getParameter (id ("_phpos")) != nullptr)
        phaseAttachment = std::make_unique<VxSliderAttachment> (state, id ("_phpos"), phase);
    phase.setParameterId (id ("_phpos"));
    phase.textFromValueFunction = [] (double v) { return C::phaseText (v); };

    octave.attachToParameter (state, id ("_oct"));

    powerAttachment.reset();
    if (state.getParameter (id ("_onoff")) != nullptr)
        powerAttachment = std::make_unique<VxButtonAttachment> (state, id ("_onoff"), power);
    power.setParameterId (id ("_onoff"));
    power.onClick = [this] { updateEnabledState(); };

    pulseWidth.attachToParameters (state, id ("_pw"));
    pulseWidth.mainKnob.textFromValueFunction = [] (double v) { return C::pulseWidthText (v); };

    // The wave panel expects the one-based oscillator number used in parameter ids, not the index.
    wave.attachParameters (state, index + 1);

    // Values set while attaching can arrive before the callbacks above are in place, so the
    // readouts and the enabled look are brought up to date once by hand.
    updateEnabledState();
    updateValueLabels();
}

// Sets both pitch knobs to 0, the pulse width to half and the octave to its third button, and
// switches the oscillator on. The phase knob keeps its value.
void TwoOscUnitPanel::resetToDefaults()
{
    tune.initialise (0.0f);
    fine.initialise (0.0f);
    pulseWidth.initialise (0.5f);
    wave.resetToDefaults();
    if (! octave.buttons[2].getToggleState())
        octave.buttons[2].setToggleState (true, juce::sendNotificationSync);
    // The synchronous notification also fires power.onClick, so the enabled look is updated before
    // this method returns.
    if (! power.getToggleState())
        power.setToggleState (true, juce::sendNotificationSync);
}

void TwoOscUnitPanel::updateValueLabels()
{
    tuneValue.setText (C::semitoneText (tune.mainKnob.getValue()), juce::dontSendNotification);
    fineValue.setText (C::formatCentText (fine.mainKnob.getValue()), juce::dontSendNotification);
}

// Switching off dims the title, disables the main controls and hides the pitch readouts and the
// phase knob. The power button itself is left alone, so the oscillator can be switched on again.
void TwoOscUnitPanel::updateEnabledState()
{
    const bool on = power.getToggleState();
    title.setAlpha (on ? 1.0f : 0.5f);
    for (juce::Component* c : { (juce::Component*) &octave, (juce::Component*) &tune, (juce::Component*) &fine,
                                (juce::Component*) &pulseWidth, (juce::Component*) &wave })
        c->setEnabled (on);
    for (juce::Component* c : { (juce::Component*) &tuneValue, (juce::Component*) &fineValue,
                                (juce::Component*) &phaseCaption, (juce::Component*) &phase })
        c->setVisible (on);
}

void TwoOscUnitPanel::setValuePopupEnabled (bool on)
{
    tune.setValuePopupEnabled (on);
    fine.setValuePopupEnabled (on);
    pulseWidth.setValuePopupEnabled (on);
    wave.setValuePopupEnabled (on);
}

//==============================================================================
void TwoOscUnitPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    const int iw = nn (W - 8);
    int y = 0;
    int free = H;
    // Cuts the next horizontal slice off the top of the remaining height and returns its top and
    // height. A request is limited to what is left, so slices neither overlap nor run past the
    // bottom; a call whose result is dropped is a gap.
    auto take = [&] (int h)
    {
        h = juce::jlimit (0, free, h);
        const int top = y;
        y += h;
        free -= h;
        return std::pair<int, int> { top, h };
    };

    // With H = 316 the top gap is 12, the header takes 109 px from y = 12, a gap of 9 follows, and
    // the knob row takes 87 px from y = 130.
    take (3 + tr (0.03f * (float) nn (H - 6)));
    const int c1 = free;
    auto [hy, hh] = take (tr (0.36f * (float) c1));
    {
        const int top = juce::jmin (1, hh) + 1;
        float bh = (float) nn (hh - juce::jmin (1, hh) - 2);
        // Kept as a float, since the box is drawn as a path: a slice of 109 gives 106 - 2.12 =
        // 103.88.
        bh -= juce::jlimit (1.0f, 5.0f, 0.02f * bh);
        headerBox = { 4.0f + 0.035f * (float) iw, (float) (hy + top), 0.93f * (float) iw, juce::jmax (0.0f, bh) };
    }
    take (tr (0.05f * (float) (c1 - hh)));
    auto [ky, kh] = take (tr (0.47f * (float) free));
    {
        const int kw = tr (0.31f * (float) iw), gap = tr (0.05f * (float) iw);
        // Three knobs and two gaps ask for 1.03 of the inner width, so the row reaches slightly
        // into the 4 px margins. With iw = 210, kw = 65 and gap = 10, x0 is 4 + (-5) / 2 = 2 and
        // the row ends at 217 of 218.
        const int x0 = 4 + (iw - 3 * kw - 2 * gap) / 2;
        tune.setBounds (x0, ky, kw, kh);
        fine.setBounds (x0 + kw + gap, ky, kw, kh);
        pulseWidth.setBounds (x0 + 2 * (kw + gap), ky, kw, kh);
    }
    take (tr (0.12f * (float) free));
    auto [cy, ch] = take (nn (tr (0.21f * (0.99f * (float) free)) - 2));
    const int ci = tr (0.1f * (float) iw);
    waveCaption.setBounds (4 + ci, cy, nn (iw - 2 * ci), ch);
    {
        // In the same example 72 px are left below y = 244, so m = 5 and the wave slider runs from
        // 249 to 311.
        const int m = tr (0.07f * (float) free);
        wave.setBounds (4, y + m, iw, nn (free - 2 * m));
    }

    // Inside the header box.
    const int bx = C::nint (headerBox.getX()), by = C::nint (headerBox.getY());
    const int gw = nn (C::nint (headerBox.getWidth()) - 4), ih = nn (C::nint (headerBox.getHeight()) - 4);
    const int ix = bx + 2, iy = by + 2;
    const int strip = tr (0.33f * (float) ih);
    // The title row is what remains of the top third after trimming. With ih = 100, strip is 33,
    // th goes from 21 to 20, and the power button becomes a 16 px square centred in the row.
    int th = strip - 2 * tr (0.2f * (float) strip);
    const int inset = juce::jmax (1, tr (0.05f * (float) th));
    const int rowY = iy + inset;
    th = nn (th - inset);
    const int side = nn (th - 2 - 2);
    const int px = ix + tr (0.4f * (float) (th - 2)) + 1;
    power.setBounds (px, rowY + 2, side, side);
    const int tx = px + (th - 2) + 1;
    title.setBounds (tx, rowY, nn (gw - 2 * tr (0.341f * (float) gw)), th);
    const int pkw = tr (0.21f * (float) gw);
    const int pkx = ix + gw - tr (0.5f * (float) (th - 2)) - pkw;
    phase.setBounds (pkx, rowY + th / 4, pkw, nn (th - th / 4));
    const int pcw = tr (0.8f * (float) pkw);
    // Reads the phase knob's height for the gap, so the knob's bounds must be set first.
    phaseCaption.setBounds (pkx - tr (0.3f * (float) phase.getHeight()) - pcw, rowY + th / 4, pcw, nn (th - th / 4));

    const int afterStrip = iy + strip;
    const int rest = nn (iy + ih - afterStrip);
    const int oh = nn (tr (0.51f * (float) rest) - 2);
    const int om = tr (0.05f * (float) gw);
    octave.setBounds (ix + om, afterStrip, nn (gw - 2 * om), oh);
    const int ly = afterStrip + oh + 2;
    const int lh = nn (iy + ih - ly);
    const int lm = tr (0.1f * (float) lh);
    const int half = tr (0.49f * (float) gw);
    // The two readouts mirror each other: the first is measured from the left edge of the box, the
    // second from the right.
    tuneValue.setBounds (ix + 4, ly + lm, nn (half - 8), nn (lh - 2 * lm));
    fineValue.setBounds (ix + gw - half + 4, ly + lm, nn (half - 8), nn (lh - 2 * lm));

    rebuildBackground();
}

// Redraws the header box and the line joining it to the panel's side edge: the right edge for
// index 0, otherwise the left. Needs headerBox from resized(), and does nothing while the panel
// has no width.
void TwoOscUnitPanel::rebuildBackground()
{
    if (getWidth() <= 0)
        return;
    C::setFramedBox (boxFill, boxOutline, headerBox, themeColour (3));

    juce::Path lines;
    const float cy = headerBox.getCentreY();
    const float frameEdge = index == 0 ? (float) getWidth() - 1.0f : 1.0f;
    const float boxEdge = index == 0 ? headerBox.getRight() : headerBox.getX();
    // Taking the minimum and the absolute difference makes one rectangle serve both directions.
    // For index 0 at width 218 the box ends at 206.65 and the line covers the 10.35 px up to 217.
    lines.addRectangle (juce::jmin (frameEdge, boxEdge), cy - 0.5f, std::abs (frameEdge - boxEdge), 1.0f);
    const float lineX = index == 0 ? frameEdge - 1.5f : frameEdge - 0.5f + 0.5f;
    lines.addRectangle (lineX, cy - 0.2f * headerBox.getHeight(), 1.0f, 0.4f * headerBox.getHeight());
    connector.setPath (lines);
    connector.setFill (juce::Colour (0xff161616));

    // The last one sent back lies deepest, which gives fill, connector, outline from back to
    // front, all beneath the controls.
    boxOutline.toBack();
    connector.toBack();
    boxFill.toBack();
}

void TwoOscUnitPanel::applyColourTheme()
{
    octave.themeIndex = themeIndex;
    octave.applyColourTheme();
    wave.themeIndex = themeIndex;
    wave.applyColourTheme();

    // Labels inside the header box use the box's own colour as background; the waveform caption
    // lies outside it and uses colour 2.
    title.setColour (juce::Label::backgroundColourId, themeColour (3));
    title.setColour (juce::Label::textColourId, themeColour (24));
    waveCaption.setColour (juce::Label::backgroundColourId, themeColour (2));
    waveCaption.setColour (juce::Label::textColourId, themeColour (10));
    phaseCaption.setColour (juce::Label::backgroundColourId, themeColour (3));
    phaseCaption.setColour (juce::Label::textColourId, themeColour (24).darker (0.6f));
    C::themeUnitKnob (*this, tune, 16);
    C::themeUnitKnob (*this, fine, 16);
    C::themeUnitKnob (*this, pulseWidth, 15);
    C::themePowerButton (*this, power);
    C::themeValueLabel (*this, tuneValue);
    C::themeValueLabel (*this, fineValue);
    C::themePhaseKnob (*this, phase);

    rebuildBackground();
    repaint();
}
