# The framework's plug-in message thread (used by both wrappers on Linux while
# the host drives no event loop of its own) polls its queue every millisecond,
# a thousand wake-ups a second in every host process that loads the plug-in.
# The copy built here waits for the next message or event instead; stopping
# the thread writes to a descriptor of its own in the event loop, which ends
# the wait (a message cannot: once the framework has posted its quit message
# it refuses every other). Needs the VST3 wrapper copy of Vst3Wrapper.cmake.

set(_msg_thread_header "${_vst3_client_dir}/utility/juce_LinuxMessageThread.h")
file(READ "${_msg_thread_header}" _msg_thread)

torvin_patch(_msg_thread
    "#if JUCE_LINUX || JUCE_BSD\n\nnamespace juce\n{"
    "#if JUCE_LINUX || JUCE_BSD\n\n#include <atomic>\n#include <cstdint>\n#include <sys/eventfd.h>\n#include <unistd.h>\n\nnamespace juce\n{"
    "include what the waiting message thread needs" "${_msg_thread_header}")
torvin_patch(_msg_thread
    "        threadInitialised.signal();\n\n        while (! threadShouldExit())\n        {\n            if (! dispatchNextMessageOnSystemQueue (true))\n                Thread::sleep (1);\n        }"
    "        // A descriptor of the thread's own in the event loop, so that stop() can\n        // end the wait for the next message even when no message can be posted.\n        const int fd = ::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);\n        if (fd >= 0)\n            LinuxEventLoop::registerFdCallback (fd, [] (int readable) { std::uint64_t count; [[maybe_unused]] const auto got = ::read (readable, &count, sizeof (count)); });\n        wakeFd.store (fd);\n\n        threadInitialised.signal();\n\n        while (! threadShouldExit())\n        {\n            // Waits for a message or an event; polls as before without the descriptor.\n            if (! dispatchNextMessageOnSystemQueue (fd < 0))\n                Thread::sleep (1);\n        }\n\n        if (fd >= 0)\n            LinuxEventLoop::unregisterFdCallback (fd);"
    "make the message thread wait for its next message" "${_msg_thread_header}")
torvin_patch(_msg_thread
    "        signalThreadShouldExit();\n        stopThread (-1);"
    "        signalThreadShouldExit();\n        wake();\n        stopThread (-1);\n\n        // Closed only once the thread is gone, so no write can reach a reused number.\n        const int fd = wakeFd.exchange (-1);\n        if (fd >= 0)\n            ::close (fd);\n    }\n\n    void wake()\n    {\n        const int fd = wakeFd.load();\n        const std::uint64_t one = 1;\n        if (fd >= 0)\n        {\n            [[maybe_unused]] const auto written = ::write (fd, &one, sizeof (one));\n        }"
    "wake the message thread when it stops" "${_msg_thread_header}")
# The framework's destructor also posts its quit message, after which the
# message manager refuses every message for good; when another instance is
# being made meanwhile, the message manager outlives this thread and serves
# the next one. stop() ends the wait through the descriptor alone.
torvin_patch(_msg_thread
    "    ~MessageThread() override\n    {\n        MessageManager::getInstance()->stopDispatchLoop();\n        stop();\n    }"
    "    ~MessageThread() override\n    {\n        stop();\n    }"
    "stop the message thread without the quit message" "${_msg_thread_header}")
torvin_patch(_msg_thread
    "private:\n    WaitableEvent threadInitialised;"
    "private:\n    WaitableEvent threadInitialised;\n    std::atomic<int> wakeFd { -1 };"
    "add the wake descriptor" "${_msg_thread_header}")
torvin_write_copy("${CMAKE_BINARY_DIR}/pluginclient" "juce_LinuxMessageThread.h" "${_msg_thread}")

# The VST3 wrapper's copy takes the patched header.
torvin_patch(_vst3_copy
    "#include \"juce_audio_plugin_client/utility/juce_LinuxMessageThread.h\""
    "#include \"../pluginclient/juce_LinuxMessageThread.h\""
    "point the VST3 wrapper at the patched message thread" "${_vst3_wrapper}")
torvin_write_copy("${_vst3_out}" "juce_VST3_Wrapper.cpp" "${_vst3_copy}")

# The VST2 wrapper: a copy with its own includes through the module path and
# the patched header.
get_target_property(_vst2_client juce::juce_audio_plugin_client_VST ALIASED_TARGET)
torvin_interface_source(_vst2_unity ${_vst2_client} "/juce_audio_plugin_client_VST2.cpp")
set(_vst2_wrapper "${_vst3_client_dir}/VST/juce_VST_Wrapper.cpp")
file(READ "${_vst2_wrapper}" _vst2_copy)
torvin_patch(_vst2_copy "#include \"../utility/juce_LinuxMessageThread.h\""
    "#include \"../pluginclient/juce_LinuxMessageThread.h\"" "point the VST2 wrapper at the patched message thread" "${_vst2_wrapper}")
torvin_patch(_vst2_copy "#include \"../utility/" "#include \"juce_audio_plugin_client/utility/"
    "redirect the VST2 wrapper's own includes" "${_vst2_wrapper}")
file(READ "${_vst2_unity}" _vst2_unity_text)
torvin_patch(_vst2_unity_text "#include \"VST/juce_VST_Wrapper.cpp\"" "#include \"juce_VST_Wrapper.cpp\""
    "point the VST2 unity file at the patched wrapper" "${_vst2_unity}")

set(_vst2_out "${CMAKE_BINARY_DIR}/vst2wrapper")
torvin_write_copy("${_vst2_out}" "juce_VST_Wrapper.cpp" "${_vst2_copy}")
torvin_write_copy("${_vst2_out}" "juce_audio_plugin_client_VST2.cpp" "${_vst2_unity_text}")
torvin_swap_source(${_vst2_client} "${_vst2_unity}" "${_vst2_out}/juce_audio_plugin_client_VST2.cpp")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_msg_thread_header}" "${_vst2_wrapper}")
