# The framework's event loop, in every copy of the framework in a host process
# (the plug-in's own included), as copies built here:
# - The timer thread wakes every 100 ms even when no timer runs. The copy
#   sleeps until a timer is started while none runs, and counts the new
#   timer's time from the moment it wakes.
# - The message thread waits for its next event in poll() holding the lock that
#   registering a descriptor takes, waking every 2 s to let it go: a plug-in
#   built or destroyed on a host thread while the message thread is idle waits
#   up to 2 s for each descriptor it adds or removes. The copy waits on a copy
#   of the descriptor list without the lock, plus a descriptor of its own that
#   a change of the list writes to, and sleeps until an event comes. The copy
#   it waits on is the waiting thread's own, and the run loop, when it goes,
#   wakes a thread still waiting and lets it leave the wait before it closes
#   its descriptor; a thread that finds no run loop returns instead of trying
#   again for ever.
# - Host threads making and destroying instances at once add and remove
#   descriptors at once: the copy tells the run loop's listeners of a change
#   under a lock of their own (the framework's listener list is for one thread
#   at a time).

torvin_module_dir(_events_dir juce_events)
set(_timer_source "${_events_dir}/timers/juce_Timer.cpp")

file(READ "${_timer_source}" _timer_copy)
torvin_patch(_timer_copy
    "    using LockType = CriticalSection; // (mysteriously, using a SpinLock here causes problems on some XP machines..)\n"
    "    using LockType = CriticalSection; // (mysteriously, using a SpinLock here causes problems on some XP machines..)\n\n    // What getTimeUntilFirstTimer gives while no timer runs.\n    static constexpr int noTimerRunning = std::numeric_limits<int>::max();\n"
    "name the time left while no timer runs" "${_timer_source}")
torvin_patch(_timer_copy
    "        if (timers.empty())\n            return 1000;"
    "        if (timers.empty())\n            return noTimerRunning;"
    "tell the thread that no timer runs" "${_timer_source}")
torvin_patch(_timer_copy
    "            wait (jlimit (1, 100, timeUntilFirstTimer));"
    "            if (timeUntilFirstTimer == noTimerRunning)\n            {\n                // Adding a timer (or stopping the thread) notifies it.\n                wait (-1);\n                lastTime = Time::getMillisecondCounter();\n                continue;\n            }\n\n            wait (jlimit (1, 100, timeUntilFirstTimer));"
    "let the timer thread sleep while no timer runs" "${_timer_source}")

set(_messaging_source "${_events_dir}/native/juce_linux_Messaging.cpp")
file(READ "${_messaging_source}" _messaging_copy)
torvin_patch(_messaging_copy "*/\n\nnamespace juce\n{" "*/\n\n#include <condition_variable>\n#include <mutex>\n#include <sys/eventfd.h>\n\nnamespace juce\n{"
    "include the event descriptor header" "${_messaging_source}")
torvin_patch(_messaging_copy
    "    InternalRunLoop() = default;\n"
    "    InternalRunLoop()\n    {\n        wakeFd = ::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);\n    }\n\n    ~InternalRunLoop()\n    {\n        // A thread still waiting is woken and leaves the wait before the descriptor goes.\n        {\n            std::unique_lock<std::mutex> waitLock (waitMutex);\n            closing = true;\n            wakeWaitingThread();\n            waitEnded.wait (waitLock, [this] { return waiters == 0; });\n        }\n\n        if (wakeFd >= 0)\n            ::close (wakeFd);\n    }\n\n    // Message thread: waits for an event on any registered descriptor or a\n    // change of the list, without holding the lock, on a copy of the list of\n    // its own.\n    void waitForNextEvent()\n    {\n        std::vector<pollfd> waitFds;\n\n        {\n            const ScopedLock sl (lock);\n            waitFds.reserve (pfds.size() + 1);\n            waitFds = pfds;\n        }\n\n        {\n            const std::lock_guard<std::mutex> waitLock (waitMutex);\n            if (closing)\n                return;\n            ++waiters;\n        }\n\n        if (wakeFd < 0)\n        {\n            ::poll (waitFds.data(), static_cast<nfds_t> (waitFds.size()), 2000);\n        }\n        else\n        {\n            waitFds.push_back ({ wakeFd, POLLIN, 0 });\n            ::poll (waitFds.data(), static_cast<nfds_t> (waitFds.size()), -1);\n\n            if (waitFds.back().revents != 0)\n            {\n                uint64_t count = 0;\n                [[maybe_unused]] const auto got = ::read (wakeFd, &count, sizeof (count));\n            }\n        }\n\n        // Notified under the lock: once it is let go the run loop may be gone.\n        const std::lock_guard<std::mutex> waitLock (waitMutex);\n        --waiters;\n        waitEnded.notify_all();\n    }\n\n    void wakeWaitingThread()\n    {\n        const uint64_t one = 1;\n        if (wakeFd >= 0)\n        {\n            [[maybe_unused]] const auto written = ::write (wakeFd, &one, sizeof (one));\n        }\n    }\n"
    "give the run loop a wait without its lock" "${_messaging_source}")
torvin_patch(_messaging_copy
    "            jassert (pfdsAreSorted());\n        }\n\n        listeners.call ([] (auto& l) { l.fdCallbacksChanged(); });"
    "            jassert (pfdsAreSorted());\n        }\n\n        wakeWaitingThread();\n        listeners.call ([] (auto& l) { l.fdCallbacksChanged(); });"
    "wake the waiting thread when the list changes (adding and removing)" "${_messaging_source}")
torvin_patch(_messaging_copy
    "        wakeWaitingThread();\n        listeners.call ([] (auto& l) { l.fdCallbacksChanged(); });"
    "        wakeWaitingThread();\n        const ScopedLock listenerSl (listenerLock);\n        listeners.call ([] (auto& l) { l.fdCallbacksChanged(); });"
    "tell the listeners of a change one thread at a time" "${_messaging_source}")
torvin_patch(_messaging_copy
    "    void addListener    (LinuxEventLoopInternal::Listener& listener)         { listeners.add    (&listener); }\n    void removeListener (LinuxEventLoopInternal::Listener& listener)         { listeners.remove (&listener); }"
    "    void addListener    (LinuxEventLoopInternal::Listener& listener)         { const ScopedLock sl (listenerLock); listeners.add    (&listener); }\n    void removeListener (LinuxEventLoopInternal::Listener& listener)         { const ScopedLock sl (listenerLock); listeners.remove (&listener); }"
    "add and remove listeners under their lock" "${_messaging_source}")
torvin_patch(_messaging_copy
    "    std::vector<pollfd> pfds;\n"
    "    std::vector<pollfd> pfds;\n    CriticalSection listenerLock;\n    int wakeFd = -1;\n    std::mutex waitMutex;\n    std::condition_variable waitEnded;\n    int waiters = 0;\n    bool closing = false;\n"
    "add the run loop's wake descriptor" "${_messaging_source}")
torvin_patch(_messaging_copy
    "            runLoop->sleepUntilNextEvent (2000);\n        }\n    }"
    "            runLoop->waitForNextEvent();\n        }\n        else\n        {\n            // No run loop (any more): nothing to wait on.\n            return false;\n        }\n    }"
    "let the message thread wait without the run loop's lock" "${_messaging_source}")

set(_events_out "${CMAKE_BINARY_DIR}/events")
torvin_write_copy("${_events_out}" "juce_Timer.cpp" "${_timer_copy}")
torvin_write_copy("${_events_out}" "juce_linux_Messaging.cpp" "${_messaging_copy}")
# With the start-up count of FrameworkStartup.cmake.
torvin_build_module_with_copies(juce_events "${_events_out}" "timers/juce_Timer.cpp" "native/juce_linux_Messaging.cpp"
    ${TORVIN_EVENTS_STARTUP_COPY})
