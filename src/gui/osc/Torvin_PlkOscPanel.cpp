/*
 * Places two plucked-string units side by side above a full-width sub strip, with thin dividers
 * between the three areas. Parameters and theme changes are handed on to all three children, the
 * value popup switch to the two units. The dividers get their geometry in resized() and their
 * colour both there and in applyColourTheme(), since either can happen without the other.
 */
#include "gui/osc/Torvin_PlkOscPanel.h"

namespace
{
int tr (float v) { return (int) v; }
int nn (int v) { return juce::jmax (0, v); }
} // namespace

Torvin_PlkOscPanel::Torvin_PlkOscPanel()
{
    setOpaque (true);
    addAndMakeVisible (dividerDrawable);
    addAndMakeVisible (units[0]);
    addAndMakeVisible (units[1]);
    addAndMakeVisible (sub);
}

Torvin_PlkOscPanel::~Torvin_PlkOscPanel() = default;

void Torvin_PlkOscPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    units[0].attachParameters (state);
    units[1].attachParameters (state);
    sub.attachParameters (state);
}

void Torvin_PlkOscPanel::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (2));
}

void Torvin_PlkOscPanel::resized()
{
    const int W = nn (getWidth() - 4), H = nn (getHeight() - 2);
    const int U = tr (0.85f * (float) H);
    const int half = W / 2;
    const int c = juce::jlimit (1, 10, tr (0.015f * (float) half));
    const int r = juce::jlimit (1, 8, tr (0.015f * (float) U));
    // For W = 600 and H = 210, U = 178, c = 4 and r = 2, so the second unit starts at x = 306 and
    // is 292 wide. The sub strip then takes y = 182 to 211.
    for (int i = 0; i < 2; ++i)
        units[i].setBounds (2 + i * half + c, 1 + r, nn (half - 2 * c), nn (U - 2 * r));
    const int gap = tr (0.1f * (float) (H - U));
    sub.setBounds (2, U + 1 + gap, W, nn (H + 1 - (U + 1 + gap)));

    dividers.clear();
    dividers.addRectangle (2.0f + (float) W / 2.0f - 0.3f, 1.0f, 0.6f, (float) U);
    dividers.addRectangle (2.0f, (float) (U + 1), (float) W, 1.0f);
    dividerDrawable.setPath (dividers);
    dividerDrawable.setFill (themeColour (6).darker (0.7f));
}

void Torvin_PlkOscPanel::applyColourTheme()
{
    for (VxGuiBase* p : { (VxGuiBase*) &units[0], (VxGuiBase*) &units[1], (VxGuiBase*) &sub })
    {
        p->themeIndex = themeIndex;
        p->applyColourTheme();
    }
    dividerDrawable.setFill (themeColour (6).darker (0.7f));
    repaint();
}

void Torvin_PlkOscPanel::setValuePopupEnabled (bool on)
{
    units[0].setValuePopupEnabled (on);
    units[1].setValuePopupEnabled (on);
}
