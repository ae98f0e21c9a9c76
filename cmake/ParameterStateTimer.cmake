# The framework's parameter state starts its flush timer in its constructor,
# before the parameters are in place, and the timer's callback runs on the
# message thread. A plug-in built on a host thread without waiting for the
# message thread would have that callback read the parameter table and write
# the state tree while the constructor still fills them. The copy built here
# leaves the timer stopped; its owner starts it once construction is done.
# Nor does the timer go on ticking in an idle instance: it stops after a pass
# that found nothing to flush, and the owner starts it again when a parameter
# changes.

torvin_module_dir(_processors_dir juce_audio_processors)
set(_parameter_state "${_processors_dir}/utilities/juce_AudioProcessorValueTreeState.cpp")

file(READ "${_parameter_state}" _parameter_state_copy)
torvin_patch(_parameter_state_copy
    "    : processor (p), undoManager (um)\n{\n    startTimerHz (10);\n    state.addListener (this);\n}"
    "    : processor (p), undoManager (um)\n{\n    // The owner starts the flush timer once its construction is done.\n    state.addListener (this);\n}"
    "leave the flush timer to the owner" "${_parameter_state}")
torvin_patch(_parameter_state_copy
    "    startTimer (anythingUpdated ? 1000 / 50\n                                : jlimit (50, 500, getTimerInterval() + 20));"
    "    if (anythingUpdated)\n        startTimer (1000 / 50);\n    else\n        stopTimer();"
    "stop the flush timer once nothing is left to flush" "${_parameter_state}")

set(_processors_out "${CMAKE_BINARY_DIR}/audioprocessors")
torvin_write_copy("${_processors_out}" "juce_AudioProcessorValueTreeState.cpp" "${_parameter_state_copy}")
torvin_build_module_with_copies(juce_audio_processors "${_processors_out}" "utilities/juce_AudioProcessorValueTreeState.cpp")
