#pragma once

#include "gui/modsrc/Torvin_SahMainPanel.h"
#include "gui/toolkit/VxGuiBase.h"

// The bottom-right modulation panel: a row of page buttons ("LFO 1 & 2",
// "S&H", "SEQ/MEnv1" to "SEQ/MEnv3", "Close") over the pages. Of the pages
// the sample-and-hold page is built; the others are empty slots.
class Torvin_BtmModPanel : public VxGuiBase
{
public:
    static constexpr int numPages = 6;
    static constexpr int closePage = 5;

    Torvin_BtmModPanel (juce::AudioProcessorValueTreeState& state, SahData& sah, juce::ValueTree uiState);
    ~Torvin_BtmModPanel() override;

    void resized() override;
    void buttonClicked (juce::Button* button) override;

    int getNumPageButtons() const noexcept { return pageButtons.size(); }
    juce::Button* getPageButton (int index) const noexcept { return pageButtons[index]; }

    // The selected button's page: tab 0..4 shown and stored as "btm_modsel";
    // "Close" hides the panel through the main panel.
    void showSelectedPage();
    void restoreFromState();
    void setCurrentTab (int tab);
    // SEQ/MEnv pages: default envelope shapes and step-sequencer mode.
    virtual void resetEnvelopePages() {}

    int currentTab = 0;
    Torvin_SahMainPanel sahPage;

private:
    void showCurrentPage();

    juce::ValueTree uiStateTree;
    juce::OwnedArray<juce::TextButton> pageButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_BtmModPanel)
};
