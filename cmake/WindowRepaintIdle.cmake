# The framework's Linux window runs a display-rate timer (100 Hz where the
# display reports no rate) for as long as the window exists, to flush pending
# repaints and to let go of its back-buffer image 3 s after the last paint. The
# copy built here stops that timer once nothing is left to do (no repaint or
# server paint pending, the image released, no vertical-blank listener) and
# starts it again with the next repaint. Nothing in this build attaches to the
# vertical blank (the framework's animated component alone does).

torvin_module_dir(_gui_dir juce_gui_basics)
set(_windowing_source "${_gui_dir}/native/juce_linux_Windowing.cpp")

file(READ "${_windowing_source}" _windowing_copy)
torvin_patch(_windowing_copy
    "        if (repainter != nullptr)\n            repainter->repaint (area.getIntersection (bounds.withZeroOrigin()));\n    }"
    "        if (repainter != nullptr)\n            repainter->repaint (area.getIntersection (bounds.withZeroOrigin()));\n\n        // Woken from idle: the first pass at once, then at the display's rate.\n        if (! vBlankManager.isTimerRunning())\n            vBlankManager.startTimer (1);\n    }"
    "start the window's timer with a repaint" "${_windowing_source}")
torvin_patch(_windowing_copy
    "        if (repainter != nullptr)\n            repainter->dispatchDeferredRepaints();\n    }"
    "        if (repainter != nullptr)\n            repainter->dispatchDeferredRepaints();\n\n        if (vBlankListeners.isEmpty() && (repainter == nullptr || repainter->isIdle()))\n            vBlankManager.stopTimer();\n        else if (vBlankManager.getTimerInterval() == 1)\n            updateVBlankTimer();\n    }"
    "stop the window's timer when it has nothing to do" "${_windowing_source}")
torvin_patch(_windowing_copy
    "        void repaint (Rectangle<int> area)\n        {"
    "        bool isIdle() const\n        {\n            return regionsNeedingRepaint.isEmpty() && image.isNull()\n                && XWindowSystem::getInstance()->getNumPaintsPendingForWindow (peer.windowH) == 0;\n        }\n\n        void repaint (Rectangle<int> area)\n        {"
    "tell when the window has nothing to do" "${_windowing_source}")

set(_gui_out "${CMAKE_BINARY_DIR}/guibasics")
torvin_write_copy("${_gui_out}" "juce_linux_Windowing.cpp" "${_windowing_copy}")
torvin_build_module_with_copies(juce_gui_basics "${_gui_out}" "native/juce_linux_Windowing.cpp")
