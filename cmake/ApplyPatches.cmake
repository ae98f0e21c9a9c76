# Applies a patch folder outside a build, as the configure step does:
#   cmake -DPATCH_DIR=patches/juce-7.0.5 -DSOURCE_ROOT=/usr/share/juce/modules
#         -DOUT_ROOT=/tmp/patched -P cmake/ApplyPatches.cmake
# It fails, naming the patch, when one does not apply cleanly.

cmake_minimum_required(VERSION 3.22)

include("${CMAKE_CURRENT_LIST_DIR}/FrameworkPatches.cmake")
foreach(var PATCH_DIR SOURCE_ROOT OUT_ROOT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()
torvin_apply_patches(_copies "${PATCH_DIR}" "${SOURCE_ROOT}" "${OUT_ROOT}")
list(JOIN _copies "\n" _listing)
message(STATUS "Patched:\n${_listing}")
