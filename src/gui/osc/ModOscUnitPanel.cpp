/*
 * Wires, themes and lays out the controls of one oscillator. The constructor builds the children,
 * and attachParameters binds them to parameters whose ids come from index, then refreshes the
 * power state, graph and pitch labels by hand. Later changes travel through callbacks: power to
 * applyPowerState, Tune and Fine to updatePitchLabel, PW and Edge to the graph. resized computes
 * body, from which rebuildBackground draws the box, so a change of size or theme ends up there.
 */
#include "gui/osc/ModOscUnitPanel.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/osc/OscUnitControls.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"

namespace
{
// Truncates towards zero; the layout below rounds its fractions this way, and nn then keeps sizes
// from going negative.
int tr (float v) { return (int) v; }
int nn (int v) { return juce::jmax (0, v); }
using C = OscUnitControls;
} // namespace

ModOscUnitPanel::ModOscUnitPanel (OscData* data, int oscillatorIndex) : index (oscillatorIndex), graph (data, oscillatorIndex)
{
    addAndMakeVisible (background);
    C::addUnitTitleLabel (*this, caption, "OSC" + juce::String (index + 1), labelLook.get(), 1.02);
    addAndMakeVisible (secondWave);
    addAndMakeVisible (graph);
    addAndMakeVisible (octave);

    C::addUnitKnob (*this, tune, "Tune", "Controls the pitch of the oscillator (-12 to +12 semitones)", 1.35, 16);
    tune.setCentreRange (0.0, 0.001);
    C::addUnitKnob (*this, fine, "Fine", "Controls the pitch of the oscillator (-50 to +50 cents)", 1.35, 16);
    fine.setCentreRange (0.0, 0.001);
    C::addUnitKnob (*this, edge, "Edge", "Controls the edge of the waveform", 1.2, 15);
    VxStyleProperties::writeNumber (edge, "fontsize", 0.95);
    C::addUnitKnob (*this, pulseWidth, "PW", "Adjusts the duty cycle of the pulse wave", 1.2, 15);
    VxStyleProperties::writeNumber (pulseWidth, "fontsize", 0.95);
    pulseWidth.setCentreRange (0.0, 0.01);
    // The graph takes its values from this panel, so a knob change has to ask it to read them
    // again.
    pulseWidth.mainKnob.onValueChange = [this] { graph.readValuesFromParent(); };

    C::addUnitPowerButton (*this, power, onOffLook.get());
    VxStyleProperties::writeNumber (power, "scale", 0.85);
    C::addUnitTitleLabel (*this, tuneLabel, "0 st", labelLook.get(), 0.65);
    C::addUnitTitleLabel (*this, fineLabel, "0 cent", labelLook.get(), 0.65);
    C::addUnitTitleLabel (*this, phaseLabel, "Phase", labelLook.get(), 0.7);
    phaseLabel.setColour (juce::Label::textColourId, themeColour (24).darker (0.6f));
    C::addUnitPhaseKnob (*this, phase, "Set the phase position of the oscillator", numbLook.get());

    background.toBack();
    // Replaces the placeholder texts with ones made from the knob values, since no change handler
    // is set on Tune or Fine yet.
    updatePitchLabel (0);
    updatePitchLabel (1);
}

ModOscUnitPanel::~ModOscUnitPanel()
{
    // The attachments refer to power and phase, so they are released while those controls still
    // exist.
    powerAttachment.reset();
    phaseAttachment.reset();
    // These handlers capture this panel, so they are cleared before its members are torn down.
    for (auto* k : { &tune, &fine, &edge, &pulseWidth })
        k->mainKnob.onValueChange = nullptr;
    power.onClick = nullptr;
    for (auto* l : { &caption, &tuneLabel, &fineLabel, &phaseLabel })
        l->setLookAndFeel (nullptr);
    power.setLookAndFeel (nullptr);
    phase.setLookAndFeel (nullptr);
    // A DrawableComposite deletes its children when destroyed. bodyFill and bodyOutline are
    // members of this panel, so they must be taken out first or they would be destroyed twice.
    background.removeAllChildren();
}

void ModOscUnitPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    tune.attachToParameters (state, id ("_tune"));
    // Assigned after attaching, so the initial value does not reach the label through this
    // handler; the updatePitchLabel calls at the end cover that.
    tune.mainKnob.onValueChange = [this] { updatePitchLabel (0); };
    tune.mainKnob.textFromValueFunction = [] (double v) { return C::semitoneText (v); };
    fine.attachToParameters (state, id ("_fine"));
    fine.mainKnob.onValueChange = [this] { updatePitchLabel (1); };
    fine.mainKnob.textFromValueFunction = [] (double v) { return C::formatCentText (v); };
    octave.attachToParameter (state, id ("_oct"));

    // The old attachment goes before a new one is made, and a missing parameter leaves the button
    // unattached.
    powerAttachment.reset();
    if (state.getParameter (id ("_onoff")) != nullptr)
        powerAttachment = std::make_unique<VxButtonAttachment> (state, id ("_onoff"), power);
    power.setParameterId (id ("_onoff"));
    power.onClick = [this] { applyPowerState(); };

    phaseAttachment.reset();
    if (state.getParameter (id ("_phpos")) != nullptr)
        phaseAttachment = std::make_unique<VxSliderAttachment> (state, id ("_phpos"), phase);
    phase.setParameterId (id ("_phpos"));
    phase.textFromValueFunction = [] (double v) { return C::phaseText (v); };

    pulseWidth.attachToParameters (state, id ("_pw"));
    pulseWidth.mainKnob.textFromValueFunction = [] (double v) { return C::pulseWidthText (v); };
    edge.attachToParameters (state, id ("_edge"));
    edge.mainKnob.textFromValueFunction = [] (double v) { return C::wholePercentText (v); };
    edge.mainKnob.onValueChange = [this] { graph.readValuesFromParent(); };

    secondWave.attachToParameter (state, id ("_wave2"));

    // Must precede the pulse width rule below: applyPowerState sets that knob from the power state
    // alone and would overwrite the result.
    applyPowerState();
    graph.readValuesFromParent();
    const int w = juce::jmin (2, (int) secondWave.indexSlider.getValue());
    pulseWidth.setEnabled (w == 1);
    graph.readValuesFromParent();
    updatePitchLabel (0);
    updatePitchLabel (1);
}

// Power off dims the caption to half, disables the main controls and hides the phase controls and
// pitch labels. The power button itself is left alone, so the unit can be switched on again.
void ModOscUnitPanel::applyPowerState()
{
    const bool on = power.getToggleState();
    caption.setAlpha (on ? 1.0f : 0.5f);
    for (juce::Component* c : { (juce::Component*) &octave, (juce::Component*) &tune, (juce::Component*) &fine,
                                (juce::Component*) &pulseWidth, (juce::Component*) &edge, (juce::Component*) &graph,
                                (juce::Component*) &secondWave })
        c->setEnabled (on);
    for (juce::Component* c : { (juce::Component*) &tuneLabel, (juce::Component*) &fineLabel,
                                (juce::Component*) &phaseLabel, (juce::Component*) &phase })
        c->setVisible (on);
}

// The PW knob is usable only with waveform index 1; the graph is then read again to match the new
// selection.
void ModOscUnitPanel::secondWaveChanged()
{
    pulseWidth.setEnabled ((int) secondWave.indexSlider.getValue() == 1);
    graph.readValuesFromParent();
}

// 0 refreshes the Tune label and any other value the Fine label. The text is set without
// notification, as it only mirrors the knob.
void ModOscUnitPanel::updatePitchLabel (int which)
{
    if (which == 0)
        tuneLabel.setText (C::flooredSemitoneText (tune.mainKnob.getValue()), juce::dontSendNotification);
    else
        fineLabel.setText (C::roundedCentText (fine.mainKnob.getValue()), juce::dontSendNotification);
}

void ModOscUnitPanel::resetToDefaults()
{
    tune.initialise (0.0f);
    fine.initialise (0.0f);
    pulseWidth.initialise (0.5f);
    edge.initialise (1.0f);
    // The first oscillator resets to waveform 0, the others to waveform 1.
    secondWave.selectIndex (index == 0 ? 0.0f : 1.0f);
    if (! octave.buttons[2].getToggleState())
        octave.buttons[2].setToggleState (true, juce::sendNotificationSync);
    // The synchronous notification also runs onClick, so applyPowerState has finished by the time
    // this returns.
    if (! power.getToggleState())
        power.setToggleState (true, juce::sendNotificationSync);
}

void ModOscUnitPanel::setValuePopupEnabled (bool on)
{
    for (auto* k : { &tune, &fine, &pulseWidth, &edge })
        k->setValuePopupEnabled (on);
}

//==============================================================================
void ModOscUnitPanel::resized()
{
    background.setBounds (getLocalBounds());
    const int uw = getWidth(), uh = getHeight();
    // The upper box takes about 46 percent of the height and the knobs the rest. For a panel of
    // 104 by 404, Hb is 183 and c is 3.6, so body is 100 by 176.4 and inner is 96 by 172 at (4,
    // 6).
    const int Hb = tr (0.458f * (float) nn (uh - 4));
    const float c = juce::jlimit (1.0f, 5.0f, 0.02f * (float) (Hb - 3));
    body = { 2.0f, 4.0f, (float) nn (uw - 4), juce::jmax (0.0f, (float) (Hb - 3) - c) };
    const auto inner = body.toNearestInt().reduced (2);
    const int iw = nn (inner.getWidth()), ih = nn (inner.getHeight());

    const int hh = tr (0.18f * (float) ih);
    const int ts = tr (0.315f * (float) hh);
    const int hr = hh - ts;
    const int hv = tr (0.05f * (float) hr), hx = tr (0.06f * (float) iw);
    const juce::Rectangle<int> HC (inner.getX() + hx, inner.getY() + ts + hv, nn (iw - 2 * hx), nn (hr - 2 * hv));
    // The power button is kept square by the header height: for the same panel HC is 86 by 19, so
    // A is 17 and, with pa = 1, the button is 15 by 15.
    const int A = nn (juce::jmin (HC.getWidth(), HC.getHeight() - 2));
    const int pa = tr (0.1f * (float) A);
    power.setBounds (HC.getX() + pa, HC.getY() + pa, nn (A - 2 * pa), nn (HC.getHeight() - 2 - 2 * pa));
    const int F = tr (0.38f * (float) (HC.getWidth() - A));
    caption.setBounds (HC.getX() + A + 2, HC.getY(), nn (F - 4), nn (HC.getHeight() - 2));
    // The phase knob is placed from the right edge of the header, with its label directly to its
    // left.
    const int H2 = tr (0.9f * (float) (HC.getWidth() - A - F));
    const int I = tr (0.53f * (float) H2);
    phase.setBounds (HC.getRight() - I, HC.getY(), nn (I), nn (HC.getHeight() - 2));
    phaseLabel.setBounds (HC.getRight() - H2, HC.getY(), nn (H2 - I - 2), nn (HC.getHeight() - 2));

    int y = 6 + hh;
    int left = nn (inner.getBottom() - y);
    // Takes a fraction of the height still left, not of the whole, and moves y and left on, so the
    // order of the calls matters. From 142 the three rows get 33, 46 and 32, leaving 31 for the
    // pitch labels.
    auto row = [&] (float f)
    {
        const int h = tr (f * (float) left);
        const int top = y;
        y += h;
        left -= h;
        return std::pair<int, int> { top, h };
    };
    auto [ky, K] = row (0.233f);
    const int kx = tr (0.21f * (float) iw);
    secondWave.setBounds (4 + kx, ky + tr (0.1f * (float) K) + 1, nn (iw - 2 * kx), nn (K - 2 * tr (0.1f * (float) K) - 1));
    auto [gy, M] = row (0.43f);
    const int gx = tr (0.12f * (float) iw);
    graph.setBounds (4 + gx, gy + tr (0.07f * (float) M), nn (iw - 2 * gx), nn (M - 2 * tr (0.07f * (float) M)));
    auto [oy, P] = row (0.51f);
    const int ox = tr (0.05f * (float) iw);
    octave.setBounds (4 + ox, oy + 1, nn (iw - 2 * ox), nn (P - 2));
    const int E = left;
    const int ey = y + tr (0.11f * (float) E), eh = nn (E - 2 * tr (0.11f * (float) E));
    const int Sx = tr (0.49f * (float) iw);
    const int Ux = juce::jmin (iw - Sx, Sx);
    tuneLabel.setBounds (8, ey, nn (Sx - 8), eh);
    fineLabel.setBounds (iw + 8 - Ux, ey, nn (Ux - 8), eh);

    const int y0 = Hb + 2;
    const int V = nn (uh - 2 - y0);
    const int kyy = y0 + tr (0.015f * (float) V);
    const int X = tr (0.492f * (float) (uh - kyy - 1));
    const int gap = tr (0.17f * (float) (uw - 4));
    const int kw = tr (0.385f * (float) (uw - 4));
    // Centres the two knob columns with their gap: for uw = 104, kw is 38 and gap 17, so the
    // columns start at 5 and 60.
    const int kxx = 2 + (uw - 4 - 2 * kw - gap) / 2;
    tune.setBounds (kxx, kyy + 1, nn (kw), nn (X - 1));
    fine.setBounds (kxx + kw + gap, kyy + 1, nn (kw), nn (X - 1));
    // The lower knob row is measured from the bottom edge, so rounding leftovers fall between the
    // two rows.
    pulseWidth.setBounds (kxx, uh - (X - 1), nn (kw), nn (X - 1));
    edge.setBounds (kxx + kw + gap, uh - (X - 1), nn (kw), nn (X - 1));

    // Comes last because it draws from the body rectangle computed above.
    rebuildBackground();
}

void ModOscUnitPanel::rebuildBackground()
{
    // A theme may be applied before the panel has a size, when there is no box to draw.
    if (getWidth() <= 0)
        return;
    background.removeAllChildren();
    C::setFramedBox (bodyFill, bodyOutline, body, themeColour (3));
    // Added before the fill, so the fill paints over the inner part of the outline.
    background.addAndMakeVisible (bodyOutline);
    background.addAndMakeVisible (bodyFill);
}

void ModOscUnitPanel::applyColourTheme()
{
    panelColour = themeColour (2).getARGB();
    for (VxGuiBase* c : { (VxGuiBase*) &graph, (VxGuiBase*) &secondWave, (VxGuiBase*) &octave })
    {
        // The child needs the new index first, as its own applyColourTheme works from it.
        c->themeIndex = themeIndex;
        c->applyColourTheme();
    }
    C::themeValueLabel (*this, caption);
    C::themeValueLabel (*this, phaseLabel, 128);
    C::themeUnitKnob (*this, tune, 16);
    C::themeUnitKnob (*this, fine, 16);
    C::themeUnitKnob (*this, pulseWidth, 15);
    C::themeUnitKnob (*this, edge, 15);
    C::themePowerButton (*this, power);
    C::themeValueLabel (*this, tuneLabel);
    C::themeValueLabel (*this, fineLabel);
    C::themePhaseKnob (*this, phase);
    // The box takes its colour when it is built, so a theme change has to build it again.
    rebuildBackground();
    repaint();
}
