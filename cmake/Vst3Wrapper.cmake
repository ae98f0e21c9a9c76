# Builds the plug-in's VST3 wrapper from a copy of the framework's, changed so
# that a host block longer than the maximum announced in setupProcessing goes
# to the processor in pieces of at most that length. The framework's wrapper
# sizes its buffers for the announced maximum and copies a longer block back
# to the host from past their end. Each change fails the configure step when
# its pattern is missing, so a changed framework shows at once.

get_target_property(_vst3_client juce::juce_audio_plugin_client_VST3 ALIASED_TARGET)
get_target_property(_vst3_sources ${_vst3_client} INTERFACE_SOURCES)
list(FILTER _vst3_sources INCLUDE REGEX "/juce_audio_plugin_client_VST3\\.cpp$")
list(LENGTH _vst3_sources _vst3_count)
if(NOT _vst3_count EQUAL 1)
    message(FATAL_ERROR "Could not find the framework's VST3 wrapper among the sources of ${_vst3_client}; the VST3 wrapper patch needs updating")
endif()
set(_vst3_unity "${_vst3_sources}")
get_filename_component(_vst3_client_dir "${_vst3_unity}" DIRECTORY)
set(_vst3_wrapper "${_vst3_client_dir}/VST3/juce_VST3_Wrapper.cpp")
set(_vst3_pieces "${CMAKE_CURRENT_LIST_DIR}/Vst3LongBlocks.inc")

# Replaces `match` by `replacement` in the variable `text_var`, or stops.
function(_torvin_vst3_patch text_var match replacement what)
    string(REPLACE "${match}" "${replacement}" _patched "${${text_var}}")
    if(_patched STREQUAL "${${text_var}}")
        message(FATAL_ERROR "Could not ${what} in ${_vst3_wrapper}; the VST3 wrapper patch needs updating")
    endif()
    set(${text_var} "${_patched}" PARENT_SCOPE)
endfunction()

file(READ "${_vst3_wrapper}" _wrapper)
file(READ "${_vst3_pieces}" _pieces)

# The copy lives outside the module folder: its own includes go through the
# module path.
_torvin_vst3_patch(_wrapper "#include \"../utility/" "#include \"juce_audio_plugin_client/utility/"
                   "redirect the wrapper's own includes")

# The processing of one block becomes processPreparedBlock; processAudio cuts
# a longer block into pieces for it.
_torvin_vst3_patch(_wrapper
    "    template <typename FloatType>\n    void processAudio (Vst::ProcessData& data)\n    {\n        ClientRemappedBuffer<FloatType> remappedBuffer { bufferMapper, data };"
    "${_pieces}    template <typename FloatType>\n    void processPreparedBlock (Vst::ProcessData& data)\n    {\n        ClientRemappedBuffer<FloatType> remappedBuffer { bufferMapper, data };"
    "split the processing of long blocks")

_torvin_vst3_patch(_wrapper
    "        bufferMapper.prepare (bufferSize);\n    }"
    "        bufferMapper.prepare (bufferSize);\n        prepareLongBlocks (bufferSize);\n    }"
    "prepare the pieces of long blocks")

file(READ "${_vst3_unity}" _unity)
string(REPLACE "#include \"VST3/juce_VST3_Wrapper.cpp\"" "#include \"juce_VST3_Wrapper.cpp\"" _unity_patched "${_unity}")
if(_unity_patched STREQUAL _unity)
    message(FATAL_ERROR "Could not point ${_vst3_unity} at the patched wrapper; the VST3 wrapper patch needs updating")
endif()

set(_vst3_out "${CMAKE_BINARY_DIR}/vst3wrapper")
file(MAKE_DIRECTORY "${_vst3_out}")
# Copied on only when changed, so an unchanged wrapper is not rebuilt at each configure.
file(WRITE "${_vst3_out}/juce_VST3_Wrapper.cpp.new" "${_wrapper}")
file(WRITE "${_vst3_out}/juce_audio_plugin_client_VST3.cpp.new" "${_unity_patched}")
configure_file("${_vst3_out}/juce_VST3_Wrapper.cpp.new" "${_vst3_out}/juce_VST3_Wrapper.cpp" COPYONLY)
configure_file("${_vst3_out}/juce_audio_plugin_client_VST3.cpp.new" "${_vst3_out}/juce_audio_plugin_client_VST3.cpp" COPYONLY)

# The VST3 plug-in target compiles the sources of this interface library.
get_target_property(_vst3_all_sources ${_vst3_client} INTERFACE_SOURCES)
set(_vst3_new_sources "")
foreach(_source IN LISTS _vst3_all_sources)
    if(_source STREQUAL _vst3_unity)
        set(_source "${_vst3_out}/juce_audio_plugin_client_VST3.cpp")
    endif()
    list(APPEND _vst3_new_sources "${_source}")
endforeach()
set_property(TARGET ${_vst3_client} PROPERTY INTERFACE_SOURCES "${_vst3_new_sources}")

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_vst3_wrapper}" "${_vst3_unity}" "${_vst3_pieces}")
