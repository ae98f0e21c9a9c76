/*
 * Builds and lays out a page of four units around a central panel. One index ties a unit's knob
 * row, octave row, phase row and wave strip together: 0 is top left, 1 top right, 2 bottom left
 * and 3 bottom right. Waveforms arrive by polling: whoever changes a user wavetable sets its dirty
 * flag, and a timer tick clears the flag and copies the table into the strip. Theme changes are
 * passed down to the children by hand.
 */
#include "gui/vecosc/Torvin_VecOscPanel.h"
#include "gui/toolkit/ShowingWatch.h"

#include "models/OscData.h"

#include <array>

namespace
{
int roundOf (float v) { return juce::roundToInt (v); }
} // namespace

Torvin_VecOscPanel::Torvin_VecOscPanel (SynthGlobalData* synth, OscData* osc, juce::ValueTree tree)
    : centre (synth, osc), synthData (synth), oscData (osc), settingsTree (tree)
{
    background.fillColour = themeColour (2).getARGB();
    background.setOpaque (true);

    addAndMakeVisible (divider);
    divider.toBack();

    addAndMakeVisible (centre);
    for (auto& r : octaveRows)
        addAndMakeVisible (r);
    for (auto& r : knobRows)
        addAndMakeVisible (r);
    for (auto& s : waveStrips)
        addAndMakeVisible (s);
    for (auto& r : phaseRows)
        addAndMakeVisible (r);

    // Marks every slot so that the first refresh fills the new strips, even from tables that last
    // changed before this page existed.
    if (oscData != nullptr)
        for (auto& slot : oscData->userWavetables)
            slot.displayDirty.store (true, std::memory_order_release);

    // Sent to the back after the divider, so the opaque background ends up below it; the other
    // order would cover the divider.
    addAndMakeVisible (background);
    background.toBack();
}

Torvin_VecOscPanel::~Torvin_VecOscPanel() = default;

void Torvin_VecOscPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int j = 0; j < 4; ++j)
        knobRows[j].attachParameters (state, j);
    // The strips get the settings tree and their unit number instead of parameters. Copies of a
    // ValueTree share the same underlying data.
    for (int j = 0; j < 4; ++j)
    {
        waveStrips[j].settingsTree = settingsTree;
        waveStrips[j].unitIndex = j;
    }
    for (int j = 0; j < 4; ++j)
        octaveRows[j].attachParameters (state, j);
    for (int j = 0; j < 4; ++j)
        phaseRows[j].attachParameters (state, j);
    centre.attachParameters (state);
    // The tune and fine labels need the octave rows bound first.
    for (auto& k : knobRows)
    {
        k.showPitchText (0);
        k.showPitchText (1);
    }
}

void Torvin_VecOscPanel::refreshWaveDisplays()
{
    if (oscData == nullptr)
        return;

    // The index k also selects a strip, so numWavetables must not exceed the four strips.
    for (int k = 0; k < OscData::numWavetables; ++k)
    {
        // The flag is cleared before the copy, so a change flagged during the copy sets it again
        // and is picked up on the next refresh. Clearing it afterwards could lose that change.
        if (! oscData->userWavetables[k].displayDirty.exchange (false, std::memory_order_acq_rel))
            continue;
        std::array<double, UserWavetableSlot::tableSize> table;
        oscData->copyUserWavetable (table.data(), k);
        waveStrips[k].setWaveDisplay (table.data());
    }
}

void Torvin_VecOscPanel::timerCallback (int id)
{
    // While the page is hidden the flags stay set, so pending changes are drawn on the first tick
    // after it shows.
    if (id == 0 && ShowingWatch::isShowing (*this))
        refreshWaveDisplays();
}

juce::Rectangle<int> Torvin_VecOscPanel::centreBounds() const
{
    // The fractions leave equal margins, 24% at each side and 18% above and below. A 1000 x 600
    // panel gives x 240, y 108, width 520 and height 384.
    const float W = (float) getWidth(), H = (float) getHeight();
    return { roundOf (0.24f * W), roundOf (0.18f * H), roundOf (0.52f * W), roundOf (0.64f * H) };
}

void Torvin_VecOscPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    background.setBounds (0, 0, W, H);
    updateDividerShape();
    centre.setBounds (centreBounds());

    // These must keep the fractions and rounding of centreBounds, or the side columns no longer
    // line up with the centre.
    const int A = roundOf (0.24f * (float) W);
    const int T = roundOf (0.18f * (float) H);
    const int centreW = roundOf (0.52f * (float) W);
    const int centreH = roundOf (0.64f * (float) H);

    // Knob rows in the top and bottom bands.
    const int Wp = W - 2;
    // An odd pixel goes to the left half: W = 1001 gives Wp = 999, L = 499 and R = 500.
    const int L = Wp / 2;
    const int R = Wp - L;
    const int E = juce::jlimit (2, 8, (int) (0.025f * (float) R));
    const int F = juce::jlimit (2, 8, (int) (0.025f * (float) L));
    const int bandH = juce::jmax (T - 4, 0);
    const int bottomY = (int) (0.82f * (float) H + 2.0f) + 1;
    knobRows[0].setBounds (2, 2, juce::jmax (R - E - 2, 0), bandH);
    knobRows[1].setBounds (R + F + 2, 2, juce::jmax (L - F - 2, 0), bandH);
    knobRows[2].setBounds (2, bottomY, juce::jmax (R - E - 2, 0), bandH);
    knobRows[3].setBounds (R + F + 2, bottomY, juce::jmax (L - F - 2, 0), bandH);

    // Side columns: octave row next to the knobs, then the phase row, then
    // the wave strip towards the horizontal centre line.
    const int P = juce::jmax (A - 4, 0);
    // Height of one side area, ending 2 pixels short of the middle. With H = 600 and T = 108, S is
    // 190: the upper area spans 108 to 298 and the lower one 302 to 492.
    const int S = juce::jmax (H / 2 - 2 - T, 0);
    int X = (int) (0.04f * (float) P);
    if (X < 3)
        X = 2;
    const int U = juce::jlimit (2, 12, (int) (0.045f * (float) P));
    const int oct = (int) (0.15f * (float) S);

    for (int unit = 0; unit < 4; ++unit)
    {
        const bool right = unit == 1 || unit == 3;
        const bool lower = unit >= 2;
        const int x = right ? A + centreW + 2 : 2;
        const int areaTop = lower ? T + centreH - S : T;

        // The lower units mirror the upper ones, so the octave row stays next to the knobs. With S
        // = 190 and oct = 28, the upper rows start at 108 and 138, the lower ones at 464 and 434.
        const int octY = lower ? areaTop + S - oct : areaTop;
        const int phaseY = lower ? octY - 2 - oct : octY + oct + 2;
        octaveRows[unit].setBounds (x + X, octY, juce::jmax (P - 2 * X, 0), oct);
        phaseRows[unit].setBounds (x + X + 1, phaseY, juce::jmax (P - 2 * (X + 1), 0), oct);

        // Takes what the two rows and the 5 pixels of gaps leave: 190 - 56 - 5 = 129. A very small
        // panel gives 0 rather than a negative height.
        const int waveH = juce::jmax (S - 2 * oct - 2 - 1 - 2, 0);
        const int waveY = lower ? areaTop : phaseY + oct + 1;
        waveStrips[unit].setBounds (x + U, waveY, juce::jmax (P - 2 * U, 0), waveH);
    }
}

// Depends on both the size and the theme, so resized and applyColourTheme each call it. The lines
// are filled rectangles one pixel thick.
void Torvin_VecOscPanel::updateDividerShape()
{
    const int W = getWidth(), H = getHeight();
    dividerPath.clear();
    dividerPath.addRectangle (0.0f, (float) (H / 2), (float) W, 1.0f);
    dividerPath.addRectangle ((float) (W / 2), 0.0f, 1.0f, (float) H);
    divider.setPath (dividerPath);
    divider.setFill (juce::Colour (themeIndex == 9 ? 0xff212121 : 0xff262626));
}

void Torvin_VecOscPanel::applyColourTheme()
{
    accentColour = themeColour (2).getARGB();
    background.fillColour = themeColour (2).getARGB();
    background.repaint();

    auto apply = [this] (VxGuiBase& child)
    {
        // The index goes in first, so the child's applyColourTheme already sees the new theme.
        child.themeIndex = themeIndex;
        child.applyColourTheme();
    };
    apply (centre);
    for (auto& r : knobRows)
        apply (r);
    for (auto& s : waveStrips)
        apply (s);
    for (auto& r : octaveRows)
        apply (r);
    for (auto& r : phaseRows)
        apply (r);
    updateDividerShape();
    repaint();
}

void Torvin_VecOscPanel::setValuePopupEnabled (bool on)
{
    for (auto& r : knobRows)
        r.setValuePopupEnabled (on);
}
