# The framework's plug-in message thread (used by both wrappers on Linux while
# the host drives no event loop of its own) polls its queue every millisecond,
# a thousand wake-ups a second in every host process that loads the plug-in.
# The copy built here waits for the next message or event instead; stopping
# the thread writes to a descriptor of its own in the event loop, which ends
# the wait (a message cannot: once the framework has posted its quit message
# it refuses every other). Each change fails
# the configure step when its pattern is missing.

set(_msg_thread_header "${_vst3_client_dir}/utility/juce_LinuxMessageThread.h")
file(READ "${_msg_thread_header}" _msg_thread)

function(_torvin_msg_patch text_var match replacement what file)
    string(REPLACE "${match}" "${replacement}" _patched "${${text_var}}")
    if(_patched STREQUAL "${${text_var}}")
        message(FATAL_ERROR "Could not ${what} in ${file}; the plug-in message thread patch needs updating")
    endif()
    set(${text_var} "${_patched}" PARENT_SCOPE)
endfunction()

_torvin_msg_patch(_msg_thread
    "#if JUCE_LINUX || JUCE_BSD\n\nnamespace juce\n{"
    "#if JUCE_LINUX || JUCE_BSD\n\n#include <atomic>\n#include <cstdint>\n#include <sys/eventfd.h>\n#include <unistd.h>\n\nnamespace juce\n{"
    "include what the waiting message thread needs" "${_msg_thread_header}")
_torvin_msg_patch(_msg_thread
    "        threadInitialised.signal();\n\n        while (! threadShouldExit())\n        {\n            if (! dispatchNextMessageOnSystemQueue (true))\n                Thread::sleep (1);\n        }"
    "        // A descriptor of the thread's own in the event loop, so that stop() can\n        // end the wait for the next message even when no message can be posted.\n        const int fd = ::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);\n        if (fd >= 0)\n            LinuxEventLoop::registerFdCallback (fd, [] (int readable) { std::uint64_t count; [[maybe_unused]] const auto got = ::read (readable, &count, sizeof (count)); });\n        wakeFd.store (fd);\n\n        threadInitialised.signal();\n\n        while (! threadShouldExit())\n        {\n            // Waits for a message or an event; polls as before without the descriptor.\n            if (! dispatchNextMessageOnSystemQueue (fd < 0))\n                Thread::sleep (1);\n        }\n\n        if (fd >= 0)\n            LinuxEventLoop::unregisterFdCallback (fd);"
    "make the message thread wait for its next message" "${_msg_thread_header}")
_torvin_msg_patch(_msg_thread
    "        signalThreadShouldExit();\n        stopThread (-1);"
    "        signalThreadShouldExit();\n        wake();\n        stopThread (-1);\n\n        // Closed only once the thread is gone, so no write can reach a reused number.\n        const int fd = wakeFd.exchange (-1);\n        if (fd >= 0)\n            ::close (fd);\n    }\n\n    void wake()\n    {\n        const int fd = wakeFd.load();\n        const std::uint64_t one = 1;\n        if (fd >= 0)\n        {\n            [[maybe_unused]] const auto written = ::write (fd, &one, sizeof (one));\n        }"
    "wake the message thread when it stops" "${_msg_thread_header}")
_torvin_msg_patch(_msg_thread
    "private:\n    WaitableEvent threadInitialised;"
    "private:\n    WaitableEvent threadInitialised;\n    std::atomic<int> wakeFd { -1 };"
    "add the wake descriptor" "${_msg_thread_header}")

set(_msg_out "${CMAKE_BINARY_DIR}/pluginclient")
file(MAKE_DIRECTORY "${_msg_out}")
file(WRITE "${_msg_out}/juce_LinuxMessageThread.h.new" "${_msg_thread}")
configure_file("${_msg_out}/juce_LinuxMessageThread.h.new" "${_msg_out}/juce_LinuxMessageThread.h" COPYONLY)

# The VST3 wrapper's copy takes the patched header.
file(READ "${_vst3_out}/juce_VST3_Wrapper.cpp" _vst3_copy)
_torvin_msg_patch(_vst3_copy
    "#include \"juce_audio_plugin_client/utility/juce_LinuxMessageThread.h\""
    "#include \"../pluginclient/juce_LinuxMessageThread.h\""
    "point the VST3 wrapper at the patched message thread" "${_vst3_out}/juce_VST3_Wrapper.cpp")
file(WRITE "${_vst3_out}/juce_VST3_Wrapper.cpp.new" "${_vst3_copy}")
configure_file("${_vst3_out}/juce_VST3_Wrapper.cpp.new" "${_vst3_out}/juce_VST3_Wrapper.cpp" COPYONLY)

# The VST2 wrapper: a copy with its own includes through the module path and
# the patched header.
get_target_property(_vst2_client juce::juce_audio_plugin_client_VST ALIASED_TARGET)
get_target_property(_vst2_sources ${_vst2_client} INTERFACE_SOURCES)
set(_vst2_unity "")
foreach(_source IN LISTS _vst2_sources)
    if(_source MATCHES "/juce_audio_plugin_client_VST2\\.cpp$")
        set(_vst2_unity "${_source}")
    endif()
endforeach()
if(_vst2_unity STREQUAL "")
    message(FATAL_ERROR "Could not find the framework's VST2 wrapper among the sources of ${_vst2_client}; the plug-in message thread patch needs updating")
endif()
set(_vst2_wrapper "${_vst3_client_dir}/VST/juce_VST_Wrapper.cpp")
file(READ "${_vst2_wrapper}" _vst2_copy)
_torvin_msg_patch(_vst2_copy "#include \"../utility/juce_LinuxMessageThread.h\""
    "#include \"../pluginclient/juce_LinuxMessageThread.h\"" "point the VST2 wrapper at the patched message thread" "${_vst2_wrapper}")
_torvin_msg_patch(_vst2_copy "#include \"../utility/" "#include \"juce_audio_plugin_client/utility/"
    "redirect the VST2 wrapper's own includes" "${_vst2_wrapper}")
file(READ "${_vst2_unity}" _vst2_unity_text)
_torvin_msg_patch(_vst2_unity_text "#include \"VST/juce_VST_Wrapper.cpp\"" "#include \"juce_VST_Wrapper.cpp\""
    "point the VST2 unity file at the patched wrapper" "${_vst2_unity}")

set(_vst2_out "${CMAKE_BINARY_DIR}/vst2wrapper")
file(MAKE_DIRECTORY "${_vst2_out}")
file(WRITE "${_vst2_out}/juce_VST_Wrapper.cpp.new" "${_vst2_copy}")
file(WRITE "${_vst2_out}/juce_audio_plugin_client_VST2.cpp.new" "${_vst2_unity_text}")
configure_file("${_vst2_out}/juce_VST_Wrapper.cpp.new" "${_vst2_out}/juce_VST_Wrapper.cpp" COPYONLY)
configure_file("${_vst2_out}/juce_audio_plugin_client_VST2.cpp.new" "${_vst2_out}/juce_audio_plugin_client_VST2.cpp" COPYONLY)

set(_vst2_new_sources "")
foreach(_source IN LISTS _vst2_sources)
    if(_source STREQUAL _vst2_unity)
        set(_source "${_vst2_out}/juce_audio_plugin_client_VST2.cpp")
    endif()
    list(APPEND _vst2_new_sources "${_source}")
endforeach()
set_property(TARGET ${_vst2_client} PROPERTY INTERFACE_SOURCES "${_vst2_new_sources}")

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_msg_thread_header}" "${_vst2_wrapper}" "${_vst2_unity}")
