# The code is built in four layers: dsp < engine < core < gui. Each layer is an
# object library whose include path holds only its own source folders and those
# of the layers below it, so an include of a higher layer does not compile.
# Each layer's folders are staged as links under build/layers/<layer>/.

set(TORVIN_LAYER_ROOT "${CMAKE_BINARY_DIR}/layers")

# The framework's headers and definitions as the plug-in's shared code sees them;
# our targets take the headers as system headers.
set(TORVIN_FRAMEWORK_INCLUDES $<TARGET_PROPERTY:Torvin,INCLUDE_DIRECTORIES>)
set(TORVIN_FRAMEWORK_DEFINITIONS $<TARGET_PROPERTY:Torvin,COMPILE_DEFINITIONS>)

function(torvin_add_layer layer)
    cmake_parse_arguments(ARG "" "" "FOLDERS;BELOW" ${ARGN})

    set(stage "${TORVIN_LAYER_ROOT}/${layer}")
    file(MAKE_DIRECTORY "${stage}")
    set(sources "")
    foreach(folder IN LISTS ARG_FOLDERS)
        file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${folder}" "${stage}/${folder}" SYMBOLIC)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp"
            "${PROJECT_SOURCE_DIR}/src/${folder}/*.h")
        list(APPEND sources ${found})
    endforeach()

    set(includes "${stage}")
    foreach(below IN LISTS ARG_BELOW)
        list(APPEND includes "${TORVIN_LAYER_ROOT}/${below}")
    endforeach()
    set(TORVIN_LAYER_INCLUDES_${layer} "${includes}" CACHE INTERNAL "")

    add_library(torvin_${layer} OBJECT ${sources})
    target_include_directories(torvin_${layer} PRIVATE ${includes})
    target_include_directories(torvin_${layer} SYSTEM PRIVATE ${TORVIN_FRAMEWORK_INCLUDES})
    target_compile_definitions(torvin_${layer} PRIVATE ${TORVIN_FRAMEWORK_DEFINITIONS})
    torvin_own_code_warnings(torvin_${layer} LAYER)
    # Calls between the plug-in's own functions go direct, not through the
    # shared object's symbol table; the voice and signal code is optimised harder.
    target_compile_options(torvin_${layer} PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden)
    if(layer STREQUAL "dsp" OR layer STREQUAL "engine")
        target_compile_options(torvin_${layer} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O3>)
    endif()
    target_compile_features(torvin_${layer} PRIVATE cxx_std_17)
    target_sources(Torvin PRIVATE $<TARGET_OBJECTS:torvin_${layer}>)
    add_dependencies(torvin_${layer} TorvinBinaryData)
endfunction()

# Gives a target (a test, tool or benchmark) the include path of one layer and
# the framework's settings; it links the shared code for the objects.
function(torvin_use_layer target layer)
    target_include_directories(${target} PRIVATE ${TORVIN_LAYER_INCLUDES_${layer}})
    target_include_directories(${target} SYSTEM PRIVATE ${TORVIN_FRAMEWORK_INCLUDES})
    target_compile_definitions(${target} PRIVATE ${TORVIN_FRAMEWORK_DEFINITIONS})
    target_link_libraries(${target} PRIVATE Torvin)
endfunction()
