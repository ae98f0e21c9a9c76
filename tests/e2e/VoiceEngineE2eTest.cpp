// The voice engine as a host hears it: the built VST3 after its start-up.
#include "E2ePlugins.h"

#include "DemoPhrase.h"

#include <cmath>

namespace
{
using torvine2e::Format;

// Strongest frequency within ±4 % of `expected`, scanned in 0.25 Hz steps with
// the Goertzel filter over 16384 samples taken after the attack.
double peakNear (const juce::AudioBuffer<float>& audio, double expected)
{
    const int start = (int) (0.3 * torvine2e::testRate);
    const int length = 16384;
    const float* x = audio.getReadPointer (0) + start;

    double bestPower = -1.0, bestHz = 0.0;
    for (double f = expected * 0.96; f <= expected * 1.04; f += 0.25)
    {
        const double c = 2.0 * std::cos (juce::MathConstants<double>::twoPi * f / torvine2e::testRate);
        double s1 = 0.0, s2 = 0.0;
        for (int i = 0; i < length; ++i)
        {
            const double s = x[i] + c * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
        if (power > bestPower)
        {
            bestPower = power;
            bestHz = f;
        }
    }
    return bestHz;
}

struct VoiceEngineE2e : public ::testing::Test
{
    static void SetUpTestSuite()
    {
        host = torvine2e::loadFresh (Format::vst3).release();
        torvinhost::OfflineHost::pumpMessages (torvine2e::readyWaitMs);
    }

    static void TearDownTestSuite()
    {
        delete host;
        host = nullptr;
    }

    static juce::AudioBuffer<float> playNote (int note, double seconds = 0.8)
    {
        juce::MidiMessageSequence midi;
        torvinhost::addChord (midi, { note }, 0.0, seconds - 0.1, 100);
        return host->render (midi, seconds);
    }

    void set (const char* id, double value)
    {
        juce::String error;
        ASSERT_TRUE (host->setParameter (id, value, error)) << error;
        host->render ({}, 0.05); // the change reaches the processor with the next block
    }

    static torvinhost::OfflineHost* host;
};

torvinhost::OfflineHost* VoiceEngineE2e::host = nullptr;
} // namespace

TEST_F (VoiceEngineE2e, NotesSoundAtTheirPitch)
{
    ASSERT_NE (host, nullptr);
    struct Case { int note; double transpose; double expectedHz; };
    const Case cases[] = { { 69, 0, 440.0 }, { 60, 0, 261.63 }, { 69, 12, 880.0 }, { 69, -12, 220.0 } };

    for (const auto& c : cases)
    {
        set ("synth_transp", c.transpose);
        const auto audio = playNote (c.note);
        ASSERT_TRUE (torvine2e::allFiniteWithin (audio, 20.0f));
        EXPECT_NEAR (peakNear (audio, c.expectedHz), c.expectedHz, c.expectedHz * 0.002)
            << "note " << c.note << " transpose " << c.transpose;
    }
    set ("synth_transp", 0.0);
}

TEST_F (VoiceEngineE2e, ZeroMasterVolumeIsSilentAndTheLimiterReportsItsLatency)
{
    ASSERT_NE (host, nullptr);
    set ("synth_mastervol", 0.0);
    EXPECT_FALSE (torvine2e::hasSignal (playNote (69, 0.3)));
    set ("synth_mastervol", 0.5);

    set ("synth_masterlim", 1.0);
    playNote (69, 0.2);
    torvinhost::OfflineHost::pumpMessages (50);
    EXPECT_GT (host->getInstance()->getLatencySamples(), 0);
    set ("synth_masterlim", 0.0);
    playNote (69, 0.2);
    torvinhost::OfflineHost::pumpMessages (50);
    EXPECT_EQ (host->getInstance()->getLatencySamples(), 0);
}
