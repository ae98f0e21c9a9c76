// Sanitizer build only: the address and leak sanitizers' start-up options for the
// end-to-end tests. They apply however the tests are started; options from
// ASAN_OPTIONS still come on top.
extern "C" __attribute__ ((visibility ("default"), used)) const char* __asan_default_options()
{
    return "suppressions=" TORVIN_E2E_ASAN_SUPPRESSIONS;
}

// The framework's X11 window code keeps the child list XQueryTree returns when
// it looks up a window's native handle (a few bytes per editor window).
extern "C" __attribute__ ((visibility ("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:juce::LinuxComponentPeer::getNativeHandle\n";
}
