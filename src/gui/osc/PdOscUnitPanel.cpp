/*
 * Builds and runs the panel for one phase-distortion oscillator. The constructor creates the
 * controls through the OscUnitControls helpers, and attachParameters later binds them to the
 * processor state and installs the callbacks. From then on knob changes refresh the pitch
 * readouts, and power clicks go to updateEnabledState. The layout in resized computes headerBox,
 * which rebuildBackground turns into the framed drawing, so a change of size or theme ends in a
 * rebuild.
 */
#include "gui/osc/PdOscUnitPanel.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/osc/OscUnitControls.h"

#include <cstdio>
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"

namespace
{
// Truncates towards zero, so 41.91 becomes 41; the layout rounds its fractions down this way to
// stay inside the space available.
int tr (float v) { return (int) v; }
// Turns a negative size into zero, which keeps the bounds valid when the panel is very small.
int nn (int v) { return juce::jmax (0, v); }
using C = OscUnitControls;
} // namespace

PdOscUnitPanel::PdOscUnitPanel (int unitIndex) : index (unitIndex)
{
    addAndMakeVisible (background);
    background.toBack();
    panelColour = themeColour (2).getARGB();
    addAndMakeVisible (shape);
    C::addUnitTitleLabel (*this, title, "OSC" + juce::String (index + 1), labelLook.get(), 0.88);
    C::addUnitTitleLabel (*this, phaseCaption, "Phase", labelLook.get(), 0.7);
    phaseCaption.setColour (juce::Label::textColourId, themeColour (24).darker (0.6f));
    for (auto* k : { &tune, &fine })
    {
        const bool isTune = k == &tune;
        C::addUnitKnob (*this, *k, isTune ? "Tune" : "Fine",
                        isTune ? "Controls the pitch of the oscillator (-12 to +12 semitones)"
                               : "Controls the pitch of the oscillator (-50 to +50 cents)",
                        1.35, 16);
        k->setCentreRange (0.0, 0.001);
        k->arrangement = 1;
    }
    C::addUnitPowerButton (*this, power, onOffLook.get());
    VxStyleProperties::writeNumber (power, "scale", 0.85);
    C::addUnitTitleLabel (*this, tuneValue, "0 st", labelLook.get(), 0.6);
    C::addUnitTitleLabel (*this, fineValue, "0 cent", labelLook.get(), 0.6);
    C::addUnitPhaseKnob (*this, phase, "Set the phase position of the oscillator", numbLook.get());
    addAndMakeVisible (octave);
    updateValueLabel (0);
    updateValueLabel (1);
}

// Attachments go first, while their controls are alive. Then the callbacks that capture this are
// cleared, and the looks are detached before the members are destroyed.
PdOscUnitPanel::~PdOscUnitPanel()
{
    powerAttachment.reset();
    phaseAttachment.reset();
    tune.mainKnob.onValueChange = nullptr;
    fine.mainKnob.onValueChange = nullptr;
    power.onClick = nullptr;
    for (auto* l : { &title, &phaseCaption, &tuneValue, &fineValue })
        l->setLookAndFeel (nullptr);
    power.setLookAndFeel (nullptr);
    phase.setLookAndFeel (nullptr);
    background.removeAllChildren();
}

void PdOscUnitPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    shape.attachParameters (state, index);
    tune.attachToParameters (state, id ("_tune"));
    tune.mainKnob.onValueChange = [this] { updateValueLabel (0); };
    tune.mainKnob.textFromValueFunction = [] (double v) { return C::semitoneText (v); };
    fine.attachToParameters (state, id ("_fine"));
    fine.mainKnob.onValueChange = [this] { updateValueLabel (1); };
    fine.mainKnob.textFromValueFunction = [] (double v) { return C::formatCentText (v); };
    octave.attachToParameter (state, id ("_oct"));

    // Dropping the old attachment first means that a second call never leaves two of them bound to
    // the same knob.
    phaseAttachment.reset();
    // Without a matching parameter the knob stays usable but unattached.
    if (state.getParameter (id ("_phpos")) != nullptr)
        phaseAttachment = std::make_unique<VxSliderAttachment> (state, id ("_phpos"), phase);
    phase.setParameterId (id ("_phpos"));
    phase.textFromValueFunction = [] (double v) { return C::phaseText (v); };

    powerAttachment.reset();
    if (state.getParameter (id ("_onoff")) != nullptr)
        powerAttachment = std::make_unique<VxButtonAttachment> (state, id ("_onoff"), power);
    power.setParameterId (id ("_onoff"));
    power.onClick = [this] { updateEnabledState(); };

    updateEnabledState();
    // The knobs were attached before their onValueChange callbacks were set, so the readouts are
    // brought up to date here.
    updateValueLabel (0);
    updateValueLabel (1);
}

void PdOscUnitPanel::resetToDefaults()
{
    tune.initialise (0.0f);
    fine.initialise (0.0f);
    phase.setValue (0.0, juce::sendNotificationSync);
    // The third octave button is the default. Testing its state first avoids sending a
    // notification when it is already on.
    if (! octave.buttons[2].getToggleState())
        octave.buttons[2].setToggleState (true, juce::sendNotificationSync);
    if (! power.getToggleState())
        power.setToggleState (true, juce::sendNotificationSync);
    shape.resetToDefaults();
}

void PdOscUnitPanel::updateEnabledState()
{
    // The power button is not among the controls changed here, so it remains clickable and can
    // turn the unit back on. Title and pitch controls stay visible when off, while the readouts
    // and the phase pair are hidden.
    const bool on = power.getToggleState();
    title.setAlpha (on ? 1.0f : 0.5f);
    octave.setEnabled (on);
    tune.setEnabled (on);
    fine.setEnabled (on);
    for (juce::Component* c : { (juce::Component*) &tuneValue, (juce::Component*) &fineValue,
                                (juce::Component*) &phaseCaption, (juce::Component*) &phase })
        c->setVisible (on);
}

void PdOscUnitPanel::updateValueLabel (int which)
{
    if (which == 0)
    {
        const double v = tune.mainKnob.getValue();
        char text[32];
        // The %g format drops trailing zeros and supplies its own minus sign, so only positive
        // values need a prefix: 3.0 reads "+3 st", -2.5 reads "-2.5 st" and 0 reads "0 st".
        std::snprintf (text, sizeof (text), "%g", v);
        tuneValue.setText ((v > 0.0 ? "+" : "") + juce::String (text) + " st", juce::dontSendNotification);
    }
    else if (which == 1)
        fineValue.setText (C::formatCentText (fine.mainKnob.getValue()), juce::dontSendNotification);
}

void PdOscUnitPanel::setValuePopupEnabled (bool on)
{
    tune.setValuePopupEnabled (on);
    fine.setValuePopupEnabled (on);
    shape.setValuePopupEnabled (on);
}

//==============================================================================
void PdOscUnitPanel::resized()
{
    background.setBounds (getLocalBounds());
    const int W = getWidth(), H = getHeight();
    const int w = nn (W - 2), h = nn (H - 2);
    const int w6 = nn (w - 6), h4 = nn (h - 4);
    // The header takes about a third of the height. For a panel of 202 by 416, h4 is 410 and
    // height0 is 137, which gives a headerBox about 180 wide and 131 high, starting at y 5.
    const int height0 = juce::jmin (h4, tr (0.335f * (float) h4));
    const int t = juce::jmin (height0, 1);
    const float i = 0.035f * (float) w6;
    const float e0 = (float) nn (height0 - t - 2);
    headerBox = { 4.0f + i, (float) (4 + t), juce::jmax (0.0f, (float) w6 - 2.0f * i),
                  e0 - juce::jmin (e0, juce::jlimit (1.0f, 5.0f, 0.02f * e0)) };

    const auto box = headerBox.toNearestInt();
    const int bx = box.getX(), by = box.getY();
    const int cw = nn (box.getWidth() - 4), ch = nn (box.getHeight() - 4);
    // The header is split downwards into a title row, the octave buttons and the readouts. With
    // the same panel, ch is 127 and the title row r is 41; o then gives 43 to the octave buttons
    // and z leaves 43 for the readouts.
    const int r = juce::jmin (ch, tr (0.33f * (float) ch));
    const int q = nn (r - 2 * tr (0.2f * (float) r));
    const int d = juce::jmin (q, juce::jmax (1, tr (0.05f * (float) q)));
    const int rowY = by + 2 + tr (0.2f * (float) r) + d;
    const int q2 = q - d;
    const int p = nn (q2 - 2);
    power.setBounds (bx + 3 + tr (0.4f * (float) p), rowY + 2, nn (p - 2), nn (p - 2));
    title.setBounds (bx + 4 + tr (0.4f * (float) p) + p, rowY, nn (cw - 2 * tr (0.341f * (float) cw)), q2);
    const int f = nn (tr (0.21f * (float) cw));
    const int j = juce::jmin (q2, tr (0.25f * (float) q2));
    // Phase is placed from the right edge and its caption from the knob's left side, so both keep
    // their distance from that edge: here the knob starts at x 142 and the caption at 109.
    const int px = bx + 2 + cw - tr (0.5f * (float) p) - f;
    phase.setBounds (px, rowY + j, f, nn (q2 - j));
    const int pcw = tr (0.8f * (float) f);
    phaseCaption.setBounds (px - tr (0.3f * (float) (q2 - j)) - pcw, rowY + j, pcw, nn (q2 - j));
    const int o = juce::jmin (ch - r, tr (0.51f * (float) (ch - r)));
    octave.setBounds (bx + 2 + tr (0.05f * (float) cw), by + 3 + r, nn (cw - 2 * tr (0.05f * (float) cw)), nn (o - 2));
    const int z = ch - r - o;
    const int vy = by + 2 + r + o + tr (0.1f * (float) z);
    const int vh = nn (z - 2 * tr (0.1f * (float) z));
    const int half = juce::jmin (cw, tr (0.49f * (float) cw));
    const int other = juce::jmin (cw - half, half);
    tuneValue.setBounds (bx + 6, vy, nn (half - 8), vh);
    fineValue.setBounds (bx + 6 + cw - other, vy, nn (other - 8), vh);

    const int rest = h4 - height0;
    const int bottom = H - 1;
    const int y0 = juce::jmin (bottom, height0 + 3 + juce::jmin (rest, tr (0.033f * (float) rest)));
    // What lies below the header is shared between the knobs and the shape editor. In the example
    // L is 266: the knobs take 79, a gap takes 13 and the editor gets the remaining 174, ending at
    // y 415.
    const int L = nn (bottom - y0);
    const int kr = juce::jmin (L, tr (0.3f * (float) L));
    const int kw = nn (tr (0.46f * (float) w6));
    const int gk = tr (0.05f * (float) w6);
    // Halving the leftover width centres the two knobs and the gap between them.
    const int kx = 4 + tr (0.5f * (float) (w6 - 2 * kw - gk));
    tune.setBounds (kx, y0 + juce::jmin (kr, 1), kw, kr - juce::jmin (kr, 1));
    fine.setBounds (kx + kw + gk, y0 + juce::jmin (kr, 1), kw, kr - juce::jmin (kr, 1));
    const int v = juce::jmin (L - kr, tr (0.073f * (float) (L - kr)));
    shape.setBounds (4, y0 + kr + v, w6, nn (L - kr - v));

    // The frame is drawn from headerBox, so it has to be rebuilt once that rectangle has changed.
    rebuildBackground();
}

void PdOscUnitPanel::rebuildBackground()
{
    if (getWidth() <= 0)
        return;
    // This only detaches the two paths, which are members of the panel; they are refilled and
    // added again, the outline last so that it lies over the fill.
    background.removeAllChildren();
    C::setFramedBox (boxFill, boxOutline, headerBox, themeColour (3));
    background.addAndMakeVisible (boxFill);
    background.addAndMakeVisible (boxOutline);
}

void PdOscUnitPanel::applyColourTheme()
{
    // The child needs the new index before its own applyColourTheme runs, or it would pick colours
    // from the previous theme.
    shape.themeIndex = themeIndex;
    shape.applyColourTheme();
    octave.themeIndex = themeIndex;
    octave.applyColourTheme();
    title.setColour (juce::Label::backgroundColourId, themeColour (3));
    title.setColour (juce::Label::textColourId, themeColour (24));
    phaseCaption.setColour (juce::Label::backgroundColourId, themeColour (3));
    phaseCaption.setColour (juce::Label::textColourId, themeColour (24).darker (0.6f));
    C::themeUnitKnob (*this, tune, 16);
    C::themeUnitKnob (*this, fine, 16);
    C::themePowerButton (*this, power);
    C::themeValueLabel (*this, tuneValue);
    C::themeValueLabel (*this, fineValue);
    C::themePhaseKnob (*this, phase);
    rebuildBackground();
    repaint();
}
