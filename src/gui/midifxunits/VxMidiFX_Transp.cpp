/*
 * Links a transpose knob with a keyboard display so that they show the same amount. A key sets the
 * knob through setTransposeFromKey, and any knob change schedules an asynchronous update that
 * selects the matching key. The knob is thus the single source of the value and the display only
 * follows it. Amounts run from -12 to 12 and map to keys 0 to 24, with key 12 meaning no shift.
 */
#include "gui/midifxunits/VxMidiFX_Transp.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/midifxunits/MidiFxUnitTexts.h"

VxMidiFX_Transp::VxMidiFX_Transp (MidiFxTranspData* model) : VxMidiFX_UnitPanel (model, MidiFxTranspData::stateType)
{
    setIdentity ("Transpose", ".midifxtp", (double) 0.8565022f);

    addAndMakeVisible (keys);
    keys.setFillColour (themeColour (32));

    addAndMakeVisible (tpKnob);
    tpKnob.knob.setName ("TP");
    VxStyleProperties::writeNumber (tpKnob.knob, "centerFlag", 1);
    tpKnob.knob.setColour (juce::Slider::backgroundColourId, themeColour (33));
    tpKnob.backgroundColour = themeColour (33);
    tpKnob.knob.setColour (juce::Slider::thumbColourId, themeColour (39));
    tpKnob.knob.addListener (this);
    tpKnob.knob.setTooltip ("Transposes the incoming midi notes");
    applyColourTheme();
}

VxMidiFX_Transp::~VxMidiFX_Transp()
{
    // A queued update must not run on a half-destroyed panel, and the listener is removed while
    // the knob still exists.
    cancelPendingUpdate();
    tpKnob.knob.removeListener (this);
}

void VxMidiFX_Transp::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    attachPowerButton (state, "fx_tp_onoff");
    tpKnob.attachToParameter (state, "fx_tp");
    tpKnob.knob.textFromValueFunction = [] (double v) { return MidiFxUnitTexts::transpose (v); };
    tpKnob.knob.updateText();
    // Selects the right key even if binding left the knob's value unchanged and sent no callback.
    triggerAsyncUpdate();
    setUnitEnabled (powerButton.getToggleState());
    unitId = 1;
}

// Key 15 becomes +3, and a key beyond the range is clamped, so 30 becomes +12. The synchronous
// notification leads on to sliderValueChanged, which schedules the key selection.
void VxMidiFX_Transp::setTransposeFromKey (int semitone)
{
    tpKnob.knob.setValue (juce::jlimit (-12, 12, semitone - 12), juce::sendNotificationSync);
}

void VxMidiFX_Transp::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &tpKnob.knob)
        triggerAsyncUpdate();
}

void VxMidiFX_Transp::handleAsyncUpdate()
{
    const double v = tpKnob.knob.getValue();
    // Truncates towards zero and treats NaN or infinity as no shift. A value of -3 selects key 9.
    const int amount = std::isfinite (v) ? juce::jlimit (-12, 12, (int) v) : 0;
    keys.selectKey (amount + 12);
}

void VxMidiFX_Transp::resized()
{
    layoutHeader();
    wellPath.clear();
    if (minimiseButton.getToggleState())
    {
        // The keys are hidden explicitly here, so the normal path below has to make them visible
        // again.
        keys.setVisible (false);
        return;
    }

    const int X = (int) bodyArea.getX(), Y = (int) bodyArea.getY();
    const int W = (int) bodyArea.getWidth(), H = (int) bodyArea.getHeight();
    // The lower quarter belongs to the keyboard and U is the height above it. With H 244, b is 61
    // and U is 183, which gives kw 87 and kh 148.
    const int b = (int) (0.25f * (float) H);
    const int T = Y + H - b;
    const int U = H - b;

    const int s = (int) (0.6f * (float) U);
    const int m = (int) (0.105f * (float) s);
    const int kw = juce::jmax (0, s - 2 * m);
    const int q = U - (int) (0.25f * (float) U);
    const int ky = Y + U / 2 - q / 2 + m;
    // ky serves only to work out this height; the final position comes from centring in the well
    // below.
    const int kh = juce::jmax (0, (T - 2) - ky);

    const int aw = W - 2 * (int) (0.015f * (float) b);
    // The lower limit of 2 keeps the keyboard at least 31 pixels wide. With aw 200, k is about
    // 12.8 and pw is 193.
    const float k = juce::jmax (2.0f, 0.0641f * (float) juce::jmax (0, aw));
    const int pw = 1 + (int) (15.0f * k);
    const int h0 = juce::jmax (0, b - 2 * (int) (0.1f * (float) b));
    const int ph = h0 - (int) (0.12f * (float) h0);
    const int py = T + (int) (0.1f * (float) b) + (int) (0.07f * (float) ph);
    keys.setVisible (true);
    keys.setBounds (X + W / 2 - pw / 2, py, pw, ph);

    const auto F = (float) juce::jmax (0, py - Y);
    const juce::Rectangle<float> well ((float) X + 0.03f * (float) W, (float) Y + 0.07f * F,
                                       juce::jmax (0.0f, 0.94f * (float) W), juce::jmax (0.0f, 0.86f * F));
    wellPath.addRoundedRectangle (well, 2.0f);

    const auto r = well.toNearestInt();
    // Centred in the rounded well, so the knob follows it when the keyboard's top edge moves.
    tpKnob.setBounds (r.getX() + r.getWidth() / 2 - kw / 2, r.getY() + r.getHeight() / 2 - kh / 2, kw, kh);
}

void VxMidiFX_Transp::applyColourTheme()
{
    applyTitleColours();
    tpKnob.backgroundColour = themeColour (33);
    tpKnob.knob.setColour (juce::Slider::backgroundColourId, themeColour (33));
    tpKnob.repaint();
    tpKnob.knob.setColour (juce::Slider::rotarySliderOutlineColourId, themeColour (40));
    tpKnob.knob.setColour (juce::Slider::thumbColourId, themeColour (39));
    keys.setFillColour (themeColour (32));
    keys.setKeyColours (themeIndex);
    applyHeaderColours();
    repaint();
}

void VxMidiFX_Transp::initialiseUnit()
{
    resetHeader();
    setToDefault (tpKnob.knob, 0.0);
}

void VxMidiFX_Transp::loadUnitState (const juce::ValueTree& state)
{
    restoreHeaderState (state);
    restoreSlider (tpKnob.knob, state, "fx_tp");
}

void VxMidiFX_Transp::setUnitEnabled (bool on)
{
    tpKnob.setEnabled (on);
    keys.setEnabled (on);
    // Dims the keyboard to show that the unit is off.
    keys.setAlpha (on ? 1.0f : 0.35f);
    // Values that arrived while the unit was off are shown once it is on.
    if (on)
        triggerAsyncUpdate();
}
