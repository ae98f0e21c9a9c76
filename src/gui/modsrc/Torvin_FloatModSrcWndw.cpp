/*
 * Shows its own set of modulator pages under a visible tab bar. The constructor builds the step
 * pages, adds all pages as tabs that do not own them, and then binds the step pages to the
 * parameters. Clicking the last tab asks the owner panel to close the window.
 */
#include "gui/modsrc/Torvin_FloatModSrcWndw.h"

#include "gui/modsrc/Torvin_ModSrcPanel.h"

Torvin_FloatModSrcWndw::Torvin_FloatModSrcWndw (juce::AudioProcessorValueTreeState& state, LfoData* lfo, StepSeqData* stepSeq,
                                                SahData& sah, juce::ValueTree mpenvMaster, Torvin_ModSrcPanel* o)
    : lfoPage (state, lfo), sahPage (state, sah), owner (o)
{
    for (int u = 0; u < 3; ++u)
        stepPages[(size_t) u] = std::make_unique<Torvin_StepSeqUnitPanel> (stepSeq, mpenvMaster, u);

    tabs.setLookAndFeel (&tabLook);
    addAndMakeVisible (tabs);
    tabs.setColour (juce::TabbedComponent::outlineColourId, juce::Colour (palette->getEntry (1073)));
    tabs.setColour (juce::TabbedButtonBar::tabOutlineColourId, juce::Colour (palette->getEntry (1073)));
    tabs.setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colour (palette->getEntry (1071)));
    tabs.setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colour (palette->getEntry (1072)));
    tabs.setOutline (0);

    const juce::Colour tabColour (palette->getEntry (1070));
    tabs.addTab ("LFO 1/2", tabColour, &lfoPage, false);
    tabs.addTab ("Sample&Hold", tabColour, &sahPage, false);
    for (int u = 0; u < 3; ++u)
        tabs.addTab ("StepSEQ/MPEnv " + juce::String (u + 1), tabColour, stepPages[(size_t) u].get(), false);
    tabs.addTab ("Close", tabColour, nullptr, false);

    // The close tab has no content; its work is done by the button's click handler, which does
    // nothing without an owner.
    if (auto* close = tabs.getTabbedButtonBar().getTabButton (closeTab))
        close->onClick = [this]
        {
            if (owner != nullptr)
                owner->closeFloatingModWindow();
        };

    for (auto& page : stepPages)
        page->attachParameters (state);
}

Torvin_FloatModSrcWndw::~Torvin_FloatModSrcWndw()
{
    // The pages are destroyed before tabs, so their pointers are dropped first.
    tabs.clearTabs();
    tabs.setLookAndFeel (nullptr);
}

void Torvin_FloatModSrcWndw::showPage (int page)
{
    tabs.setCurrentTabIndex (juce::jlimit (0, closeTab, page));
    repaint();
}

void Torvin_FloatModSrcWndw::resized()
{
    // The tab bar takes 8% of the height within 10 to 40 pixels: a height of 300 gives 24, 100
    // gives 10 and 600 gives 40. The depth is passed on only when it changes.
    const int depth = juce::jlimit (10, 40, (int) (0.08f * (float) getHeight()));
    if (depth != tabDepth)
    {
        tabDepth = depth;
        tabs.setTabBarDepth (depth);
    }
    tabs.setBounds (1, 1, juce::jmax (0, getWidth() - 2), juce::jmax (0, getHeight() - 2));
}
