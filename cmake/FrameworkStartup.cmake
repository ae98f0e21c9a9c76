# The framework's start-up count (ScopedJuceInitialiser_GUI), which every
# plug-in instance raises while it is made and lowers when it is destroyed, is
# a plain counter, and the last instance's shutdown (deleting the message
# manager, its event loop and the display connection) is not kept apart from
# a start-up. Hosts make and destroy instances on several threads at once:
# counts got lost, and the shutdown ran while another thread set the
# framework up again, or still used it. The copy built here counts under a
# lock held through the start-up and the shutdown, so an instance made while
# the last one's shutdown runs waits for it and starts the framework afresh.
# Built into the copy of juce_events that EventLoopIdle.cmake makes.

torvin_module_dir(_startup_events_dir juce_events)
set(_startup_source "${_startup_events_dir}/messages/juce_MessageManager.cpp")
file(READ "${_startup_source}" _startup_copy)
torvin_patch(_startup_copy
    "ScopedJuceInitialiser_GUI::ScopedJuceInitialiser_GUI()  { if (numScopedInitInstances++ == 0) initialiseJuce_GUI(); }\nScopedJuceInitialiser_GUI::~ScopedJuceInitialiser_GUI() { if (--numScopedInitInstances == 0) shutdownJuce_GUI(); }"
    "// Held through the start-up and the shutdown: instances come and go on any thread.\nstatic std::recursive_mutex& scopedInitLock()\n{\n    static std::recursive_mutex lock;\n    return lock;\n}\n\nScopedJuceInitialiser_GUI::ScopedJuceInitialiser_GUI()\n{\n    const std::lock_guard<std::recursive_mutex> sl (scopedInitLock());\n    if (numScopedInitInstances++ == 0)\n        initialiseJuce_GUI();\n}\n\nScopedJuceInitialiser_GUI::~ScopedJuceInitialiser_GUI()\n{\n    const std::lock_guard<std::recursive_mutex> sl (scopedInitLock());\n    if (--numScopedInitInstances == 0)\n        shutdownJuce_GUI();\n}"
    "count the framework's start-ups under a lock" "${_startup_source}")
torvin_patch(_startup_copy "namespace juce\n{\n\nMessageManager::MessageManager()"
    "#include <mutex>\n\nnamespace juce\n{\n\nMessageManager::MessageManager()"
    "include the lock's header" "${_startup_source}")
torvin_write_copy("${CMAKE_BINARY_DIR}/events" "juce_MessageManager.cpp" "${_startup_copy}")
set(TORVIN_EVENTS_STARTUP_COPY "messages/juce_MessageManager.cpp")
