#pragma once

#include "OfflineHost.h"

#include <gtest/gtest.h>

#include <ostream>

namespace torvine2e
{

constexpr double testRate = 48000.0;
constexpr int testBlock = 512;
constexpr int readyWaitMs = 2100;

enum class Format { vst3, vst2 };

std::ostream& operator<< (std::ostream& os, Format f);
juce::String formatLabel (Format f);

// The built plug-in of a format: the .vst3 bundle or the VST2 .so.
juce::File pluginFile (Format f);

// Loads a fresh instance without waiting for it to become ready; fails the test on error.
std::unique_ptr<torvinhost::OfflineHost> loadFresh (Format f);

// Whether any sample of the buffer is not zero.
bool hasSignal (const juce::AudioBuffer<float>& buffer);

// Whether every sample is finite and within -limit..+limit.
bool allFiniteWithin (const juce::AudioBuffer<float>& buffer, float limit);

// Prints a format name for parameterised test names.
struct FormatName
{
    std::string operator() (const ::testing::TestParamInfo<Format>& info) const;
};

} // namespace torvine2e
