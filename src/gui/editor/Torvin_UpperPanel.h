#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/editor/Torvin_AmpPanel.h"
#include "gui/editor/VxBgComp.h"
#include "gui/envelope/Torvin_EnvPanel.h"
#include "gui/filter/Torvin_FilterPanel.h"
#include "gui/osc/Torvin_MixerPanel.h"
#include "gui/osc/Torvin_OscillatorMainPanel.h"
#include "gui/vecosc/Torvin_VecOscPanel.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/vibrato/Torvin_2VcoVibPanel.h"

class FilterData;
class OscData;
class SynthGlobalData;

// The upper part of the window: from left to right the oscillator section
// with the vibrato strip below it, the mixer, the filter section and the
// envelope section over one background. It also builds the amp section, which
// the layout never places. Sections that are not built yet are empty slots of
// their size.
class Torvin_UpperPanel : public VxGuiBase
{
public:
    struct Layout
    {
        juce::Rectangle<int> oscillator, vibrato, mixer, filter, envelope;
        int gap = 0, header = 0;
        bool mixerShown = true;
    };

    Torvin_UpperPanel (juce::AudioProcessorValueTreeState& state, SynthGlobalData& globalData, OscData& oscData,
                       FilterData& filterData, juce::ValueTree uiStateTree, juce::ValueTree vecBookmarksTree);
    ~Torvin_UpperPanel() override;

    // The layout for a panel of width x height and an oscillator type index.
    static Layout computeLayout (int width, int height, int oscillatorType);

    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;

    // Mixer enabled unless "Vec OSC" (4), vibrato enabled unless "Pluck OSC" (5).
    void oscillatorTypeChanged();
    // Refreshes the sections from the state after a preset load or "Initialize".
    void refreshFromState();
    // Refreshes the filter units' enabled controls and pole selectors.
    void refreshFilterUnits();

    int getHeaderHeight() const noexcept { return headerHeight; }

    // The Vec OSC panel, made, bound and put into its slot on first use (its
    // mode shown, or asked for).
    Torvin_VecOscPanel& vecOscPanel();
    Torvin_VecOscPanel* findVecOscPanel() const noexcept { return vecOsc.get(); }

    VxBgComp background;
    Torvin_OscillatorMainPanel oscillatorSection;
    Torvin_2VcoVibPanel vibratoPanel;
    Torvin_MixerPanel mixer;
    Torvin_FilterPanel filterSection;
    Torvin_AmpPanel ampSection;
    Torvin_EnvPanel envelopeSection;

    // The oscillator section's type selection (0 "2OSC + SUB" .. 5 "Pluck
    // OSC"); -1 while no type is selected.
    int oscillatorType = -1;
    bool valuePopupEnabled = false;

private:
    int headerHeight = 0;
    juce::AudioProcessorValueTreeState& parameterState;
    SynthGlobalData& synthData;
    OscData& oscillatorData;
    juce::ValueTree vecBookmarks;
    std::unique_ptr<Torvin_VecOscPanel> vecOsc;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_UpperPanel)
};
