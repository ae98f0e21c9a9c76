#pragma once

#include <juce_core/juce_core.h>

// How the ids of the repeated parameter families are put together. The
// catalogue, the data models and the panels all build these ids here.
//
// A unit counts from 1 as it stands in the id, except for the envelopes
// (0 is the amp envelope, 1..3 the mod envelopes). A suffix is the rest of
// the id with its leading underscore ("_cf"); an empty suffix gives the
// unit's prefix alone.
namespace ParameterIds
{
juce::String oscillator (int unit, const char* suffix);      // synth_osc1_wave
juce::String pluck (int unit, const char* suffix);           // plk_osc1_treble
juce::String filter (int unit, const char* suffix);          // synth_filter1_cf
juce::String envelope (int unit, const char* suffix);        // synth_ampenv_atk, synth_modenv1_atk
juce::String lfo (int unit, const char* suffix);             // lfo1_rate
juce::String stepSequencer (int unit, const char* suffix);   // stepseqmenv1_rate
juce::String stepValue (int unit, int step);                 // stepseqmenv1_stepval1, step from 1
juce::String macro (int unit);                               // macro1
juce::String math (int unit, const char* suffix);            // math1_op
juce::String arpUnit (int unit, const char* suffix);         // fx_arpunit1_gate

// The ids of a modulatable parameter's slots, slot from 1.
juce::String modSource (const juce::String& id, int slot);   // <id>_modsrc1
juce::String modDepth (const juce::String& id, int slot);    // <id>_moddep1
} // namespace ParameterIds
