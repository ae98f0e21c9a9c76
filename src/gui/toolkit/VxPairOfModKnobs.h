#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_ModKnob.h"
#include "gui/toolkit/FxModKnob.h"
#include "gui/toolkit/VxGuiBase.h"

// The two modulation slots of a parameter shown elsewhere, side by side.
class VxPairOfModKnobs : public VxGuiBase
{
public:
    VxPairOfModKnobs();
    ~VxPairOfModKnobs() override;

    void resized() override;
    void updateLayout() override;

    void attachToParameters (juce::AudioProcessorValueTreeState& state, const juce::String& id);
    // The parameter whose slots the pair shows (empty until attached).
    const juce::String& getParameterId() const noexcept { return parameterId; }
    void setBackgroundColour (juce::Colour colour);
    void setOutlineColour (juce::Colour colour);

    juce::SharedResourcePointer<VxCLAF_ModKnob> slotLook;
    bool sideBySide = true;
    juce::Array<juce::Rectangle<int>> slotAreas;
    FxModKnob slots[2];
    juce::Colour backgroundColour { 0xff202020 };

private:
    juce::String parameterId;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxPairOfModKnobs)
};
