# Our own code (the layers, tests, tools and benchmarks) compiles with the
# framework's recommended warnings (GCC and clang each have their own set).
# With GCC a warning fails the build; with clang it does so in the layers, the
# code `make build-clang` builds. The sanitizer builds keep warnings warnings.
# The framework's own module units keep their defaults: they are compiled in
# the Torvin, Torvin_VST3, Torvin_VST and torvin_hostcore targets, and their
# headers reach our code as system headers.

# The sanitizer builds warn of their own (ThreadSanitizer of fences in the
# standard library's atomics): there the warnings stay warnings.
if(TORVIN_SANITIZE OR TORVIN_SANITIZE_THREAD)
    set(TORVIN_WARNINGS_AS_ERRORS "")
    set(TORVIN_LAYER_WARNINGS_AS_ERRORS "")
else()
    set(TORVIN_WARNINGS_AS_ERRORS $<$<CXX_COMPILER_ID:GNU>:-Werror>)
    set(TORVIN_LAYER_WARNINGS_AS_ERRORS $<$<CXX_COMPILER_ID:GNU,Clang>:-Werror>)
endif()

# torvin_own_code_warnings(target [LAYER])
function(torvin_own_code_warnings target)
    cmake_parse_arguments(ARG "LAYER" "" "" ${ARGN})
    target_link_libraries(${target} PRIVATE juce::juce_recommended_warning_flags)
    if(ARG_LAYER)
        target_compile_options(${target} PRIVATE ${TORVIN_LAYER_WARNINGS_AS_ERRORS})
    else()
        target_compile_options(${target} PRIVATE ${TORVIN_WARNINGS_AS_ERRORS})
    endif()
endfunction()

# The same for some of a target's sources, where the target also compiles
# framework modules.
function(torvin_own_sources_warnings)
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS
        $<TARGET_PROPERTY:juce_recommended_warning_flags,INTERFACE_COMPILE_OPTIONS>
        ${TORVIN_WARNINGS_AS_ERRORS})
endfunction()
