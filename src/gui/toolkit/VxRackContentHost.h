#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VxMidiFxPanelBase;

// What a rack's content panel (the drag-and-drop container of its unit
// panels) offers the unit panels inside it. The MIDI rack and the audio rack
// each have one; a unit finds the one of its own rack among its ancestors.
class VxRackContentHost
{
public:
    virtual ~VxRackContentHost() = default;

    // True for the audio-effect rack, false for the MIDI-effect rack.
    virtual bool holdsAudioUnits() const = 0;
    // The plugged units in rack order.
    virtual juce::Array<VxMidiFxPanelBase*>& getPluggedUnits() = 0;
    // Unplugs the unit of that id (MIDI unit kind or audio rack type).
    virtual void removeUnit (int unitIdOrRackType) = 0;
    virtual void layoutUnits (juce::Rectangle<int> bounds) = 0;
    virtual void storeUnitOrder() = 0;
    // The checked read of a rack or unit preset file; nullptr when refused.
    virtual std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file) const = 0;
    virtual void storeScaleLabel (const juce::String& name, bool unused)
    {
        juce::ignoreUnused (name, unused);
    }
};
