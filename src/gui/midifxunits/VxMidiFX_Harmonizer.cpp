/*
 * Fans panel-level calls out to six harmonizer rows and lays them out as an evenly spaced column.
 * Attaching, theming, resetting and restoring each deal with the shared header or power button
 * through inherited helpers and then loop over the rows, so voice-specific work stays in the row
 * class. The rows take their first enabled state from the power button once parameters are
 * attached.
 */
#include "gui/midifxunits/VxMidiFX_Harmonizer.h"

VxMidiFX_Harmonizer::VxMidiFX_Harmonizer (MidiFxHarmonizerData* model)
    : VxMidiFX_UnitPanel (model, MidiFxHarmonizerData::stateType)
{
    setIdentity ("Harmonizer", ".midifxharm", 1.026);
    for (int k = 0; k < 6; ++k)
    {
        addAndMakeVisible (rows[k]);
        rows[k].setRowIndex (k);
    }
    applyColourTheme();
}

VxMidiFX_Harmonizer::~VxMidiFX_Harmonizer() = default;

void VxMidiFX_Harmonizer::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    attachPowerButton (state, "fx_harm_onoff");
    for (auto& row : rows)
        row.attachParameters (state);
    setUnitEnabled (powerButton.getToggleState());
    unitId = 2;
}

void VxMidiFX_Harmonizer::resized()
{
    layoutHeader();
    // Cleared ahead of the early return, so a minimised panel keeps no stale well shape.
    wellPath.clear();
    if (minimiseButton.getToggleState())
        return;

    const int cx = (int) bodyArea.getX(), cy = (int) bodyArea.getY();
    const int cw = (int) bodyArea.getWidth(), ch = (int) bodyArea.getHeight();
    const int mx = (int) (0.035f * (float) cw);
    const int rw = juce::jmax (0, cw - 2 * mx);
    const int rh = (int) (0.13f * (float) ch);
    const int g = juce::jmax (1, (int) (0.026f * (float) ch));
    // Half the height left over by six rows and five gaps becomes the top margin. With ch 310, rh
    // is 40, g is 8 and t is 15: rows start at 15, 63, 111 and so on, and the last ends at 295.
    const int t = (int) ((float) (ch - 5 * g - 6 * rh) * 0.5f);
    if (rw > 0 && rh > 0)
        for (int k = 0; k < 6; ++k)
            rows[k].setBounds (cx + mx, cy + t + k * (rh + g), rw, rh);

    const auto fw = (float) cw, fh = (float) ch;
    wellPath.addRoundedRectangle ((float) cx + 0.02f * fw, (float) cy + 0.02f * fh, juce::jmax (0.0f, 0.96f * fw),
                                  juce::jmax (0.0f, 0.96f * fh), 2.0f);
}

void VxMidiFX_Harmonizer::applyColourTheme()
{
    applyTitleColours();
    for (auto& row : rows)
    {
        row.themeIndex = themeIndex;
        row.applyColourTheme();
    }
    applyHeaderColours();
    repaint();
}

void VxMidiFX_Harmonizer::initialiseUnit()
{
    resetHeader();
    for (auto& row : rows)
        row.resetToDefaults();
}

void VxMidiFX_Harmonizer::loadUnitState (const juce::ValueTree& state)
{
    restoreHeaderState (state);
    for (auto& row : rows)
        row.restoreFromTree (state);
}

void VxMidiFX_Harmonizer::setUnitEnabled (bool on)
{
    for (auto& row : rows)
        row.setEnabled (on);
}
