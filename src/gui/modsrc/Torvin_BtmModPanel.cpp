#include "gui/modsrc/Torvin_BtmModPanel.h"

#include "gui/editor/Torvin_MainPanel.h"

Torvin_BtmModPanel::Torvin_BtmModPanel (juce::AudioProcessorValueTreeState& state, SahData& sah, juce::ValueTree uiState)
    : sahPage (state, sah), uiStateTree (uiState)
{
    addChildComponent (sahPage);
    for (const auto* text : { "LFO 1 & 2", "S&H", "SEQ/MEnv1", "SEQ/MEnv2", "SEQ/MEnv3", "Close" })
    {
        auto* button = pageButtons.add (new juce::TextButton (text));
        button->setClickingTogglesState (true);
        button->setRadioGroupId (1000);
        button->addListener (this);
        addAndMakeVisible (button);
    }
    pageButtons[0]->setToggleState (true, juce::dontSendNotification);
    showCurrentPage();
}

Torvin_BtmModPanel::~Torvin_BtmModPanel()
{
    for (auto* button : pageButtons)
        button->removeListener (this);
}

void Torvin_BtmModPanel::resized()
{
    auto area = getLocalBounds();
    auto row = area.removeFromTop (juce::jmax (1, getHeight() / 10));
    const int w = row.getWidth() / numPages;
    for (auto* button : pageButtons)
        button->setBounds (row.removeFromLeft (w));
    sahPage.setBounds (area);
}

void Torvin_BtmModPanel::setCurrentTab (int tab)
{
    currentTab = (tab >= 0 && tab < closePage) ? tab : -1;
    showCurrentPage();
}

void Torvin_BtmModPanel::showCurrentPage()
{
    sahPage.setVisible (currentTab == 1);
}

void Torvin_BtmModPanel::buttonClicked (juce::Button* button)
{
    if (button->getToggleState())
        showSelectedPage();
}

void Torvin_BtmModPanel::showSelectedPage()
{
    int selected = 0;
    for (int i = 0; i < pageButtons.size(); ++i)
        if (pageButtons[i]->getToggleState())
            selected = i;

    if (selected == closePage)
    {
        if (auto* main = findParentComponentOfClass<Torvin_MainPanel>())
            main->hideBottomModPanel();
        return;
    }

    setCurrentTab (selected);
    uiStateTree.setProperty ("btm_modsel", selected, nullptr);
}

void Torvin_BtmModPanel::restoreFromState()
{
    const int page = juce::jlimit (0, numPages - 1, (int) uiStateTree.getProperty ("btm_modsel", 0));
    pageButtons[page]->setToggleState (true, juce::dontSendNotification);
    showSelectedPage();
}
