/*
 * Declares the floating window's content, which owns both the pages and the tabbed component that
 * displays them, and keeps a plain pointer to the panel that closes it.
 */
#pragma once

#include "gui/laf/VxCLAF_TabbedComp.h"
#include "gui/modsrc/Torvin_LfoPanel.h"
#include "gui/modsrc/Torvin_SahMainPanel.h"
#include "gui/modsrc/Torvin_StepSeqUnitPanel.h"

class Torvin_ModSrcPanel;

// Content of the floating modulator window: the modulator pages as tabs
// ("LFO 1/2", "Sample&Hold", "StepSEQ/MPEnv 1" to "3", "Close").
class Torvin_FloatModSrcWndw : public VxGuiBase
{
public:
    // Has to equal the index of the last tab added: LFO, sample and hold, then three step units
    // take 0 to 4.
    static constexpr int closeTab = 5;

    Torvin_FloatModSrcWndw (juce::AudioProcessorValueTreeState& state, LfoData* lfo, StepSeqData* stepSeq, SahData& sah,
                            juce::ValueTree mpenvMaster, Torvin_ModSrcPanel* owner);
    ~Torvin_FloatModSrcWndw() override;

    void resized() override;

    // Page 0 LFO, 1 S&H, 2..4 step units.
    void showPage (int page);
    Torvin_StepSeqUnitPanel& getStepPage (int unit) noexcept { return *stepPages[(size_t) juce::jlimit (0, 2, unit)]; }

    // Declared before tabs, so it is destroyed after the component that uses it.
    VxCLAF_TabbedComp tabLook;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    Torvin_LfoPanel lfoPage;
    std::array<std::unique_ptr<Torvin_StepSeqUnitPanel>, 3> stepPages;
    Torvin_SahMainPanel sahPage;

private:
    Torvin_ModSrcPanel* owner;
    // No clamped depth equals -1, so the first resized() sets the bar depth.
    int tabDepth = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_FloatModSrcWndw)
};
