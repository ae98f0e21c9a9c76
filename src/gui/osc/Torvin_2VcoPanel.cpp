/*
 * Arranges two oscillator units at the sides of a middle column that holds a captioned sync button
 * above a sub strip. Binding, reset and theme calls are passed on to the three child panels, while
 * the panel handles the sync button itself. The constructor gives the button and caption starting
 * colours; applyColourTheme later replaces most of them using other theme entries and also brings
 * the children to the same theme.
 */
#include "gui/osc/Torvin_2VcoPanel.h"

#include "gui/laf/VxStyleProperties.h"
#include "gui/osc/OscUnitControls.h"
#include "gui/toolkit/VxButtonAttachment.h"

namespace
{
int tr (float v) { return (int) v; }
int nn (int v) { return juce::jmax (0, v); }
} // namespace

Torvin_2VcoPanel::Torvin_2VcoPanel()
{
    // Opaque promises JUCE that the whole area gets painted, which paint keeps by filling it.
    // Parents are then not drawn behind the panel.
    setOpaque (true);
    addAndMakeVisible (units[0]);
    addAndMakeVisible (units[1]);

    addAndMakeVisible (syncButton);
    syncButton.setButtonText ("Osc Sync");
    syncButton.setLookAndFeel (&syncLook.get());
    syncButton.setClickingTogglesState (true);
    VxStyleProperties::writeColour (syncButton, "bgcolor", themeColour (2));
    syncButton.setColour (juce::TextButton::buttonColourId, themeColour (2).darker (0.1f));
    syncButton.setColour (juce::TextButton::buttonOnColourId, themeColour (24));
    syncButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff606060));
    syncButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff202020));

    addAndMakeVisible (sub);
    OscUnitControls::addPlainLabel (*this, syncCaption, "OSC1 > OSC2", labelLook.get(), 0.82, "SemiBold");
    syncCaption.setColour (juce::Label::backgroundColourId, themeColour (2));
    syncCaption.setColour (juce::Label::textColourId, juce::Colour (0xff686868));
}

Torvin_2VcoPanel::~Torvin_2VcoPanel()
{
    syncAttachment.reset();
    syncButton.setLookAndFeel (nullptr);
    syncCaption.setLookAndFeel (nullptr);
}

void Torvin_2VcoPanel::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    units[0].attachParameters (state);
    units[1].attachParameters (state);
    sub.attachParameters (state);
    // Resetting first means the old attachment is gone before the new one is built. Assignment
    // alone would have both listening to the button for a moment.
    syncAttachment.reset();
    if (state.getParameter ("synth_oscsync") != nullptr)
        syncAttachment = std::make_unique<VxButtonAttachment> (state, "synth_oscsync", syncButton);
    syncButton.setParameterId ("synth_oscsync");
}

void Torvin_2VcoPanel::resetToDefaults()
{
    units[0].resetToDefaults();
    units[1].resetToDefaults();
    sub.resetToDefaults (1);
    // Only a button that is on gets switched, so a reset sends no notification when sync is
    // already off.
    if (syncButton.getToggleState())
        syncButton.setToggleState (false, juce::sendNotificationSync);
}

void Torvin_2VcoPanel::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (2));
}

// Side units take 40% each of the width less 4, and the middle gets the rest. At 504 by 302 the
// units are 200 wide and 292 high, the second starts at x 302, and the middle is 100 wide.
void Torvin_2VcoPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    const int a = nn (W - 4);
    const int u = juce::jmin (a, tr (0.4f * (float) a));
    const int u2 = juce::jmin (a - u, u);
    const int m = a - u - u2;
    const int hu = juce::jmin (nn (H - 2), tr (0.975f * (float) nn (H - 2)));
    units[0].setBounds (2, 1, u, hu);
    units[1].setBounds (a - u2 + 2, 1, u2, hu);

    const int gm = tr (0.1f * (float) m);
    const int mx = u + 2 + gm;
    const int mw = nn (m - 2 * gm);
    const int top = juce::jmin (hu, tr (0.3f * (float) hu));
    const int below = hu - top;

    const int g2 = tr (0.08f * (float) mw);
    // Whatever the 72% share leaves of the top zone: with top = 87 that is 87 - 62 = 25.
    const int bh = nn (top - juce::jmin (top, tr (0.72f * (float) top)));
    syncButton.setBounds (mx + g2, tr (0.1625f * (float) H), nn (mw - 2 * g2), bh);

    const int lh = tr (0.6f * (float) bh);
    const int g3 = tr (0.05f * (float) syncButton.getWidth());
    // Placed upwards from the button, so the button's bounds must be set first. With the button at
    // y 49 and lh = 15, the caption starts at 32 and is 13 high, ending 4 pixels above the button.
    syncCaption.setBounds (syncButton.getX() + g3, syncButton.getY() - juce::jmax (1, tr (0.25f * (float) lh)) - lh + 1,
                           nn (syncButton.getWidth() - 2 * g3), nn (lh - 2));

    const int sh = juce::jmin (below, tr (0.9f * (float) below));
    const int g4 = tr (0.05f * (float) sh);
    // Measured up from the units' bottom edge: for hu = 292 and sh = 184 the strip starts at 118
    // and ends at 284.
    sub.setBounds (mx + 2, hu - sh + g4 + 1, nn (mw - 4), nn (sh - 2 * g4));
}

void Torvin_2VcoPanel::applyColourTheme()
{
    // The casts give the list a single element type, since the units and the strip are of
    // different classes.
    for (VxGuiBase* p : { (VxGuiBase*) &units[0], (VxGuiBase*) &units[1], (VxGuiBase*) &sub })
    {
        p->themeIndex = themeIndex;
        p->applyColourTheme();
    }
    VxStyleProperties::writeColour (syncButton, "bgcolor", themeColour (2));
    syncButton.setColour (juce::TextButton::buttonColourId, themeColour (12));
    syncButton.setColour (juce::TextButton::buttonOnColourId, themeColour (11));
    syncButton.setColour (juce::TextButton::textColourOffId, themeColour (14));
    syncButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff202020));
    syncCaption.setColour (juce::Label::backgroundColourId, themeColour (2));
    syncCaption.setColour (juce::Label::textColourId, themeColour (10));
    repaint();
}

// Reaches the two oscillator units only; the sub strip is not told.
void Torvin_2VcoPanel::setValuePopupEnabled (bool on)
{
    units[0].setValuePopupEnabled (on);
    units[1].setValuePopupEnabled (on);
}
