// Sanitizer build only: the leak sanitizer's start-up suppressions for the
// end-to-end tests. They apply however the tests are started.

// The framework's X11 window code keeps the child list XQueryTree returns when
// it looks up a window's native handle (a few bytes per editor window).
extern "C" __attribute__ ((visibility ("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:juce::LinuxComponentPeer::getNativeHandle\n";
}
