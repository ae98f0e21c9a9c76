#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/arp/ArpUnitPanel.h"
#include "gui/toolkit/VxMidiFxPanelBase.h"

class MidiFxArpData;

// The arpeggiator's rack unit panel (unit kind 7): the common unit header and
// one ArpUnitPanel per arpeggiator unit, of which the one chosen by
// "fx_arp_layer" is shown. Offers unit presets (".midifxarp") and copying
// one unit's settings to the other.
class VxMidiFX_ArpSeq : public VxMidiFxPanelBase
{
public:
    VxMidiFX_ArpSeq (MidiFxArpData* data, juce::ValueTree arpTree, juce::UndoManager* undoManager);
    ~VxMidiFX_ArpSeq() override;

    void resized() override;
    void paint (juce::Graphics& g) override;
    void applyColourTheme() override;
    void timerCallback (int timerId) override;

    // Power button, both unit panels and the shown layer bound; the panel
    // then enables what its power and the units' switches allow.
    void attachParameters (juce::AudioProcessorValueTreeState& state);

    void initialiseUnit() override;
    void saveUnitState (juce::ValueTree& parent) override;
    void loadUnitState (const juce::ValueTree& state) override;
    void setUnitEnabled (bool on) override;
    std::unique_ptr<juce::XmlElement> getUnitState (const juce::String& presetName) override;
    void copyArpUnit (bool firstToSecond) override;

    // The note grids and the enables back in line with the state trees.
    void refreshFromState();
    void refreshUnitEnablement();

    ArpUnitPanel& unitPanel (int index) { return index == 0 ? unit1 : unit2; }
    int shownLayer() const { return tabs.getCurrentTabIndex(); }

    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    ArpUnitPanel unit1, unit2;
    MidiFxArpData* arpData;

private:
    juce::ValueTree unitStateTree();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxMidiFX_ArpSeq)
};
