// Sanitizer build only: the address sanitizer's start-up options for the
// end-to-end tests. They apply however the tests are started; options from
// ASAN_OPTIONS still come on top.
extern "C" __attribute__ ((visibility ("default"), used)) const char* __asan_default_options()
{
    return "suppressions=" TORVIN_E2E_ASAN_SUPPRESSIONS;
}
