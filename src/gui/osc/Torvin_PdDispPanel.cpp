/*
 * Shows the phase-distortion curve of one oscillator at a time, with a caption above it and the
 * selector buttons below. The choice travels in a loop: the constructor restores it from the UI
 * state tree by switching a selector button on, and selectDisplayedOsc() reads the index back from
 * the selector, passes it to the view, schedules a recompute and writes it to the tree.
 */
#include "gui/osc/Torvin_PdDispPanel.h"

#include "gui/laf/VxStyleProperties.h"

namespace
{
int tr (float v) { return (int) v; }
int nn (int v) { return juce::jmax (0, v); }
} // namespace

Torvin_PdDispPanel::Torvin_PdDispPanel (OscData* data, juce::ValueTree uiState) : view (data), tree (uiState)
{
    panelColour = themeColour (2).getARGB();
    addAndMakeVisible (view);
    addAndMakeVisible (selector);

    int stored = 0;
    if (tree.isValid())
        stored = tree.getProperty ("pddisposcindex", 0).toString().getIntValue();
    // The tree stores the index as a double, so "1.0" parses to 1; a missing or unreadable value
    // gives 0. The limit keeps an out-of-range number from indexing past the buttons.
    stored = juce::jlimit (0, PdDispSelectButton::buttonCount - 1, stored);
    selector.buttons[stored].setToggleState (true, juce::sendNotificationSync);

    addAndMakeVisible (caption);
    caption.setLookAndFeel (&labelLook.get());
    caption.setText ("Osc Disp", juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setEditable (false, false, false);
    caption.setColour (juce::Label::backgroundColourId, themeColour (2));
    caption.setColour (juce::Label::textColourId, themeColour (2).darker (3.0f));
    VxStyleProperties::writeNumber (caption, "fontsize", 1.05);
    VxStyleProperties::writeText (caption, "fontface", "Medium");

    selectDisplayedOsc();
}

Torvin_PdDispPanel::~Torvin_PdDispPanel()
{
    // The caption must drop the shared look before labelLook gives up its reference to it.
    caption.setLookAndFeel (nullptr);
}

void Torvin_PdDispPanel::selectDisplayedOsc()
{
    const int index = selector.getSelectedIndex();
    view.displayedOsc = index;
    view.startTimer (PdOscDisp::recomputeTimer, 5);
    if (tree.isValid())
        tree.setProperty ("pddisposcindex", (double) index, nullptr);
}

void Torvin_PdDispPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    const int g = juce::jlimit (2, 8, tr (0.065f * (float) W));
    const int h0 = nn (H - 4);
    const int gy = juce::jmin (h0, juce::jlimit (2, 8, tr (0.03f * (float) h0)));
    const int cw = nn (W - 2 * g);
    const int r = h0 - gy;
    const int c = juce::jmin (r, tr (0.11f * (float) r));
    const int s = juce::jmax (2, tr (0.045f * (float) r));
    const int s1 = juce::jmin (r - c, s);
    // The view is never taller than it is wide. With W = 160 and H = 214, cw is 144 and 173 px are
    // free, so d = 144, s2 = 9 and e = 20 remains for the selector.
    const int d = nn (juce::jmin (cw, r - c - s1));
    const int s2 = nn (juce::jmin (r - c - s1 - d, s));
    const int e = nn (r - c - s1 - d - s2);
    caption.setBounds (g, gy + 2, cw, c);
    const int y2 = gy + 2 + c + s1;
    view.setBounds (g, y2, cw, d);
    selector.setBounds (g, y2 + d + s2, cw, juce::jmin (e, tr (0.9f * (float) e)));
}

void Torvin_PdDispPanel::applyColourTheme()
{
    panelColour = themeColour (2).getARGB();
    caption.setColour (juce::Label::backgroundColourId, themeColour (2));
    caption.setColour (juce::Label::textColourId, themeColour (10));
    view.themeIndex = themeIndex;
    view.applyColourTheme();
    selector.themeIndex = themeIndex;
    selector.applyColourTheme();
    repaint();
}
