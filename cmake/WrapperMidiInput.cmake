# Both format wrappers hand a host's MIDI events of a block to the processor's
# buffer in one pass (WrapperMidiInput.inc) instead of through
# MidiBuffer::addEvent, which searches the buffer from its start for each
# event, so a dense block cost time quadratic in its events. The buffer ends
# the same, event for event. The VST3 side patches the wrapper copy of
# Vst3Wrapper.cmake and a copy of the framework's VST3 helpers beside it; the
# VST2 side is the function below, for the VST2 wrapper copy of
# PluginMessageThread.cmake.

set(_midi_input_inc "${CMAKE_CURRENT_LIST_DIR}/WrapperMidiInput.inc")
file(READ "${_midi_input_inc}" _midi_input_text)
torvin_write_copy("${CMAKE_BINARY_DIR}/wrappermidi" "juce_WrapperMidiInput.h" "${_midi_input_text}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_midi_input_inc}")

# Room kept for the events of a block before the storage grows.
set(_midi_input_reserve "midiInput.reserve (512, 512 * 16);")

# VST3: the event list's conversion takes the wrapper's one-pass input.
torvin_module_dir(_processors_dir juce_audio_processors)
set(_vst3_common "${_processors_dir}/format_types/juce_VST3Common.h")
file(READ "${_vst3_common}" _vst3_common_copy)
torvin_patch(_vst3_common_copy "#pragma once\n" "#pragma once\n\n#include \"../wrappermidi/juce_WrapperMidiInput.h\"\n"
    "include the one-pass MIDI input" "${_vst3_common}")
torvin_patch(_vst3_common_copy
    [=[    static void toMidiBuffer (MidiBuffer& result, Steinberg::Vst::IEventList& eventList)
    {
        const auto numEvents = eventList.getEventCount();
]=]
    [=[    static void toMidiBuffer (MidiBuffer& result, Steinberg::Vst::IEventList& eventList, WrapperMidiInput& input)
    {
        const auto numEvents = eventList.getEventCount();
        const WrapperMidiInput::Scope scope (input, result);
]=]
    "give the event list's conversion the one-pass input" "${_vst3_common}")
torvin_patch(_vst3_common_copy
    "                result.addEvent (*message, e.sampleOffset);"
    "                input.add (message->getRawData(), message->getRawDataSize(), e.sampleOffset);"
    "collect the converted events" "${_vst3_common}")
torvin_write_copy("${_vst3_out}" "juce_VST3Common.h" "${_vst3_common_copy}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_vst3_common}")

torvin_patch(_vst3_copy "#include <juce_audio_processors/format_types/juce_VST3Common.h>" "#include \"juce_VST3Common.h\""
    "point the VST3 wrapper at the patched VST3 helpers" "${_vst3_wrapper}")
torvin_patch(_vst3_copy "    MidiBuffer midiBuffer;\n" "    MidiBuffer midiBuffer;\n    WrapperMidiInput midiInput;\n"
    "add the one-pass MIDI input to the VST3 wrapper" "${_vst3_wrapper}")
torvin_patch(_vst3_copy "        midiBuffer.ensureSize (2048);\n" "        midiBuffer.ensureSize (2048);\n        ${_midi_input_reserve}\n"
    "reserve the VST3 wrapper's MIDI input" "${_vst3_wrapper}")
torvin_patch(_vst3_copy "MidiEventList::toMidiBuffer (midiBuffer, *data.inputEvents);"
    "MidiEventList::toMidiBuffer (midiBuffer, *data.inputEvents, midiInput);"
    "hand the VST3 host's events over in one pass" "${_vst3_wrapper}")

# VST2: the host's event list, read as VSTMidiEventList::addEventsToMidiBuffer
# reads it. Applied to the wrapper copy in `text_var` before it is written.
function(torvin_wrapper_midi_input_vst2 text_var file)
    torvin_patch(${text_var} "#include <juce_audio_processors/format_types/juce_VSTCommon.h>\n"
        "#include <juce_audio_processors/format_types/juce_VSTCommon.h>\n#include \"../wrappermidi/juce_WrapperMidiInput.h\"\n"
        "include the one-pass MIDI input" "${file}")
    torvin_patch(${text_var} "    MidiBuffer midiEvents;\n" "    MidiBuffer midiEvents;\n    WrapperMidiInput midiInput;\n"
        "add the one-pass MIDI input to the VST2 wrapper" "${file}")
    torvin_patch(${text_var} "            midiEvents.ensureSize (2048);\n"
        "            midiEvents.ensureSize (2048);\n            ${_midi_input_reserve}\n"
        "reserve the VST2 wrapper's MIDI input" "${file}")
    torvin_patch(${text_var}
        "        VSTMidiEventList::addEventsToMidiBuffer ((Vst2::VstEvents*) args.ptr, midiEvents);\n"
        [=[        if (const auto* events = static_cast<const Vst2::VstEvents*> (args.ptr))
        {
            const WrapperMidiInput::Scope scope (midiInput, midiEvents);
            const Vst2::VstEvent* const* list = events->events;

            for (int i = 0; i < events->numEvents; ++i)
            {
                const auto* e = list[i];

                if (e == nullptr)
                    continue;

                if (e->type == Vst2::kVstMidiType)
                {
                    midiInput.add (reinterpret_cast<const Vst2::VstMidiEvent*> (e)->midiData, 4, e->deltaFrames);
                }
                else if (e->type == Vst2::kVstSysExType)
                {
                    const auto* se = reinterpret_cast<const Vst2::VstMidiSysexEvent*> (e);
                    midiInput.add (se->sysexDump, (int) se->dumpBytes, e->deltaFrames);
                }
            }
        }
]=]
        "hand the VST2 host's events over in one pass" "${file}")
    set(${text_var} "${${text_var}}" PARENT_SCOPE)
endfunction()
