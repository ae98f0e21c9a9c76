// Resident memory of further instances of the built plug-in, loaded and
// prepared as a host does and each having played a chord: a project holds
// many instances, so each one past the first must stay small.

#include "E2ePlugins.h"

#include <malloc.h>

#include <fstream>
#include <string>
#include <vector>

using torvine2e::Format;

namespace
{
// Below what an instance took before the work buffers of the oscillator modes
// and effects not in use were left unmapped and the parameter catalogue was
// shared (16.5 MB for VST2, 23.4 MB for VST3), and before the VST3 controller
// kept its parameters and MIDI-controller parameters in flat tables (17.2 MB
// for VST3, 13.4 MB since, of which this host's own view of the 4320 VST3
// parameters takes about 3.2 MB), and before the buffers an idle or default
// patch never writes stayed unmapped (VST3 13.6 MB, VST2 10.7 MB; 11.8 and
// 9.0 MB since), with room for the allocator.
double budgetBytes (Format f) { return f == Format::vst3 ? 13.0e6 : 10.5e6; }
constexpr int furtherInstances = 3;

// Resident set of this process in bytes, with freed heap given back first.
double residentBytes()
{
    malloc_trim (0);
    std::ifstream status ("/proc/self/status");
    std::string line;

    while (std::getline (status, line))
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::stod (line.substr (6)) * 1024.0;

    return 0.0;
}

class InstanceMemoryE2e : public ::testing::TestWithParam<Format>
{
protected:
    // Loads and prepares `count` instances and plays a chord of 20 keys
    // through each once it has passed its start-up time; false when one stays
    // silent.
    bool addInstances (int count)
    {
        const auto first = hosts.size();

        for (int i = 0; i < count; ++i)
        {
            auto host = torvine2e::loadFresh (GetParam());
            if (host == nullptr)
                return false;
            host->getInstance()->prepareToPlay (torvine2e::testRate, torvine2e::testBlock);
            hosts.push_back (std::move (host));
        }

        juce::MidiMessageSequence chord;
        for (int k = 0; k < 20; ++k)
        {
            chord.addEvent (juce::MidiMessage::noteOn (1, 36 + 2 * k, (juce::uint8) 100), 0.0);
            chord.addEvent (juce::MidiMessage::noteOff (1, 36 + 2 * k), 0.2);
        }

        for (auto i = first; i < hosts.size(); ++i)
            if (! torvine2e::pumpUntil ([&] { return torvine2e::hasSignal (hosts[i]->render (chord, 0.3)); }, 60000))
                return false;

        return true;
    }

    std::vector<std::unique_ptr<torvinhost::OfflineHost>> hosts;
};

TEST_P (InstanceMemoryE2e, AFurtherPreparedInstanceStaysWithinItsBudget)
{
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory and quarantine are no measure of the plug-in's own";
#endif
    ASSERT_TRUE (addInstances (1));
    const double one = residentBytes();

    ASSERT_TRUE (addInstances (furtherInstances));
    const double perInstance = (residentBytes() - one) / furtherInstances;

    EXPECT_LT (perInstance, budgetBytes (GetParam())) << torvine2e::formatLabel (GetParam()) << ": "
                                         << perInstance / 1.0e6 << " MB per further instance";
}

INSTANTIATE_TEST_SUITE_P (Formats, InstanceMemoryE2e, ::testing::Values (Format::vst3, Format::vst2),
                          torvine2e::FormatName());
} // namespace
