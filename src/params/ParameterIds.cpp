/*
 * Builds parameter id strings from a stem, a unit number and a suffix. The per-unit functions
 * choose the stem and leave the joining to one helper; numbers are written as given, without a
 * range check.
 */
#include "params/ParameterIds.h"

namespace
{
juce::String numbered (const char* stem, int unit, const char* suffix)
{
    return stem + juce::String (unit) + suffix;
}
} // namespace

namespace ParameterIds
{
juce::String oscillator (int unit, const char* suffix)    { return numbered ("synth_osc", unit, suffix); }
juce::String pluck (int unit, const char* suffix)         { return numbered ("plk_osc", unit, suffix); }
juce::String filter (int unit, const char* suffix)        { return numbered ("synth_filter", unit, suffix); }
juce::String lfo (int unit, const char* suffix)           { return numbered ("lfo", unit, suffix); }
juce::String stepSequencer (int unit, const char* suffix) { return numbered ("stepseqmenv", unit, suffix); }
juce::String macro (int unit)                             { return numbered ("macro", unit, ""); }
juce::String math (int unit, const char* suffix)          { return numbered ("math", unit, suffix); }
juce::String arpUnit (int unit, const char* suffix)       { return numbered ("fx_arpunit", unit, suffix); }

juce::String envelope (int unit, const char* suffix)
{
    // Unit 0 has its own stem and no number: the suffix _x gives synth_ampenv_x, while unit 1
    // gives synth_modenv1_x.
    return unit == 0 ? juce::String ("synth_ampenv") + suffix : numbered ("synth_modenv", unit, suffix);
}

juce::String stepValue (int unit, int step)
{
    // Unit 2 with step 5 gives stepseqmenv2_stepval5.
    return stepSequencer (unit, "_stepval") + juce::String (step);
}

// These two extend a finished id: synth_port with slot 1 becomes synth_port_modsrc1.
juce::String modSource (const juce::String& id, int slot) { return id + "_modsrc" + juce::String (slot); }
juce::String modDepth (const juce::String& id, int slot)  { return id + "_moddep" + juce::String (slot); }
} // namespace ParameterIds
