/*
 * Finds the built plug-in of each format through paths set at compile time, loads it into an
 * offline host, runs the message loop for it and judges the audio it renders. The tests load an
 * instance first and then pump messages, since hosted plug-ins do part of their work in posted
 * messages. The buffer checks at the end work on rendered audio alone and need no host.
 */
#include "E2ePlugins.h"

#include <cmath>

namespace juce
{
// Declared by hand so that the loops below can take one message at a time. Called with true it
// returns at once when the queue is empty, and its result tells whether a message was delivered.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace torvine2e
{

std::ostream& operator<< (std::ostream& os, Format f)
{
    return os << formatLabel (f);
}

juce::String formatLabel (Format f)
{
    return f == Format::vst3 ? "VST3" : "VST2";
}

juce::File binaryFile (Format f)
{
    return juce::File (f == Format::vst2 ? TORVIN_E2E_VST2_BINARY : TORVIN_E2E_VST3_BINARY);
}

juce::File pluginFile (Format f)
{
    if (f == Format::vst2)
        return juce::File (TORVIN_E2E_VST2_BINARY);

    // The binary lies in <bundle>.vst3/Contents/<architecture>/.
    auto file = juce::File (TORVIN_E2E_VST3_BINARY);

    // Climbs until a name ends in .vst3. The root directory is its own parent, which ends the loop
    // if no such name is found.
    while (file != file.getParentDirectory() && ! file.hasFileExtension ("vst3"))
        file = file.getParentDirectory();

    return file;
}

std::unique_ptr<torvinhost::OfflineHost> loadFresh (Format f)
{
    auto host = std::make_unique<torvinhost::OfflineHost>();
    juce::String error;

    if (! host->load (pluginFile (f), testRate, testBlock, error))
    {
        ADD_FAILURE() << "could not load " << pluginFile (f).getFullPathName() << ": " << error;
        return nullptr;
    }

    return host;
}

void deliverPending()
{
    // The limit of ten seconds ends the loop even if a plug-in answers each message by posting
    // another.
    const auto end = juce::Time::getMillisecondCounter() + 10000;
    while (juce::dispatchNextMessageOnSystemQueue (true) && juce::Time::getMillisecondCounter() < end) {}
}

bool pumpUntil (const std::function<bool()>& done, int ms)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        // Sleeps only when nothing was waiting, so queued messages run without delay and an empty
        // queue does not keep the processor busy.
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

bool pumpUntilReady (Format f)
{
    // The instances of a format share one timer queue, which ends their
    // start-up times in the order they began: once a probe loaded after all
    // of them sounds a note, each of them sounds too.
    auto probe = loadFresh (f);
    if (probe == nullptr)
        return false;
    juce::MidiMessageSequence note;
    note.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0.0);
    // Each try renders another 0.02 s, 960 samples at 48 kHz, with the note started anew.
    return pumpUntil ([&] { return hasSignal (probe->render (note, 0.02)); }, 60000);
}

bool hasSignal (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (buffer.getSample (ch, i) != 0.0f)
                return true;

    return false;
}

bool allFiniteBelow (const juce::AudioBuffer<float>& buffer, float limit)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto s = buffer.getSample (ch, i);

            if (! std::isfinite (s) || ! (std::abs (s) < limit))
                return false;
        }
    }

    return true;
}

int longestSilence (const juce::AudioBuffer<float>& buffer, int start)
{
    int longest = 0, run = 0;
    for (int i = juce::jmax (0, start); i < buffer.getNumSamples(); ++i)
    {
        bool silent = true;
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            silent = silent && buffer.getSample (ch, i) == 0.0f;
        // For samples that are silent, silent, sounding, silent the run goes 1, 2, 0, 1 and the
        // result is 2.
        run = silent ? run + 1 : 0;
        longest = juce::jmax (longest, run);
    }
    return longest;
}

std::string FormatName::operator() (const ::testing::TestParamInfo<Format>& info) const
{
    return formatLabel (info.param).toStdString();
}

} // namespace torvine2e
