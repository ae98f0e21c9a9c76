/*
 * Lays out and coordinates the PD oscillator mode: a unit at each side, with the curve display
 * above the sub strip in the middle column. Parameter attachment, reset and theme changes are
 * passed on to the children. Until a voice has started, shape edits reach the curve through
 * updateDisplayShape(), which writes into the display's view and starts its recompute timer. The
 * separator path is built in resized() and kept, so a theme change can recolour it without a new
 * layout.
 */
#include "gui/osc/Torvin_PdOscPanel.h"

namespace
{
int tr (float v) { return (int) v; }
int nn (int v) { return juce::jmax (0, v); }
} // namespace

Torvin_PdOscPanel::Torvin_PdOscPanel (SynthGlobalData* globalData, OscData* data, juce::ValueTree uiState)
    : display (data, uiState), synthGlobalData (globalData), oscData (data)
{
    // Being opaque obliges paint() to cover the whole area, which its fillAll() does.
    setOpaque (true);
    addAndMakeVisible (separatorDrawable);
    separatorDrawable.toBack();
    addAndMakeVisible (units[0]);
    addAndMakeVisible (units[1]);
    addAndMakeVisible (display);
    addAndMakeVisible (sub);
}

Torvin_PdOscPanel::~Torvin_PdOscPanel() = default;

void Torvin_PdOscPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    units[0].attachParameters (state);
    units[1].attachParameters (state);
    sub.attachParameters (state);
}

void Torvin_PdOscPanel::resetToDefaults()
{
    units[0].resetToDefaults();
    units[1].resetToDefaults();
    sub.resetToDefaults (1);
    if (! display.selector.buttons[0].getToggleState())
        display.selector.buttons[0].setToggleState (true, juce::sendNotificationSync);
}

// Gives way as soon as lastStartedVoice is no longer -1; a null synthGlobalData counts as no voice
// started. Units other than 0 and 1 are ignored, because the number indexes two arrays.
void Torvin_PdOscPanel::updateDisplayShape (float x, float y, int unit)
{
    if (synthGlobalData != nullptr && synthGlobalData->lastStartedVoice.load (std::memory_order_relaxed) != -1)
        return;
    if (unit != 0 && unit != 1)
        return;
    const float yMul = oscData != nullptr ? oscData->units[unit].pdYRange.value.load (std::memory_order_relaxed) : 1.0f;
    display.view.shapes[unit] = { yMul, y, x };
    display.view.startTimer (PdOscDisp::recomputeTimer, 5);
}

void Torvin_PdOscPanel::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (2));
}

void Torvin_PdOscPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    const int w = nn (W - 4), h = nn (H - 2);
    const int a = juce::jmin (w, tr (0.38f * (float) w));
    const int u = juce::jmin (h, tr (0.99f * (float) h));
    const int a2 = juce::jmin (a, w - a);
    const int m = w - a - a2;
    const int g = juce::jmax (2, tr (0.035f * (float) m));
    // With W = 514 and H = 212, each unit is 193 wide and m = 124, so g = 4, mx = 199 and mw =
    // 116. The second unit then starts at 319 and ends at 512, 2 px before the right edge.
    const int mx = a + 2 + g;
    const int mw = nn (m - 2 * g);
    units[0].setBounds (2, 1, a, u);
    units[1].setBounds (m + a + 2, 1, a2, u);
    const int s = juce::jmin (u, tr (0.55f * (float) u));
    display.setBounds (mx + 2, 3, nn (mw - 4), nn (u - s - 4));
    // Continuing with u = 207 and s = 113, k is 7: the horizontal separator lies at y = 95 and the
    // sub strip runs from 102 to 208, level with the bottom of the units.
    const int k = juce::jmin (s, juce::jlimit (2, 8, tr (0.07f * (float) nn (mw - 6))));
    sub.setBounds (mx + 3, u - s + 1 + k, nn (mw - 6), nn (s - k));

    separatorDrawable.setBounds (getLocalBounds());
    separators.clear();
    separators.addRectangle ((float) (mx - 1), 1.0f, 1.0f, (float) u);
    separators.addRectangle ((float) (mx + mw), 1.0f, 1.0f, (float) u);
    separators.addRectangle ((float) mx, (float) (u - s + 1), (float) mw, 1.0f);
    rebuildSeparators();
}

void Torvin_PdOscPanel::rebuildSeparators()
{
    separatorDrawable.setFill (themeColour (6).darker (0.5f));
    separatorDrawable.setPath (separators);
    separatorDrawable.repaint();
}

void Torvin_PdOscPanel::applyColourTheme()
{
    // The casts give the braced list one element type, which the loop needs. Each child receives
    // the theme index before it is told to recolour.
    for (VxGuiBase* p : { (VxGuiBase*) &units[0], (VxGuiBase*) &units[1], (VxGuiBase*) &display, (VxGuiBase*) &sub })
    {
        p->themeIndex = themeIndex;
        p->applyColourTheme();
    }
    rebuildSeparators();
    repaint();
}

void Torvin_PdOscPanel::setValuePopupEnabled (bool on)
{
    units[0].setValuePopupEnabled (on);
    units[1].setValuePopupEnabled (on);
}
