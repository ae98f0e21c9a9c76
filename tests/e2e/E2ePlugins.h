#pragma once

#include "OfflineHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace torvine2e
{

constexpr double testRate = 48000.0;
constexpr int testBlock = 512;

enum class Format { vst3, vst2 };

std::ostream& operator<< (std::ostream& os, Format f);
juce::String formatLabel (Format f);

// The built plug-in of a format: the .vst3 bundle or the VST2 .so.
juce::File pluginFile (Format f);
// The shared library itself (inside the bundle for the VST3).
juce::File binaryFile (Format f);

// Loads a fresh instance without waiting for it to become ready; fails the test on error.
std::unique_ptr<torvinhost::OfflineHost> loadFresh (Format f);

// Delivers the messages already posted (the loaded plug-ins' included) and
// those they post in turn, until none is left.
void deliverPending();

// Runs the message loop until `done` holds or `ms` pass; returns whether it held.
bool pumpUntil (const std::function<bool()>& done, int ms = 10000);

// Runs the message loop until every instance of the format loaded so far has
// passed the plug-in's start-up time (silent until then); false when that
// does not happen within a minute.
bool pumpUntilReady (Format f);

// Whether any sample of the buffer is not zero.
bool hasSignal (const juce::AudioBuffer<float>& buffer);

// Whether every sample is finite and of a magnitude below `limit`. With the
// processor's clip limit (20): a sample at the limit was clipped, as a
// non-finite sample from a faulty engine used to be; now such a block comes
// out silent instead, which the callers' signal checks catch.
bool allFiniteBelow (const juce::AudioBuffer<float>& buffer, float limit);

// The longest run of samples, from `start` on, in which every channel is exactly 0.
int longestSilence (const juce::AudioBuffer<float>& buffer, int start);

// Prints a format name for parameterised test names.
struct FormatName
{
    std::string operator() (const ::testing::TestParamInfo<Format>& info) const;
};

} // namespace torvine2e
