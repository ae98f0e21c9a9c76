# Builds an include tree that lets the framework's VST2 wrapper and VST2
# hosting code find Debian's fst headers under the paths they expect
# (pluginterfaces/vst2.x/aeffect.h and aeffectx.h), with fst.h changed by the
# patches in patches/fst-*.

set(FST_DIR "/usr/include/pluginterfaces/fst")
if(NOT EXISTS "${FST_DIR}/fst.h")
    message(FATAL_ERROR "fst-dev is not installed (${FST_DIR}/fst.h missing); run scripts/install-deps")
endif()

set(VST2_SHIM_DIR "${CMAKE_BINARY_DIR}/vst2shim")
set(_shim_out "${VST2_SHIM_DIR}/pluginterfaces/vst2.x")
file(GLOB _fst_patch_dir LIST_DIRECTORIES true "${PROJECT_SOURCE_DIR}/patches/fst-*")
torvin_apply_patches(_fst_copies "${_fst_patch_dir}" "${FST_DIR}" "${_shim_out}")
configure_file("${FST_DIR}/aeffect.h" "${_shim_out}/aeffect.h" COPYONLY)
configure_file("${FST_DIR}/aeffectx.h" "${_shim_out}/aeffectx.h" COPYONLY)
