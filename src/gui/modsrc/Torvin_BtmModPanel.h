#pragma once

#include "gui/modsrc/ModSelButton.h"
#include "gui/modsrc/Torvin_LfoPanel.h"
#include "gui/modsrc/Torvin_SahMainPanel.h"
#include "gui/modsrc/Torvin_StepSeqUnitPanel.h"
#include "gui/toolkit/VxGuiBase.h"

// The bottom-right modulation area: a segmented row of page buttons
// ("LFO 1 & 2", "S&H", "SEQ/MEnv1" to "SEQ/MEnv3", "Close") over the pages,
// held by a tabbed component without a tab bar. The shown page is stored as
// "btm_modsel" in the editor-state tree.
class Torvin_BtmModPanel : public VxGuiBase
{
public:
    static constexpr int numPages = 6;
    static constexpr int closePage = 5;

    Torvin_BtmModPanel (juce::AudioProcessorValueTreeState& state, LfoData* lfo, StepSeqData* stepSeq, SahData& sah,
                        juce::ValueTree mpenvMaster, juce::ValueTree uiState);
    ~Torvin_BtmModPanel() override;

    void resized() override;
    void applyColourTheme() override;

    int getNumPageButtons() const noexcept { return ModSelButton::buttonCount; }
    juce::Button* getPageButton (int index) const noexcept { return selector.getButton (index); }

    // The selected button's page: tab 0..4 shown and stored as "btm_modsel";
    // "Close" hides the panel through the main panel.
    void showSelectedPage();
    // The stored page selected and shown; the envelope editors reload their
    // points from the master tree.
    void restoreFromState();
    void setCurrentTab (int tab);
    // "Initialize": default envelope shapes on the three step pages, handed
    // to the engine and the state whether or not a page is showing.
    virtual void resetEnvelopePages();

    Torvin_StepSeqUnitPanel& getStepPage (int unit) noexcept { return *stepPages[(size_t) juce::jlimit (0, 2, unit)]; }

    int currentTab = 0;
    ModSelButton selector;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    Torvin_LfoPanel lfoPage;
    std::array<std::unique_ptr<Torvin_StepSeqUnitPanel>, 3> stepPages;
    Torvin_SahMainPanel sahPage;

private:
    void showCurrentPage();

    juce::Path framePath, separatorPath;
    juce::Colour frameColour { 0xff585858 };
    juce::ValueTree uiStateTree;

    void paintOverChildren (juce::Graphics&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_BtmModPanel)
};
