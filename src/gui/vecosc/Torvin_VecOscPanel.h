#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/editor/VxBgComp.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/WatchTick.h"
#include "gui/vecosc/OctTuneFinePanel.h"
#include "gui/vecosc/PhasePanel.h"
#include "gui/vecosc/VecOsc_CenterPanel.h"
#include "gui/vecosc/VecUnitPanel.h"
#include "gui/vecosc/VecUnitWavePanel.h"

class OscData;
class SynthGlobalData;

// The page of the "Vec OSC" mode: the four vector oscillators in the four
// corners (knobs, octave, phase and waveform strips) around the mixing area
// in the middle. Redraws a strip's waveform when its user wavetable changed
// elsewhere (preset load, reset).
class Torvin_VecOscPanel : public VxGuiBase
{
public:
    Torvin_VecOscPanel (SynthGlobalData* synthData, OscData* oscData, juce::ValueTree settingsTree);
    ~Torvin_VecOscPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    // Copies every user wavetable marked for redisplay into its strip.
    void refreshWaveDisplays();
    // After a preset load: the path editor re-reads the stored points.
    void updatePathPoints() { centre.updatePathPoints(); }

    void timerCallback (int id) override;
    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;
    void updateDividerShape();

    // Where the mixing centre sits, in panel coordinates.
    juce::Rectangle<int> centreBounds() const;

    VxBgComp background;
    OctTuneFinePanel octaveRows[4];
    VecUnitPanel knobRows[4];
    VecUnitWavePanel waveStrips[4];
    PhasePanel phaseRows[4];
    VecOsc_CenterPanel centre;
    juce::DrawablePath divider;
    juce::Path dividerPath;
    SynthGlobalData* synthData = nullptr;
    OscData* oscData = nullptr;
    juce::ValueTree settingsTree;

private:
    // Last, so that it goes first: the shown-and-enabled check on the editor's shared tick.
    WatchTick watchTick { [this] { timerCallback (0); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_VecOscPanel)
};
