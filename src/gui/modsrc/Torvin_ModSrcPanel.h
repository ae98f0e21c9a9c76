#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_ChoiseButton3.h"
#include "gui/modsrc/ModSrcUnit.h"
#include "gui/modsrc/MyDocumentWindow.h"
#include "gui/modsrc/Torvin_FloatModSrcWndw.h"
#include "gui/modsrc/Torvin_MacroPanel.h"
#include "gui/modsrc/Torvin_MathPanel2.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/WatchTick.h"

class LfoData;
class StepSeqData;
class SahData;
class MathData;
class SynthGlobalData;

// The modulation-source strip: a tile with a live level bar for each of the 17
// sources (drag a tile onto a modulation slot to assign it), the switches that
// swap channel pressure and the mod wheel for the arpeggiator units'
// modulation, and the areas of the math units and the macros.
class Torvin_ModSrcPanel : public VxGuiBase
{
public:
    static constexpr int numTiles = 17;
    static constexpr int numValues = 19;
    enum TimerId { pollTimer = 0, dimTimer = 1, relabelTimer = 2, watchTimer = 3 };

    Torvin_ModSrcPanel (juce::AudioProcessorValueTreeState& state, LfoData& lfo, StepSeqData& stepSeq,
                        SahData& sah, MathData& math, SynthGlobalData& global,
                        juce::ValueTree mpeEnvTree, juce::ValueTree uiState);
    ~Torvin_ModSrcPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override { macroPanel.setValuePopupEnabled (on); }
    void timerCallback (int timerId) override;

    // Tile of source number index + 1 (0 "PB" .. 16 "ENV4").
    ModSrcUnit& getTile (int index) const noexcept { return *tileList[index]; }
    int getNumTiles() const noexcept { return tileList.size(); }
    ModSrcUnit* findTile (const juce::String& shortName) const noexcept;
    // Source switch 0 (pressure / arp mod 1) or 1 (mod wheel / arp mod 2).
    juce::TextButton& getSourceSwitch (int index) noexcept { return index == 0 ? switch1 : switch2; }

    // Areas of the math panel and of the macro panel.
    juce::Rectangle<int> getMathArea() const noexcept { return mathArea; }
    juce::Rectangle<int> getMacroArea() const noexcept { return macroArea; }

    // Copies the published source values into the tiles.
    void pollValues();
    // Dims the tiles of switched-off modulators.
    void updateActiveStates();
    // PS and MW tiles named after the source switches.
    void relabelSwitchableTiles();
    // Flips the on/off parameter of modulator unit 0..5 (LFO1, LFO2, S&H,
    // SEQ/MEnv1..3).
    void toggleModulator (int unitIndex);

    // The floating modulator window, a child of the editor while shown: a
    // second click on the shown page's button closes it, another page's
    // button switches the tab.
    virtual void showFloatingModWindow (int page);
    virtual void closeFloatingModWindow();
    bool isFloatingModWindowShown() const;
    // Whether the tiles' values and active states are being followed (only
    // while shown and enabled).
    bool isPolling() const noexcept { return pollTick.isActive() || dimTick.isActive(); }
    MyDocumentWindow& getFloatingWindow() noexcept { return floatingWindow; }
    // The floating window's pages, made the first time they are needed.
    Torvin_FloatModSrcWndw& getFloatingContent();
    bool hasFloatingContent() const noexcept { return floatingContent != nullptr; }
    juce::Rectangle<int> getDefaultFloatingBounds() const noexcept { return defaultFloatBounds; }

    // The four macro name labels of the strip's macro panel read "-----".
    virtual void resetMacroNames() { macroPanel.resetNameLabels(); }
    // The floating window's three SEQ/MEnv pages: default envelope shapes, or a
    // reload of their editors from the master tree.
    virtual void resetFloatingEnvelopes();
    virtual void reloadFloatingEnvelopes();
    virtual void refreshMacroPanel() { macroPanel.refreshFromState(); }

    float lastValues[numValues] {};

private:
    void setupSwitch (juce::TextButton& button, const juce::String& choice1, const juce::String& choice2,
                      const juce::String& tooltip);
    void applySwitchColours (juce::TextButton& button, bool initial);

    juce::AudioProcessorValueTreeState& parameters;
    juce::SharedResourcePointer<VxCLAF_ChoiseButton3> switchLook;
    juce::OwnedArray<ModSrcUnit> tiles;
    juce::Array<ModSrcUnit*> tileList;
    LfoData& lfoData;
    StepSeqData& stepSeqData;
    SahData& sahData;
    SynthGlobalData& globalData;
    juce::ValueTree mpeEnvMaster, uiStateTree;
    juce::TextButton switch1, switch2;
    std::unique_ptr<VxButtonAttachment> switch1Attachment, switch2Attachment;
    juce::Rectangle<int> mathArea, macroArea;
    std::unique_ptr<Torvin_FloatModSrcWndw> floatingContent;
    MyDocumentWindow floatingWindow;
    int lastFloatingPage = -1;
    juce::Rectangle<int> defaultFloatBounds;
    std::unique_ptr<juce::DropShadower> floatingShadow;

public:
    Torvin_MathPanel2 mathPanel;
    Torvin_MacroPanel macroPanel;

private:
    // Last, so that they go first: while shown, the tiles' values read on the
    // displays' shared frame and their active states on the editor's shared
    // tick, which also runs the shown-and-enabled check.
    SharedTick pollTick { SharedTick::displayFrameMs, [this] { timerCallback (pollTimer); }, false };
    SharedTick dimTick { WatchTick::intervalMs, [this] { timerCallback (dimTimer); }, false };
    WatchTick watchTick { [this] { timerCallback (watchTimer); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_ModSrcPanel)
};
