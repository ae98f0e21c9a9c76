#pragma once

#include <juce_core/juce_core.h>

namespace torvin_test
{
// The test process runs with HOME and XDG_CONFIG_HOME pointing into a fresh
// temporary folder (set before main), so settings files and Documents folders
// never touch the real home. The folder is removed when the process ends.
juce::File temporaryHome();
juce::File temporaryConfigHome();
juce::File temporaryDocuments();
} // namespace torvin_test
