/*
 * Builds the unit's controls, lays them out and restores them. The constructor registers boxes and
 * selectors with the base class, whose attachParameters, loadUnitState and setUnitEnabled walk
 * those lists; the overrides of these three call the base and then add what the lists do not
 * cover. Edits of waveform, phase, depth, shape and start restart a 5 ms timer whose single tick
 * marks the model's wave display as dirty, so a burst of edits ends in one refresh.
 */
#include "gui/fxrack/VxRackFx_TrePanPanel.h"

#include <cmath>

#include "engine/fx/models/FxTrePanData.h"
#include "gui/fxrack/VxRackFx_ModFxPanel.h"
#include "gui/fxrack/VxRackFx_PanelHelpers.h"
#include "gui/fxrack/VxRackFx_PhaserPanel.h"
#include "gui/laf/VxStyleProperties.h"
#include "gui/toolkit/SyncRateText.h"

using Helpers = VxRackFx_PanelHelpers;

VxRackFx_TrePanPanel::VxRackFx_TrePanPanel (FxTrePanData* modelIn)
    : VxRackFx_UnitPanel (modelIn, "TrePan", "fx_trepan_", 1.02667), display (*this, modelIn), trePan (modelIn)
{
    addAndMakeVisible (display);
    struct Box
    {
        VxModulatableNumbBox2* box;
        const char* tooltip;
    };
    for (const auto& b : { Box { &rateBox, "Sets the modulation frequency" },
                           Box { &phaseBox, "Sets the start phase of the right modulation waveform" },
                           Box { &depthBox, "Sets the modulation depth" },
                           Box { &shapeBox, "Controls the shape of the modulation waveform" },
                           Box { &startBox, "Sets the start position" } })
        Helpers::addStyledNumbBox (*this, *b.box, b.tooltip, false);

    setupComboBox (syncBox);
    syncBox.addItemList ({ "Free", "Note", "Trip", "Dot" }, 1);
    syncBox.setTooltip ("Selects the sync mode");
    setupComboBox (waveBox);
    waveBox.addItemList ({ "Sine", "Tri", "Saw" }, 1);
    waveBox.setTooltip ("Selects the waveform of the modulation signal");
    addAndMakeVisible (meter);

    // The text function reads the sync selector at each call, so the same knob value can read as a
    // frequency or as a synced rate. 0.5 is the value initialiseUnit sets.
    registerNumbBox (rateBox, "fx_trepan_rate", [this] (double x) { return rateToText (x, syncBox.getSelectedItemIndex()); },
                     false, 0.5f);
    registerNumbBox (phaseBox, "fx_trepan_ph", Helpers::percentToText, false, 0.0f);
    registerNumbBox (depthBox, "fx_trepan_depth", Helpers::percentToText, false, 1.0f);
    registerNumbBox (shapeBox, "fx_trepan_shape", VxRackFx_PhaserPanel::amountToText, false, 0.0f);
    registerNumbBox (startBox, "fx_trepan_strt", Helpers::percentToText, false, 0.0f);
    registerCombo (syncBox, "fx_trepan_sync", 0);
    registerCombo (waveBox, "fx_trepan_wave", 0);
}

VxRackFx_TrePanPanel::~VxRackFx_TrePanPanel()
{
    // Has to run here: the selectors are members of this class and are destroyed before the base
    // destructor runs, while the base lists still hold pointers to them.
    releaseControls();
}

void VxRackFx_TrePanPanel::setupComboBox (VxComboBox& combo)
{
    addAndMakeVisible (combo);
    combo.setName ("Sync type");
    combo.setLookAndFeel (&menuLook.get());
    combo.setEditableText (false);
    combo.setJustificationType (juce::Justification::centredLeft);
    combo.setScrollWheelEnabled (true);
    combo.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff202020));
    combo.setColour (juce::ComboBox::textColourId, themeColour (43).brighter (1.3f));
    combo.setColour (juce::ComboBox::outlineColourId, themeColour (43).brighter (0.1f));
    VxStyleProperties::writeNumber (combo, "arrowsize", 0.33);
}

void VxRackFx_TrePanPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    VxRackFx_UnitPanel::attachParameters (state);
    syncBox.setParameterId ("fx_trepan_sync");
    waveBox.setParameterId ("fx_trepan_wave");
    syncBox.onChange = [this]
    {
        rateBox.repaint();
        rateBox.mainKnob.repaint();
    };
    waveBox.onChange = [this] { startTimer (0, 5); };
    phaseBox.mainKnob.onValueChange = [this]
    {
        meter.setLevel ((float) phaseBox.mainKnob.getValue());
        startTimer (0, 5);
    };
    // The handler runs only on later changes, so the meter is given the current phase once here.
    meter.setLevel ((float) phaseBox.mainKnob.getValue());
    for (auto* box : { &depthBox, &shapeBox, &startBox })
        box->mainKnob.onValueChange = [this] { startTimer (0, 5); };
}

juce::String VxRackFx_TrePanPanel::rateToText (double x, int syncIndex)
{
    x = std::isfinite (x) ? x : 0.0;
    // Items 1 to 3 map to 0 to 2, and the value is turned round: x = 0.25 is passed as 0.75.
    if (syncIndex >= 1 && syncIndex <= 3)
        return syncRateToTextLong (syncIndex - 1, 1.0 - x);
    // Interpolates on a log scale: x = 0 gives 0.051, x = 1 gives 20 and x = 0.5 their geometric
    // mean, about 1.01. Sync indices 0 and -1 end up here too.
    return VxRackFx_ModFxPanel::frequencyText (std::exp (std::log (0.051) + x * (std::log (20.0) - std::log (0.051))));
}

void VxRackFx_TrePanPanel::timerCallback (int timerId)
{
    if (timerId != 0)
        return;
    // Makes the tick one-shot. This override replaces the base tick that renders a read-out; the
    // panel sets no read-out title, so timer 0 is free for the wave display.
    stopTimer (0);
    // Edits reach the wave display through the model's repaint tick.
    if (trePan != nullptr)
        trePan->waveDisplayDirty = true;
}

void VxRackFx_TrePanPanel::layoutBody()
{
    // Cleared before the minimised check, because paint fills whatever shape is left.
    bodyShape.clear();
    if (minimiseButton.getToggleState())
        return;
    const auto b = bodyArea.toNearestInt();
    const int my = juce::jlimit (2, 10, (int) (0.022 * b.getHeight()));
    const int mx = juce::jlimit (2, 10, (int) (0.023 * b.getWidth()));
    juce::Rectangle<int> A (b.getX() + mx, b.getY() + my, juce::jmax (b.getWidth() - 2 * mx, 0),
                            juce::jmax (b.getHeight() - 2 * my, 0));
    A.removeFromLeft (juce::jmin (1, A.getWidth()));
    // Each cut is taken from what the one before left: of 192 pixels the plate gets 127, the gap 3
    // of the remaining 65, and the display 61.
    const auto K = A.removeFromBottom ((int) (0.665 * A.getHeight()));
    A.removeFromBottom (juce::jmax ((int) (0.05 * A.getHeight()), 1));
    display.setBounds (A.getX(), A.getY(), A.getWidth(), juce::jmax (A.getHeight() - 1, 0));
    bodyShape.addRoundedRectangle ((float) K.getX() + 1.0f, (float) K.getY() + 1.0f, (float) juce::jmax (K.getWidth() - 2, 0),
                                   (float) juce::jmax (K.getHeight() - 2, 0), 2.0f);

    const int e = (int) (0.05 * K.getHeight());
    const juce::Rectangle<int> I (K.getX(), K.getY() + e, K.getWidth(), juce::jmax (K.getHeight() - 2 * e, 0));
    const int L = (int) (0.5 * I.getHeight()), U = I.getHeight() - L;
    const int gv = juce::jmax ((int) (0.05 * U), 1);
    const int hb = U - juce::jmin (gv, U);
    const int gl = juce::jmin (gv, L);
    // Three boxes and two gaps are centred as a group. With I 287 wide, wb is 83, gh is 9 and the
    // group starts 10 pixels in.
    const int wb = (int) (0.29 * I.getWidth());
    const int gh = (int) (0.25 * (I.getWidth() - 3 * wb));
    const int x0 = K.getX() + (I.getWidth() - 3 * wb - 2 * gh) / 2;
    const int lowerY = (I.getY() + U + gl) + (L - gl) / 2 - hb / 2;
    rateBox.setBounds (x0 + wb + gh, I.getY(), wb, hb);
    depthBox.setBounds (x0 + 2 * (wb + gh), I.getY(), wb, hb);
    startBox.setBounds (x0, lowerY, wb, hb);
    phaseBox.setBounds (x0 + wb + gh, lowerY, wb, hb);
    shapeBox.setBounds (x0 + 2 * (wb + gh), lowerY, wb, hb);

    const int c3 = (int) (0.03 * hb);
    const int h3 = juce::jmax (hb - 2 * c3, 0);
    const int y3 = I.getY() + c3;
    const int half = (int) (0.5 * h3), u = h3 - half;
    const int m = (int) (0.138 * u);
    waveBox.setBounds (x0 + 1, y3 + m, juce::jmax (wb - 2, 0), juce::jmax (u - 2 * m, 0));
    syncBox.setBounds (x0 + 1, y3 + u + m, juce::jmax (wb - 2, 0), juce::jmax (half - 2 * m, 0));
}

void VxRackFx_TrePanPanel::applyColourTheme()
{
    display.setColourTheme (themeIndex);
    VxRackFx_UnitPanel::applyColourTheme();
}

void VxRackFx_TrePanPanel::loadUnitState (const juce::ValueTree& state)
{
    if (! state.isValid())
        return;
    VxRackFx_UnitPanel::loadUnitState (state);
    // The selectors are read with the default 0.
    for (auto [combo, key] : { std::pair { &waveBox, "fx_trepan_wave" }, std::pair { &syncBox, "fx_trepan_sync" } })
    {
        // A missing key or text without a number gives 0, the first item. A number outside the
        // list clears the selection through id 0, and with no sync item selected the rate reads as
        // a frequency.
        const int n = state.getProperty (key, 0).toString().getIntValue();
        if (juce::isPositiveAndBelow (n, combo->getNumItems()))
            combo->setSelectedItemIndex (n, juce::sendNotificationSync);
        else
            combo->setSelectedId (0, juce::sendNotificationSync);
    }
}

void VxRackFx_TrePanPanel::setUnitEnabled (bool on)
{
    VxRackFx_UnitPanel::setUnitEnabled (on);
    // The meter is in none of the base lists, so it is switched here.
    meter.setEnabled (on);
}
