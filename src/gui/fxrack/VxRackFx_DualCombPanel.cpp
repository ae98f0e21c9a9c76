/*
 * Shows and edits a unit with two delay times, each switchable between a short and a long range. A
 * knob keeps its value when the range changes; delayToText maps that value through the delay
 * panel's exp20Curve to the range its Long switch selects. Clicking a switch therefore redraws its
 * box and restarts the read-out, which shows both times. Controls are registered in the
 * constructor, and attachParameters gives the buttons the same ids again.
 */
#include "gui/fxrack/VxRackFx_DualCombPanel.h"

#include <cmath>

#include "gui/fxrack/VxRackFx_DelayPanel.h"
#include "gui/fxrack/VxRackFx_PanelHelpers.h"

using Helpers = VxRackFx_PanelHelpers;

VxRackFx_DualCombPanel::VxRackFx_DualCombPanel (FxDataModelBase* modelIn)
    : VxRackFx_UnitPanel (modelIn, "Dual Comb", "fx_dualcomb_", 1.09333)
{
    readoutStyle.title = "DUAL COMB";
    readoutStyle.titleHeight = 0.63f;
    readoutStyle.valueFont = 0.7f;
    readoutStyle.valueWidth = 0.48f;
    readoutStyle.twoTexts = true;
    readoutStyle.secondFont = 0.7f;

    Helpers::addStyledNumbBox (*this, delay1Box, "Sets the delay time of delayline unit1", false);
    Helpers::addStyledNumbBox (*this, delay2Box, "Sets the delay time of delayline unit2", false);
    Helpers::addStyledNumbBox (*this, feedbackBox, "Sets the feedback level", false);
    Helpers::addStyledNumbBox (*this, toneBox, "Controls the tone filter", true);
    Helpers::addStyledNumbBox (*this, mixBox, "Sets the mix level", true);
    Helpers::addRackToggleButton (*this, long1Button, "Long", {}, buttonLook.get());
    Helpers::addRackToggleButton (*this, long2Button, "Long", {}, buttonLook.get());
    Helpers::addRackToggleButton (*this, crossFeedbackButton, "XFB", "Turn on cross feedback mode", buttonLook.get());
    // In JUCE a setToggleState call with notification also reaches onClick, so loading a state
    // that flips the switch refreshes the text as well.
    long1Button.onClick = [this] { delay1Box.repaint(); delay1Box.mainKnob.repaint(); restartReadout (10); };
    long2Button.onClick = [this] { delay2Box.repaint(); delay2Box.mainKnob.repaint(); restartReadout (10); };

    registerToggle (long1Button, "fx_dualcomb_delay1long");
    registerToggle (long2Button, "fx_dualcomb_delay2long");
    registerToggle (crossFeedbackButton, "fx_dualcomb_xfb");
    registerNumbBox (delay1Box, "fx_dualcomb_delay1",
                     [this] (double v) { return delayToText (v, long1Button.getToggleState()); }, true, 0.3f);
    registerNumbBox (delay2Box, "fx_dualcomb_delay2",
                     [this] (double v) { return delayToText (v, long2Button.getToggleState()); }, true, 0.3f);
    registerNumbBox (feedbackBox, "fx_dualcomb_fb", Helpers::percentToText, false, 0.5f);
    registerNumbBox (toneBox, "fx_dualcomb_tone", toneToText, false, 0.5f);
    registerNumbBox (mixBox, "fx_dualcomb_mix", Helpers::dryWetToText, false, 0.5f);
}

VxRackFx_DualCombPanel::~VxRackFx_DualCombPanel()
{
    // Must run here: the controls are members of this class and are gone by the time the base
    // destructor runs.
    releaseControls();
}

void VxRackFx_DualCombPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    VxRackFx_UnitPanel::attachParameters (state);
    long1Button.setParameterId ("fx_dualcomb_delay1long");
    long2Button.setParameterId ("fx_dualcomb_delay2long");
    crossFeedbackButton.setParameterId ("fx_dualcomb_xfb");
}

juce::String VxRackFx_DualCombPanel::delayToText (double v, bool longRange)
{
    if (! std::isfinite (v))
        v = 0.0;
    // exp20Curve ends near 0.99896, so the upper limits are not quite reached. At v = 1 the long
    // range gives 0.29932 * 0.99896 + 0.001, about 0.30001 s, which is cut to 300 ms; the short
    // range gives 35 ms. v = 0 is 1 ms in both.
    const double lo = 0.001, hi = longRange ? 0.30032 : 0.03504;
    const double c = VxRackFx_DelayPanel::exp20Curve (v);
    return juce::String (std::floor (((hi - lo) * c + lo) * 100000.0) * 0.01) + " ms";
}

juce::String VxRackFx_DualCombPanel::toneToText (double v)
{
    // The scale runs from -100 to +100 around the centre: 0.75 reads +50 and 0.2 reads -60.
    if (! std::isfinite (v) || v == 0.5)
        return "0";
    if (v > 0.5)
        return "+" + juce::String (Helpers::roundHalfEven ((v - 0.5) * 200.0));
    return juce::String (Helpers::roundHalfEven (200.0 * v - 100.0));
}

void VxRackFx_DualCombPanel::loadUnitState (const juce::ValueTree& state)
{
    if (! state.isValid())
        return;
    // The base class loads first and the switches are then set from their properties. These are
    // parsed from text, so a number stored as a string works too, and a value above 0.5 means on.
    VxRackFx_UnitPanel::loadUnitState (state);
    // The switches are read with the default off.
    for (auto& t : toggles)
        t->button->setToggleState (state.getProperty (t->id, 0.0).toString().getDoubleValue() > 0.5,
                                   juce::sendNotificationSync);
}

juce::StringArray VxRackFx_DualCombPanel::readoutTexts()
{
    return { delay1Box.mainKnob.getTextFromValue (delay1Box.mainKnob.getValue()),
             delay2Box.mainKnob.getTextFromValue (delay2Box.mainKnob.getValue()) };
}

// Timer 0 ends here when deferReadoutWhileHidden returns true; other ids go straight to the base
// class.
void VxRackFx_DualCombPanel::timerCallback (int timerId)
{
    // Hidden: the first paint when shown renders.
    if (timerId == 0 && deferReadoutWhileHidden())
        return;
    VxRackFx_UnitPanel::timerCallback (timerId);
}

void VxRackFx_DualCombPanel::layoutBody()
{
    bodyShape.clear();
    displayScale = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr
                       ? (float) juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->scale
                       : 1.0f;
    // When minimised, the children keep their old bounds and bodyShape stays empty.
    if (minimiseButton.getToggleState())
        return;
    const auto b = bodyArea.toNearestInt();
    const int w = b.getWidth(), h = b.getHeight();
    const int mv = juce::jlimit (2, 10, (int) (0.022 * h)), mh = juce::jlimit (2, 10, (int) (0.029 * w));
    const int inner = juce::jmax (0, w - 2 * mh);
    const int x1 = b.getX() + mh + juce::jmin (1, inner), y1 = b.getY() + mv;
    const int W = inner - juce::jmin (1, inner), H = juce::jmax (0, h - 2 * mv);
    // For a body of 300 by 200, W is 283 and H 192; the lower part gets 146 pixels and the
    // read-out 46. After a gap of 4 the plate is 142 high.
    const int Hl = juce::jmin (H, (int) (0.765 * H)), Hu = H - Hl;
    readoutArea = juce::Rectangle<int> (x1, y1, W, Hu).toFloat();
    const int g = juce::jmin (Hl, juce::jlimit (2, 8, (int) (0.03 * Hl)));
    const int yl = y1 + Hu + g, Hl1 = Hl - g;
    bodyShape.addRoundedRectangle ((float) x1 + 1.0f, (float) yl + 1.0f, (float) juce::jmax (0, W - 2),
                                   (float) juce::jmax (0, Hl1 - 2), 2.0f);
    const int mg = (int) (0.035 * Hl1);
    const int Hc2 = juce::jmax (0, Hl1 - 2 * mg);
    const int J = juce::jmin (Hc2, (int) (0.18 * Hc2));
    const int M = juce::jmin (Hc2 - J, (int) (0.5 * (Hc2 - J)));
    const int Sr = juce::jmax (0, Hc2 - J - M - 2);
    // In the same example D is 82 and G is 9, so the columns start 9, 100 and 191 pixels from x1.
    const int D = juce::jmax (0, (int) (0.29 * W));
    const int G = (int) (0.25 * (W - 3 * D));
    const int xL = x1 + (W - 3 * D - 2 * G) / 2;
    const int N = juce::jmax (0, M - 2);
    const int row1 = yl + mg + J + 1;
    VxModulatableNumbBox2* top[] = { &delay1Box, &delay2Box, &feedbackBox };
    juce::Button* toggleRow[] = { &long1Button, &long2Button, &crossFeedbackButton };
    const int th = J - juce::jmin (J, juce::jlimit (2, 10, (int) (0.165 * J)));
    for (int i = 0; i < 3; ++i)
    {
        top[i]->setBounds (xL + i * (D + G), row1, D, N);
        toggleRow[i]->setBounds (xL + i * (D + G), yl + mg, D, th);
    }
    // Centres the second row in the space under the first: with J 24, M 55 and N 53, the first row
    // starts 29 pixels below yl and the second 84. The third column stays empty in this row.
    const int row2 = yl + mg + J + M + Sr / 2 - N / 2 + 1;
    toneBox.setBounds (xL, row2, D, N);
    mixBox.setBounds (xL + D + G, row2, D, N);
}
