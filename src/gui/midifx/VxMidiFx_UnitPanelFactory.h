#pragma once

#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/midifx/VxMidiFxUnitContext.h"
#include "gui/toolkit/VxMidiFxPanelBase.h"

class MidiFxModels;

// Makes the bound unit panel of a MIDI-effect unit kind (0 octave .. 7
// arpeggiator): built with its data model, its parameters attached and its
// enablement following its power switch. Kinds without a panel of their own
// give nullptr; the rack shows an empty frame for them.
class VxMidiFx_UnitPanelFactory
{
public:
    static constexpr int numKinds = 8;

    static std::unique_ptr<VxMidiFxPanelBase> create (int unitKind, MidiFxModels& models,
                                                      juce::AudioProcessorValueTreeState& state,
                                                      const VxMidiFxUnitContext& context);

    // Insert-menu name, state-tree type, width factor and power parameter of a kind.
    static juce::String menuTextOf (int unitKind);
    static juce::String typeNameOf (int unitKind);
    static double widthFactorOf (int unitKind);
    static juce::String powerParameterOf (int unitKind);
};
