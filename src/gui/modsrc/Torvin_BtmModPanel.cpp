/*
 * Hosts the modulator pages in a tabbed component and switches them from a separate button row.
 * The constructor picks the start page from the state tree; later, showSelectedPage() reads the
 * selector, shows the page and stores its index, while the close choice goes to the main panel
 * instead. Pages belong to this panel, and the tabs only point to them.
 */
#include "gui/modsrc/Torvin_BtmModPanel.h"

#include "gui/editor/Torvin_MainPanel.h"

Torvin_BtmModPanel::Torvin_BtmModPanel (juce::AudioProcessorValueTreeState& state, LfoData* lfo, StepSeqData* stepSeq,
                                        SahData& sah, juce::ValueTree mpenvMaster, juce::ValueTree uiState)
    : lfoPage (state, lfo), sahPage (state, sah), uiStateTree (uiState)
{
    for (int u = 0; u < 3; ++u)
        stepPages[(size_t) u] = std::make_unique<Torvin_StepSeqUnitPanel> (stepSeq, mpenvMaster, u);

    addAndMakeVisible (selector);

    addAndMakeVisible (tabs);
    tabs.setOutline (0);
    tabs.setTabBarDepth (0);
    const auto clear = juce::Colours::transparentBlack;
    // The false argument tells the tabs not to delete the page, which is a member here.
    tabs.addTab ("LFO 1/2", clear, &lfoPage, false);
    tabs.addTab ("Sample&Hold", clear, &sahPage, false);
    for (int u = 0; u < 3; ++u)
        tabs.addTab ("StepSEQ/MPEnv " + juce::String (u + 1), clear, stepPages[(size_t) u].get(), false);
    // The tab without content occupies index 5, so selecting it shows an empty area.
    tabs.addTab ("Close", clear, nullptr, false);

    const int stored = juce::jlimit (0, numPages - 1, (int) uiStateTree.getProperty ("btm_modsel", 0));
    // The button is set without a notification, so the selector's index and hidden slider are
    // brought into line by hand.
    selector.getButton (stored)->setToggleState (true, juce::dontSendNotification);
    selector.currentIndex = stored;
    selector.hiddenSlider.setValue (stored, juce::dontSendNotification);
    // A stored 5 has no page of its own, so the first page is shown behind it.
    currentTab = stored < closePage ? stored : 0;
    showCurrentPage();

    for (auto& page : stepPages)
        page->attachParameters (state);
}

Torvin_BtmModPanel::~Torvin_BtmModPanel()
{
    // Members are destroyed in reverse order, so the pages go before tabs; clearing first drops
    // the pointers to them.
    tabs.clearTabs();
}

void Torvin_BtmModPanel::applyColourTheme()
{
    frameColour = palette->getColour (30, themeIndex);
    repaint();
}

void Torvin_BtmModPanel::paintOverChildren (juce::Graphics& g)
{
    g.setColour (frameColour);
    g.fillPath (framePath);
    g.setColour (juce::Colour (0xff585858));
    g.fillPath (separatorPath);
}

void Torvin_BtmModPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    const float inner = (float) juce::jmax (0, H - 2);

    framePath.clear();
    juce::Path frame;
    frame.addRectangle (1.0f, 1.0f, (float) juce::jmax (0, W - 2), inner);
    juce::PathStrokeType (1.0f).createStrokedPath (framePath, frame);

    // The selector takes the top tenth. At a height of 246, inner is 244 and h is 24.4: the
    // buttons are 22 high and end at 24, the separator lies at 24.9, and the pages run from 27 to
    // 244.
    const float h = 0.1f * inner;
    const int selectorW = juce::roundToInt ((float) (W - 2)) - 2, selectorH = juce::roundToInt (h) - 2;

    selector.setBounds (2, 2, juce::jmax (0, selectorW), juce::jmax (0, selectorH));

    separatorPath.clear();
    juce::Path line;
    line.startNewSubPath (1.5f, h + 0.5f);
    line.lineTo ((float) W - 1.5f, h + 0.5f);
    juce::PathStrokeType (1.0f).createStrokedPath (separatorPath, line);

    if (tabs.getTabBarDepth() != 0)
        tabs.setTabBarDepth (0);
    tabs.setBounds (2, juce::roundToInt (h + 2.5f), juce::jmax (0, juce::roundToInt ((float) (W - 2)) - 3),
                    juce::jmax (0, juce::roundToInt (0.9f * inner) - 3));
}

void Torvin_BtmModPanel::setCurrentTab (int tab)
{
    // Whatever is outside 0 to 4 becomes -1, which showCurrentPage() maps to the empty tab.
    currentTab = (tab >= 0 && tab < closePage) ? tab : -1;
    showCurrentPage();
}

void Torvin_BtmModPanel::showCurrentPage()
{
    tabs.setCurrentTabIndex (currentTab >= 0 ? currentTab : closePage);
}

void Torvin_BtmModPanel::showSelectedPage()
{
    const int selected = selector.getSelectedPage();

    if (selected == closePage)
    {
        if (auto* main = findParentComponentOfClass<Torvin_MainPanel>())
            main->hideBottomModPanel();
        // Leaving here keeps "btm_modsel" at the last real page, so closing is not remembered as a
        // selection.
        return;
    }

    setCurrentTab (selected);
    uiStateTree.setProperty ("btm_modsel", selected, nullptr);
}

void Torvin_BtmModPanel::restoreFromState()
{
    const int page = juce::jlimit (0, numPages - 1, (int) uiStateTree.getProperty ("btm_modsel", 0));
    selector.getButton (page)->setToggleState (true, juce::sendNotification);
    showSelectedPage();
    for (auto& stepPage : stepPages)
        stepPage->envelopeEditor.reloadFromMasterTree();
}

void Torvin_BtmModPanel::resetEnvelopePages()
{
    for (auto& page : stepPages)
    {
        page->setMode (0);
        page->refreshEnvelope (true);
        page->updateModeVisibility();
    }
}
