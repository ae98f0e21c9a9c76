# Builds an include tree that lets JUCE's VST2 wrapper and VST2 hosting code
# find Debian's fst headers under the paths they expect
# (pluginterfaces/vst2.x/aeffect.h and aeffectx.h).
#
# fst declares the speaker array of a speaker arrangement without a size, while
# JUCE allocates and indexes it as eight entries; the copy made here gives it
# eight entries (same layout), so JUCE's code does not write past the struct.
# It also leaves the pin flags at 0; the copy gives them their values.

set(FST_DIR "/usr/include/pluginterfaces/fst")
if(NOT EXISTS "${FST_DIR}/fst.h")
    message(FATAL_ERROR "fst-dev is not installed (${FST_DIR}/fst.h missing); run scripts/install-deps")
endif()

set(VST2_SHIM_DIR "${CMAKE_BINARY_DIR}/vst2shim")
set(_shim_out "${VST2_SHIM_DIR}/pluginterfaces/vst2.x")
file(MAKE_DIRECTORY "${_shim_out}")

file(READ "${FST_DIR}/fst.h" _fst)
string(REPLACE "t_fstSpeakerProperties speakers[];" "t_fstSpeakerProperties speakers[8];" _fst_patched "${_fst}")
if(_fst_patched STREQUAL _fst)
    message(FATAL_ERROR "Could not size the speaker array in ${FST_DIR}/fst.h; the VST2 header shim needs updating")
endif()
# fst leaves the pin property flags at 0, so a plug-in would report no stereo
# pins; give them their ABI values (active 1, stereo 2, use-speaker 4).
set(_pin_names PinIsActive PinIsStereo PinUseSpeaker)
foreach(_pin_bit RANGE 2)
    list(GET _pin_names ${_pin_bit} _pin_name)
    string(REPLACE "FST_FLAG_UNKNOWN(${_pin_name})," "FST_FLAG(${_pin_name}, ${_pin_bit})," _fst_next "${_fst_patched}")
    if(_fst_next STREQUAL _fst_patched)
        message(FATAL_ERROR "Could not set the pin flag ${_pin_name} in ${FST_DIR}/fst.h; the VST2 header shim needs updating")
    endif()
    set(_fst_patched "${_fst_next}")
endforeach()
# fst's pin properties end at the short label, while the ABI keeps 48 reserved
# bytes after it; JUCE writes the label's terminator there.
string(REPLACE "  char shortLabel[8];\n} FST_UNKNOWN(t_fstPinProperties);"
               "  char shortLabel[8];\n  char future[48];\n} FST_UNKNOWN(t_fstPinProperties);" _fst_next "${_fst_patched}")
if(_fst_next STREQUAL _fst_patched)
    message(FATAL_ERROR "Could not complete the pin properties in ${FST_DIR}/fst.h; the VST2 header shim needs updating")
endif()
set(_fst_patched "${_fst_next}")
file(WRITE "${_shim_out}/fst.h" "${_fst_patched}")
configure_file("${FST_DIR}/aeffect.h" "${_shim_out}/aeffect.h" COPYONLY)
configure_file("${FST_DIR}/aeffectx.h" "${_shim_out}/aeffectx.h" COPYONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${FST_DIR}/fst.h")
