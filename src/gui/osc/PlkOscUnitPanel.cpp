/*
 * Builds and runs the panel for one pluck oscillator. The constructor creates and themes the
 * controls, and attachParameters binds them through two id families, oscId for pitch, octave and
 * power and plkId for the pluck settings. Two switches govern what can be used: updateEnabledState
 * applies the power state and then calls updateEnvDependentControls, which narrows it by the AMP
 * Env state. The layout stores four rectangles that rebuildBackground draws, so a resize or theme
 * change rebuilds the background as well.
 */
#include "gui/osc/PlkOscUnitPanel.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/osc/OscUnitControls.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"

namespace
{
// Drops the fraction, so 48.14 becomes 48 and rounded parts do not outgrow the space they share.
int tr (float v) { return (int) v; }
// Stops subtractions from giving negative sizes when the panel is tiny.
int nn (int v) { return juce::jmax (0, v); }
using C = OscUnitControls;
} // namespace

PlkOscUnitPanel::PlkOscUnitPanel (int unitIndex) : index (unitIndex)
{
    addAndMakeVisible (background);

    C::addPlainLabel (*this, title, "OSC" + juce::String (index + 1), labelLook.get(), 0.89);
    C::addUnitPowerButton (*this, power, onOffLook.get());

    // Both pitch knobs share one setup; the pointer comparison picks the caption and tooltip.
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
    addAndMakeVisible (octave);
    C::addPlainLabel (*this, tuneReadout, "0 st", labelLook.get(), 0.51);
    C::addPlainLabel (*this, fineReadout, "0 cent", labelLook.get(), 0.51);

    addAndMakeVisible (ampEnv);
    ampEnv.setButtonText ("AMP Env");
    ampEnv.setLookAndFeel (&toggleLook.get());
    // The button flips its own state when clicked, so it works as a switch even before a parameter
    // is attached.
    ampEnv.setClickingTogglesState (true);
    ampEnv.setTooltip ("If active, the volume of this oscillator is controlled by the amp env(env1)");
    VxStyleProperties::writeNumber (ampEnv, "fontsize", 0.63);
    ampEnv.onClick = [this] { updateEnvDependentControls(); };

    for (auto* k : { &treble, &position, &body })
    {
        const auto caption = k == &treble ? "Treble" : (k == &position ? "Pluck Pos" : "Body");
        C::addUnitKnob (*this, *k, caption, {}, 1.1, 24);
        // Set after addUnitKnob so that this look is the last one applied to the main knob.
        k->mainKnob.setLookAndFeel (&flatKnobLook.get());
    }

    addAndMakeVisible (decay);
    decay.setLookAndFeel (&decayLook.get());
    decay.setSliderStyle (juce::Slider::LinearHorizontal);
    decay.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    addAndMakeVisible (decayModulation);
    for (auto& s : decayModulation.slots)
        VxStyleProperties::writeNumber (s, "fontsize", 1.0);

    C::addPlainLabel (*this, decayLabel, "Decay", labelLook.get(), 0.72);
    C::addPlainLabel (*this, velLabel, "Vel", labelLook.get(), 0.7);
    C::addUnitPhaseKnob (*this, velocity, "Controls the response of the amplifier envelope to the velocity of incoming midi notes",
                         numbLook.get(), 0.75);
    velocity.getProperties().set ("maxval", 1);
    velocity.textFromValueFunction = [] (double v) { return C::wholePercentText (v, {}); };

    background.toBack();
    // Runs last because it touches nearly all the children and also calls rebuildBackground and
    // updateEnabledState. The box rectangles are still empty at this point; resized fills them
    // later.
    applyColourTheme();
}

// Attachments are released while their controls exist, then the callbacks capturing this are
// cleared, and finally the looks are detached from components that are about to be destroyed.
PlkOscUnitPanel::~PlkOscUnitPanel()
{
    powerAttachment.reset();
    ampEnvAttachment.reset();
    velocityAttachment.reset();
    decayAttachment.reset();
    tune.mainKnob.onValueChange = nullptr;
    fine.mainKnob.onValueChange = nullptr;
    power.onClick = nullptr;
    ampEnv.onClick = nullptr;
    for (auto* l : { &title, &tuneReadout, &fineReadout, &decayLabel, &velLabel })
        l->setLookAndFeel (nullptr);
    for (auto* k : { &treble, &position, &body })
        k->mainKnob.setLookAndFeel (nullptr);
    power.setLookAndFeel (nullptr);
    ampEnv.setLookAndFeel (nullptr);
    decay.setLookAndFeel (nullptr);
    velocity.setLookAndFeel (nullptr);
    background.removeAllChildren();
}

void PlkOscUnitPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    using SA = VxSliderAttachment;
    using BA = VxButtonAttachment;
    // Used to create an attachment only when the state knows the parameter; otherwise the control
    // simply stays unattached.
    auto has = [&state] (const juce::String& id) { return state.getParameter (id) != nullptr; };

    tune.attachToParameters (state, oscId ("_tune"));
    tune.mainKnob.onValueChange = [this] { updateValueLabel (0); };
    tune.mainKnob.textFromValueFunction = [] (double v) { return C::semitoneText (v); };
    fine.attachToParameters (state, oscId ("_fine"));
    fine.mainKnob.onValueChange = [this] { updateValueLabel (1); };
    fine.mainKnob.textFromValueFunction = [] (double v) { return C::formatCentText (v); };

    // Resetting before the test also clears an earlier binding when the new state lacks this
    // parameter.
    velocityAttachment.reset();
    if (has (plkId ("_vel")))
        velocityAttachment = std::make_unique<SA> (state, plkId ("_vel"), velocity);
    velocity.setParameterId (plkId ("_vel"));
    velocity.textFromValueFunction = [] (double v) { return C::wholePercentText (v, {}); };

    octave.attachToParameter (state, oscId ("_oct"));

    powerAttachment.reset();
    if (has (oscId ("_onoff")))
        powerAttachment = std::make_unique<BA> (state, oscId ("_onoff"), power);
    power.setParameterId (oscId ("_onoff"));
    // Installed after the attachment is made, so the state loaded at that moment is applied by the
    // explicit updateEnabledState call at the end.
    power.onClick = [this] { updateEnabledState(); };

    ampEnvAttachment.reset();
    if (has (plkId ("_aenv")))
        ampEnvAttachment = std::make_unique<BA> (state, plkId ("_aenv"), ampEnv);

    // Pairs each knob with its id suffix so that the three are bound and formatted alike, with
    // values shown as whole percentages.
    for (auto [k, suffix] : { std::pair { &treble, "_treble" }, std::pair { &position, "_pos" }, std::pair { &body, "_body" } })
    {
        k->attachToParameters (state, plkId (suffix));
        k->mainKnob.textFromValueFunction = [] (double v) { return C::wholePercentText (v, {}); };
    }

    decayAttachment.reset();
    if (has (plkId ("_dec")))
        decayAttachment = std::make_unique<SA> (state, plkId ("_dec"), decay);
    // Uses the same id as the decay slider, so the modulation slots and the slider refer to one
    // parameter.
    decayModulation.attachToParameters (state, plkId ("_dec"));

    // The readout callbacks were set after the knobs were attached, so the text is refreshed here
    // from the current values.
    updateValueLabel (0);
    updateValueLabel (1);
    updateEnabledState();
}

void PlkOscUnitPanel::updateValueLabel (int which)
{
    if (which == 0)
        tuneReadout.setText (C::semitoneText (tune.mainKnob.getValue()), juce::dontSendNotification);
    else if (which == 1)
        fineReadout.setText (C::formatCentText (fine.mainKnob.getValue()), juce::dontSendNotification);
}

void PlkOscUnitPanel::updateEnabledState()
{
    const bool on = power.getToggleState();
    // Power is left out of this list because it has to stay clickable to switch the unit back on.
    for (juce::Component* c : { (juce::Component*) &tune, (juce::Component*) &fine, (juce::Component*) &octave,
                                (juce::Component*) &tuneReadout, (juce::Component*) &fineReadout, (juce::Component*) &treble,
                                (juce::Component*) &position, (juce::Component*) &body, (juce::Component*) &decay,
                                (juce::Component*) &decayModulation, (juce::Component*) &decayLabel,
                                (juce::Component*) &velLabel, (juce::Component*) &velocity })
        c->setEnabled (on);
    // The switch is hidden rather than greyed out while the oscillator is off.
    ampEnv.setVisible (on);
    // Must come after the loop above, which enables velocity, decay and pluck position by power
    // alone; this call disables them again if AMP Env is active.
    updateEnvDependentControls();
}

void PlkOscUnitPanel::updateEnvDependentControls()
{
    // These controls need power on and AMP Env off. With both on, e is false and they are
    // disabled, while Treble, Body and the pitch controls stay enabled.
    const bool e = power.getToggleState() && ! ampEnv.getToggleState();
    for (juce::Component* c : { (juce::Component*) &velocity, (juce::Component*) &decay, (juce::Component*) &decayLabel,
                                (juce::Component*) &decayModulation, (juce::Component*) &position })
        c->setEnabled (e);
    // The two captions are darkened by hand to match the disabled state of their controls.
    const auto text = e ? themeColour (24) : themeColour (24).darker (1.0f);
    velLabel.setColour (juce::Label::textColourId, text);
    decayLabel.setColour (juce::Label::textColourId, text);
}

//==============================================================================
void PlkOscUnitPanel::resized()
{
    background.setBounds (getLocalBounds());
    const int W = nn (getWidth() - 2), H = nn (getHeight() - 2);
    // The main area takes about 81 percent of the inner height, leaving the rest for Tune and
    // Fine. For a panel of 214 by 412, W is 212, H is 410 and M is 332.
    const int M = tr (0.81f * (float) H);
    const int m = juce::jlimit (1, 8, tr (0.035f * (float) W));
    const int D = nn (W - 2 * m);

    // Lower band of the main area.
    const int bandH = tr (0.145f * (float) M);
    const int f = juce::jlimit (1, 12, tr (0.08f * (float) bandH));
    const int bandTop = 1 + M - bandH + f;
    const int bandInner = nn (bandH - 2 * f);
    const int g = juce::jlimit (1, 12, tr (0.08f * (float) bandInner));
    box = { 1.0f, 1.0f, (float) W, (float) nn (M - bandH - g) };
    const int sideW = tr (0.2f * (float) W);
    leftBox = { 1.0f, (float) bandTop, (float) sideW, (float) bandInner };
    rightBox = { (float) (1 + W - sideW), (float) bandTop, (float) sideW, (float) bandInner };
    const int mi = juce::jlimit (1, 8, tr (0.1f * (float) bandInner));
    // The middle box fills what the side boxes leave, less a margin on both sides: with sideW 42
    // and mi 4 it spans x 47 to 167, and the right box begins at 171.
    middleBox = { (float) (1 + sideW + mi), (float) bandTop, (float) nn (W - 2 * sideW - 2 * mi), (float) bandInner };
    tuneReadout.setBounds (leftBox.toNearestInt().reduced (1));
    fineReadout.setBounds (rightBox.toNearestInt().reduced (1));
    const int si = juce::jlimit (1, 10, tr (0.1f * rightBox.getHeight()));
    octave.setBounds (middleBox.toNearestInt().reduced (si, 0));

    // Title row.
    const int T = tr (0.115f * (float) nn (M - 2 * m));
    const int a = juce::jlimit (1, 8, tr (0.08f * (float) T));
    // One value serves as width and height, which keeps the power button square.
    const int side = nn (T - 2 * a - 2);
    power.setBounds (m + 1 + tr (0.1f * (float) side), m + 2 + a, side, side);
    const int rowY = m + 1 + a, rowH = nn (T - 2 * a);
    const int tw = tr (0.25f * (float) D);
    title.setBounds (power.getRight() + 2, rowY, tw, rowH);
    const int ax = title.getRight() + tr (0.1f * (float) tw);
    ampEnv.setBounds (ax, rowY, tw, rowH);
    const int gap = tr (0.1f * (float) tw);
    const int roomX = ampEnv.getRight() + gap;
    // The row runs left to right, and velocity gets whatever is left after title and AMP Env. In
    // the example 53 pixels remain, of which 23 go to the caption and 29 to the knob after a
    // one-pixel gap.
    const int room = nn (m + 1 + D - gap - roomX);
    const int vl = tr (0.45f * (float) room);
    velLabel.setBounds (roomX, rowY, vl, rowH);
    velocity.setBounds (roomX + vl + 1, rowY, nn (room - vl - 1), rowH);

    // Knob row.
    int y = m + 1 + T;
    // From here y moves down the box and left is the height still free below it. The example
    // starts at y 44 with 239 free, and trimming about a tenth leaves 216, of which the knob row
    // takes 116.
    int left = nn (1 + (int) box.getBottom() - y);
    left -= tr (0.098f * (float) left);
    const int kr = tr (0.54f * (float) left);
    const int kw = tr (0.23f * (float) D), kg = tr (0.1f * (float) D);
    // Centres three knobs and two gaps: widths of 45 and gaps of 19 leave 25 of the 198 pixels, so
    // the row is shifted by 12 and starts at x 20.
    const int kx = m + 1 + (D - 3 * kw - 2 * kg) / 2;
    // The knobs reach down to the row's end: the main knob keeps its place and
    // the modulation slots below it get room enough to read.
    const int kv = tr (0.09f * (float) kr);
    treble.setBounds (kx, y + kv, kw, nn (kr - kv));
    position.setBounds (kx + kw + kg, y + kv, kw, nn (kr - kv));
    body.setBounds (kx + 2 * (kw + kg), y + kv, kw, nn (kr - kv));
    y += kr + 1;
    left = nn ((int) box.getBottom() - y);
    const int lr = tr (0.3f * (float) left);
    const int lx = m + 1 + tr (0.25f * (float) D), lw = tr (0.5f * (float) D);
    // Slot width follows the row height but may not exceed the row's own width. A row 36 high
    // gives 64, and the caption receives the space to its left.
    const int mw = juce::jmin (tr (0.5f * (float) D), tr (1.8f * (float) lr));
    decayModulation.setBounds (lx + lw - mw, y, mw, lr);
    decayLabel.setBounds (lx, y, nn (lw - mw - tr (0.15f * (float) mw)), lr);
    y += lr;
    left = nn ((int) box.getBottom() - y);
    // Keeps over a quarter of the remaining height free under the slider; dv then insets it
    // equally at top and bottom. In the example 85 becomes 62, and the slider ends up 44 high.
    left -= tr (0.28f * (float) left);
    const int dv = tr (0.16f * (float) left);
    decay.setBounds (m + 1 + tr (0.03f * (float) D), y + dv, tr (0.94f * (float) D), nn (left - 2 * dv));

    // Tune and Fine below the main area.
    const int R = nn (H - M);
    const int tkw = tr (0.43f * (float) W), tkg = tr (0.08f * (float) W);
    const int tkh = tr (0.98f * (float) R);
    const int tkx = 1 + (W - 2 * tkw - tkg) / 2;
    // Measured upwards from the bottom edge, so rounding losses appear above the knobs and not
    // below them.
    tune.setBounds (tkx, 1 + H - tkh, tkw, tkh);
    fine.setBounds (tkx + tkw + tkg, 1 + H - tkh, tkw, tkh);

    // The drawn boxes come from the rectangles computed above, so this has to follow them.
    rebuildBackground();
}

void PlkOscUnitPanel::rebuildBackground()
{
    // Only detaches the paths, which belong to the panel. They are added again below, so repeated
    // calls do not pile up children.
    background.removeAllChildren();
    const auto r3 = themeColour (3);
    C::setFramedBox (boxFill, boxOutline, box, r3, r3.darker (0.99f));
    juce::Path lower;
    for (auto& r : { leftBox, middleBox, rightBox })
        if (! r.isEmpty())
            lower.addRoundedRectangle (r, 1.0f);
    lowerBoxes.setPath (lower);
    lowerBoxes.setFill (r3);
    background.addAndMakeVisible (boxFill);
    background.addAndMakeVisible (boxOutline);
    background.addAndMakeVisible (lowerBoxes);
}

void PlkOscUnitPanel::applyColourTheme()
{
    const auto r3 = themeColour (3), r24 = themeColour (24);
    for (auto* l : { &title, &decayLabel, &velLabel })
    {
        l->setColour (juce::Label::backgroundColourId, r3);
        l->setColour (juce::Label::textColourId, r24);
    }
    for (auto* l : { &tuneReadout, &fineReadout })
        C::themeValueLabel (*this, *l, 0xe6);
    power.setColour (juce::TextButton::buttonOnColourId, r24.brighter (0.1f));
    power.setColour (juce::TextButton::buttonColourId, r24.darker (0.9f));
    power.setColour (juce::TextButton::textColourOffId, themeColour (29).darker (0.4f));
    power.setColour (juce::TextButton::textColourOnId, themeColour (29).brighter (3.5f));
    C::themeUnitKnob (*this, tune, 16);
    C::themeUnitKnob (*this, fine, 16);
    for (auto* k : { &treble, &position, &body })
    {
        k->setBackgroundColour (r3);
        k->setTextColour (r24);
        k->mainKnob.setColour (juce::Slider::rotarySliderOutlineColourId, r24.withAlpha ((juce::uint8) 0x4c));
        k->mainKnob.setColour (juce::Slider::thumbColourId, r24.brighter (0.2f));
        k->setOutlineColour (r24.withAlpha ((juce::uint8) 0x59));
    }
    ampEnv.setColour (juce::TextButton::buttonOnColourId, r24.brighter (0.1f));
    ampEnv.setColour (juce::TextButton::buttonColourId, r3);
    ampEnv.setColour (juce::TextButton::textColourOffId, r24.darker (0.1f));
    ampEnv.setColour (juce::TextButton::textColourOnId, r3);
    C::themePhaseKnob (*this, velocity);
    decay.setColour (juce::Slider::backgroundColourId, r3);
    decay.setColour (juce::Slider::rotarySliderOutlineColourId, r24.withAlpha ((juce::uint8) 0x1f));
    decay.setColour (juce::Slider::thumbColourId, r24.brighter (0.2f));
    decay.setColour (juce::Slider::trackColourId, r24.darker (0.2f));
    decayModulation.setBackgroundColour (r3);
    decayModulation.setOutlineColour (r24.withAlpha ((juce::uint8) 0x59));
    // The octave buttons choose colours from their own index, so it is updated before their theme
    // is applied.
    octave.themeIndex = themeIndex;
    octave.applyColourTheme();

    rebuildBackground();
    repaint();
    // The label loop above gave the decay and velocity captions full-strength text. Running this
    // last darkens them again where they are disabled, so a theme change does not make them look
    // active.
    updateEnabledState();
}
