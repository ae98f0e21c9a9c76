# Builds the plug-in's VST3 wrapper from a copy of the framework's, changed so
# that a host block longer than the maximum announced in setupProcessing goes
# to the processor in pieces of at most that length. The framework's wrapper
# sizes its buffers for the announced maximum and copies a longer block back
# to the host from past their end.

get_target_property(_vst3_client juce::juce_audio_plugin_client_VST3 ALIASED_TARGET)
torvin_interface_source(_vst3_unity ${_vst3_client} "/juce_audio_plugin_client_VST3.cpp")
get_filename_component(_vst3_client_dir "${_vst3_unity}" DIRECTORY)
set(_vst3_wrapper "${_vst3_client_dir}/VST3/juce_VST3_Wrapper.cpp")
set(_vst3_pieces "${CMAKE_CURRENT_LIST_DIR}/Vst3LongBlocks.inc")

file(READ "${_vst3_wrapper}" _vst3_copy)
file(READ "${_vst3_pieces}" _pieces)

# The copy lives outside the module folder: its own includes go through the
# module path.
torvin_patch(_vst3_copy "#include \"../utility/" "#include \"juce_audio_plugin_client/utility/"
             "redirect the wrapper's own includes" "${_vst3_wrapper}")

# The processing of one block becomes processPreparedBlock; processAudio cuts
# a longer block into pieces for it.
torvin_patch(_vst3_copy
    "    template <typename FloatType>\n    void processAudio (Vst::ProcessData& data)\n    {\n        ClientRemappedBuffer<FloatType> remappedBuffer { bufferMapper, data };"
    "${_pieces}    template <typename FloatType>\n    void processPreparedBlock (Vst::ProcessData& data)\n    {\n        ClientRemappedBuffer<FloatType> remappedBuffer { bufferMapper, data };"
    "split the processing of long blocks" "${_vst3_wrapper}")

torvin_patch(_vst3_copy
    "        bufferMapper.prepare (bufferSize);\n    }"
    "        bufferMapper.prepare (bufferSize);\n        prepareLongBlocks (bufferSize);\n    }"
    "prepare the pieces of long blocks" "${_vst3_wrapper}")

# The component's constructor assigns its processor through a temporary
# whose destructor takes the message manager's lock: a host building an
# instance on a thread of its own would wait for the message thread. The
# pointer is taken directly (the temporary held nothing to release).
torvin_patch(_vst3_copy
    "        comPluginInstance = VSTComSmartPtr<JuceAudioProcessor> { new JuceAudioProcessor (pluginInstance) };"
    "        comPluginInstance.adopt (VSTComSmartPtr<JuceAudioProcessor> { new JuceAudioProcessor (pluginInstance) });"
    "build the component without the message manager's lock" "${_vst3_wrapper}")
torvin_patch(_vst3_copy
    "        LockedVSTComSmartPtr& operator= (const LockedVSTComSmartPtr&) = default;\n"
    "        LockedVSTComSmartPtr& operator= (const LockedVSTComSmartPtr&) = default;\n\n        // Takes a pointer while empty: nothing is released, so no lock is needed.\n        void adopt (const VSTComSmartPtr<T>& ptrIn)  { jassert (ptr == nullptr); ptr = ptrIn; }\n"
    "let the component take its processor without the lock" "${_vst3_wrapper}")

file(READ "${_vst3_unity}" _vst3_unity_text)
torvin_patch(_vst3_unity_text "#include \"VST3/juce_VST3_Wrapper.cpp\"" "#include \"juce_VST3_Wrapper.cpp\""
             "point the VST3 unity file at the patched wrapper" "${_vst3_unity}")

# PluginMessageThread.cmake changes the wrapper copy further before it is written.
set(_vst3_out "${CMAKE_BINARY_DIR}/vst3wrapper")
torvin_write_copy("${_vst3_out}" "juce_audio_plugin_client_VST3.cpp" "${_vst3_unity_text}")
torvin_swap_source(${_vst3_client} "${_vst3_unity}" "${_vst3_out}/juce_audio_plugin_client_VST3.cpp")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_vst3_wrapper}" "${_vst3_pieces}")
