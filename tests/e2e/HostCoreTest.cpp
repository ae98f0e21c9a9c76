/*
 * Checks the offline host from two sides: its classes are called directly in this process, and its
 * command-line program is started as a child process through the run helper and judged by exit
 * code, printed text and written files. The file tests make a round trip, writing known data and
 * reading it back with JUCE's own readers. The timer tests share a fixed order: load an instance,
 * prepare it, pump messages until it is ready, and only then time it, with the same rate and block
 * size as in the prepare call. Tests share no instances or files, so each can run alone.
 */
#include "DemoPhrase.h"
#include "E2ePlugins.h"
#include "HeldNoteTimer.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{

TEST (DemoPhrase, PairsEveryNoteInsideTheLengthAndPlaysChords)
{
    for (double seconds : { 1.0, 8.0, 11.5 })
    {
        SCOPED_TRACE (seconds);
        const auto phrase = torvinhost::makeDemoPhrase (seconds);
        // An empty phrase would pass the ordering and pairing checks below without testing
        // anything, so the test stops here.
        ASSERT_GT (phrase.getNumEvents(), 0);

        // held is the number of keys down at the current event and maxHeld its highest value. last
        // starts at zero, so a negative first time stamp fails the order check too.
        int maxHeld = 0, held = 0;
        double last = 0.0;

        for (int i = 0; i < phrase.getNumEvents(); ++i)
        {
            const auto& m = phrase.getEventPointer (i)->message;
            // Equal time stamps are allowed, since the notes of a chord may start together; only a
            // step back in time fails.
            EXPECT_GE (m.getTimeStamp(), last);
            EXPECT_LE (m.getTimeStamp(), seconds);
            last = m.getTimeStamp();

            if (m.isNoteOn())
            {
                // noteOffObject is the sequence's link from a note-on to its note-off. It is null
                // until the pairs have been matched, so the phrase has to come back with its links
                // already made.
                EXPECT_NE (phrase.getEventPointer (i)->noteOffObject, nullptr) << "note " << m.getNoteNumber() << " never ends";
                maxHeld = juce::jmax (maxHeld, ++held);
            }
            else if (m.isNoteOff())
            {
                --held;
            }
        }

        // The count must come back to exactly zero: a missing note-off leaves it above, a surplus
        // one below.
        EXPECT_EQ (held, 0);
        EXPECT_GE (maxHeld, 4) << "the phrase should hold a chord under its melody";
    }
}

TEST (OfflineHostFiles, WritesStereo24BitWav)
{
    juce::AudioBuffer<float> buffer (2, 1000);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // The channels carry different signals, a sine and a constant, so swapped or duplicated
        // channels would show up. Both stay within half of full scale, so nothing clips on the way
        // to integer samples.
        buffer.setSample (0, i, std::sin ((float) i * 0.05f) * 0.5f);
        buffer.setSample (1, i, -0.25f);
    }

    // The temporary file is deleted by its destructor. The reader is declared later and so
    // destroyed first, which closes its stream before the file goes.
    const juce::TemporaryFile temp (".wav");
    juce::String error;
    ASSERT_TRUE (torvinhost::OfflineHost::writeWav (temp.getFile(), buffer, 44100.0, error)) << error;

    juce::WavAudioFormat wav;
    // release() hands the stream over to createReaderFor; the true makes it delete the stream if
    // no reader can be made. Otherwise the reader owns it.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (temp.getFile().createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->bitsPerSample, 24u);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->sampleRate, 44100.0);
    // The comparison below relies on 1000 samples per channel, so a wrong length ends the test
    // here.
    ASSERT_EQ (reader->lengthInSamples, 1000);

    juce::AudioBuffer<float> back (2, 1000);
    reader->read (&back, 0, 1000, 0, true, true);

    // One 24-bit step is 1/8388608, about 1.2e-7, so the tolerance of 1.0e-6 covers rounding by a
    // few steps. A 16-bit step is about 3.1e-5, so samples cut to 16 bits on the way would fail.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 1000; ++i)
            ASSERT_NEAR (back.getSample (ch, i), buffer.getSample (ch, i), 1.0e-6f) << "channel " << ch << " sample " << i;
}

TEST (OfflineHostFiles, ReadsMidiFilesWithTimesInSeconds)
{
    // 96 ticks per quarter at the default 120 bpm: tick 192 is one second.
    juce::MidiMessageSequence track;
    // Time stamps are in ticks here, while the sequence read back is in seconds. The cast selects
    // the overload with a velocity from 0 to 127 rather than the one taking a float.
    track.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0.0);
    track.addEvent (juce::MidiMessage::noteOff (1, 60), 192.0);
    juce::MidiFile file;
    file.setTicksPerQuarterNote (96);
    file.addTrack (track);

    const juce::TemporaryFile temp (".mid");
    {
        // The inner scope destroys the stream, which flushes and closes it, before readMidiFile
        // opens the same file.
        juce::FileOutputStream out (temp.getFile());
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (file.writeTo (out));
    }

    juce::MidiMessageSequence read;
    juce::String error;
    ASSERT_TRUE (torvinhost::OfflineHost::readMidiFile (temp.getFile(), read, error)) << error;

    // Only note events are collected, because a MIDI file may also hold meta events such as the
    // end-of-track marker, which would upset the count of two.
    std::vector<double> noteTimes;

    for (auto* e : read)
        if (e->message.isNoteOnOrOff())
            noteTimes.push_back (e->message.getTimeStamp());

    ASSERT_EQ (noteTimes.size(), 2u);
    EXPECT_DOUBLE_EQ (noteTimes[0], 0.0);
    EXPECT_NEAR (noteTimes[1], 1.0, 1.0e-9);

    // Anything that is not a MIDI file is refused with a message.
    const juce::TemporaryFile junk (".mid");
    ASSERT_TRUE (junk.getFile().replaceWithText ("not midi"));
    EXPECT_FALSE (torvinhost::OfflineHost::readMidiFile (junk.getFile(), read, error));
    EXPECT_TRUE (error.isNotEmpty());
}

TEST (OfflineHostLoading, RefusesWhatIsNotALoadablePlugin)
{
    const juce::TemporaryFile notAPlugin (".so");
    ASSERT_TRUE (notAPlugin.getFile().replaceWithText ("not a shared object"));

    struct Case { const char* what; juce::File file; double rate; int block; };
    // Each row spoils one thing. The first three pair a bad file with a usable rate and block
    // size; the last two name the real plug-in, so that only the zero can be the reason for the
    // refusal.
    const Case cases[] = {
        { "missing file", juce::File ("/nonexistent/TORVIN.vst3"), 48000.0, 512 },
        { "wrong kind of file", juce::File (TORVIN_E2E_HOST_BINARY), 48000.0, 512 },
        { "not a shared object", notAPlugin.getFile(), 48000.0, 512 },
        { "zero block size", torvine2e::pluginFile (torvine2e::Format::vst3), 48000.0, 0 },
        { "no sample rate", torvine2e::pluginFile (torvine2e::Format::vst3), 0.0, 512 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new host and an empty error string for each row: a message left by an earlier row
        // cannot pass for this one's.
        torvinhost::OfflineHost host;
        juce::String error;
        EXPECT_FALSE (host.load (c.file, c.rate, c.block, error));
        EXPECT_TRUE (error.isNotEmpty());
        EXPECT_FALSE (host.isLoaded());
    }
}

TEST (OfflineHostParameters, RefusesUnknownNamesAndNonFiniteValues)
{
    auto host = torvine2e::loadFresh (torvine2e::Format::vst3);
    ASSERT_NE (host, nullptr);

    juce::String error;
    EXPECT_FALSE (host->setParameter ("No Such Parameter At All", 0.5, error));
    // The message has to quote the requested name, so that a user can see which one was mistyped.
    EXPECT_TRUE (error.contains ("No Such Parameter At All"));

    // The wrapper's own additions are not the plug-in's parameters.
    EXPECT_EQ (host->findParameter ("Bypass"), nullptr);
    EXPECT_EQ (host->findParameter ("MIDI CC 0|1"), nullptr);

    if (host->getNumOwnParameters() > 0)
    {
        const auto name = host->getParameterInfo (0).name;
        // NaN compares false with every bound, so a plain range comparison can let it through, and
        // clamping would quietly turn infinity into the maximum. Both have to be refused as such.
        EXPECT_FALSE (host->setParameter (name, std::numeric_limits<double>::quiet_NaN(), error));
        EXPECT_FALSE (host->setParameter (name, std::numeric_limits<double>::infinity(), error));
    }
}

// The held-chord timing of `make bench`: the chord sounds through the timed
// runs, the figures come from the median run, and the keys are let go at the end.
TEST (HeldNoteTimer, TimesASoundingChordAndReleasesIt)
{
    auto host = torvine2e::loadFresh (torvine2e::Format::vst3);
    ASSERT_NE (host, nullptr);
    auto& plugin = *host->getInstance();
    plugin.prepareToPlay (torvine2e::testRate, 256);
    ASSERT_TRUE (torvine2e::pumpUntilReady (torvine2e::Format::vst3));

    torvinhost::HeldNoteTimer::Settings settings;
    settings.numKeys = 4;
    settings.settleSeconds = 0.1;
    settings.secondsPerRun = 0.05;
    // An odd number of runs has a true middle one for the median.
    settings.runs = 3;
    const auto result = torvinhost::HeldNoteTimer::run (plugin, torvine2e::testRate, 256, settings);

    EXPECT_TRUE (result.finite);
    EXPECT_GT (result.quietestTimedWindowRms, 1.0e-3) << "the held chord should sound while it is timed";
    EXPECT_GE (result.loudestWindowRms, result.quietestTimedWindowRms);
    // An RMS value cannot exceed the peak of the same samples, so these two checks together order
    // quietest window, loudest window and peak.
    EXPECT_GE (result.peak, result.loudestWindowRms);
    EXPECT_GT (result.medianWallSeconds, 0.0);
    // A run is rounded up to whole blocks. At 48000 Hz, for example, 0.05 s is 2400 samples or
    // 9.375 blocks of 256, so 10 blocks are timed, which is 2560 samples or about 53.3 ms.
    EXPECT_DOUBLE_EQ (result.audioSecondsPerRun, 10.0 * 256 / torvine2e::testRate); // whole blocks
    EXPECT_NEAR (result.realtimeFactor() * result.medianWallSeconds, result.audioSecondsPerRun, 1.0e-12);
    // The cost is spread over samples times keys: 2560 samples with 4 keys are 10240 voice
    // samples, so a median run of 1.024 ms would come to 100 ns each.
    EXPECT_NEAR (result.nanosecondsPerVoiceSample (4, torvine2e::testRate),
                 result.medianWallSeconds * 1.0e9 / (result.audioSecondsPerRun * torvine2e::testRate * 4), 1.0e-9);

    // The keys went up after the runs: the release fades to silence.
    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer none;
    float tail = 1.0f;

    // Stops at the first block that is exactly zero. The limit of 400 blocks is 102400 samples, a
    // little over two seconds at 48000 Hz; a release still sounding by then fails the check below.
    // tail starts at 1 so that the loop is entered.
    for (int b = 0; b < 400 && tail > 0.0f; ++b)
    {
        // processBlock works in place, so without clearing, the previous output would be handed in
        // again as input.
        block.clear();
        plugin.processBlock (block, none);
        tail = block.getMagnitude (0, 256);
    }

    EXPECT_EQ (tail, 0.0f) << "the chord still sounds after the timer let its keys go";
    plugin.releaseResources();
}

// The few-voice rows time an idle twin beside the held instance: the twin
// renders every block (its time is counted) and never gets the keys.
TEST (HeldNoteTimer, AnIdleTwinRendersBesideTheTimedInstanceWithoutItsKeys)
{
    auto host = torvine2e::loadFresh (torvine2e::Format::vst3);
    auto twinHost = torvine2e::loadFresh (torvine2e::Format::vst3);
    ASSERT_NE (host, nullptr);
    ASSERT_NE (twinHost, nullptr);
    auto& plugin = *host->getInstance();
    auto& twin = *twinHost->getInstance();
    plugin.prepareToPlay (torvine2e::testRate, 256);
    twin.prepareToPlay (torvine2e::testRate, 256);
    // The wait takes the format rather than an instance, so it is called once, after both
    // instances have been prepared.
    ASSERT_TRUE (torvine2e::pumpUntilReady (torvine2e::Format::vst3));

    torvinhost::HeldNoteTimer::Settings settings;
    settings.numKeys = 1;
    settings.settleSeconds = 0.1;
    settings.secondsPerRun = 0.05;
    settings.runs = 3;
    // The settings hold a plain pointer, so twinHost has to stay alive until the timer has
    // returned.
    settings.idleTwin = &twin;
    const auto result = torvinhost::HeldNoteTimer::run (plugin, torvine2e::testRate, 256, settings);

    EXPECT_TRUE (result.finite);
    EXPECT_GT (result.quietestTimedWindowRms, 1.0e-3) << "the held key should sound while it is timed";
    EXPECT_GT (result.medianIdleWallSeconds, 0.0) << "the twin's blocks should be timed";
    // The comparison is strict, so some idle time must really have been taken off the whole.
    EXPECT_LT (result.medianAboveIdleSeconds, result.medianWallSeconds);

    // A twin that had been sent the key would still sound: it was never let go.
    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer none;
    block.clear();
    twin.processBlock (block, none);
    EXPECT_EQ (block.getMagnitude (0, 256), 0.0f) << "the idle twin got the held keys";
    plugin.releaseResources();
    twin.releaseResources();
}

// Runs the CLI; its exit code, with everything it printed in output.
int run (const juce::StringArray& args, juce::String& output)
{
    juce::ChildProcess process;
    juce::StringArray command { TORVIN_E2E_HOST_BINARY };
    command.addArray (args);

    // Both streams are captured together, so error messages end up in output as well. A program
    // that cannot be started yields -1000, which no caller can mistake for success, and leaves
    // output as it was.
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return -1000;

    // Reading comes first and lasts until the child closes its output; waiting first could stall a
    // child whose pipe is full. The exit code is only meaningful once the process has ended, hence
    // the wait before it is fetched.
    output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    return (int) process.getExitCode();
}

// Plucked strings die away while their keys are held: timed as they are, the
// runs are near silence; struck again at an interval, they stay near the level
// of the strike.
TEST (HeldNoteTimer, StrikesDyingKeysAgainAndReportsTheTimedLevel)
{
    // Returns how far the quietest timed window lies below the loudest window, in decibels. Being
    // relative, it does not depend on the sound's absolute level. Each call loads its own
    // instance, so no ringing string carries over to the next.
    auto timedLevel = [] (double restrikeSeconds)
    {
        auto host = torvine2e::loadFresh (torvine2e::Format::vst3);
        juce::String error;
        // EXPECT is used inside the lambda because the ASSERT macros return without a value, which
        // a function returning a number does not allow.
        EXPECT_TRUE (host->setParameter ("oscmode", 5.0, error)) << error;
        auto& plugin = *host->getInstance();
        plugin.prepareToPlay (torvine2e::testRate, 256);
        EXPECT_TRUE (torvine2e::pumpUntilReady (torvine2e::Format::vst3));

        torvinhost::HeldNoteTimer::Settings settings;
        settings.numKeys = 4;
        settings.settleSeconds = 1.0;
        settings.secondsPerRun = 0.5;
        settings.runs = 2;
        settings.restrikeSeconds = restrikeSeconds;
        const auto result = torvinhost::HeldNoteTimer::run (plugin, torvine2e::testRate, 256, settings);
        plugin.releaseResources();
        EXPECT_TRUE (result.finite);
        // The floor of -200 dB keeps a fully silent window finite. For example, a loudest RMS of
        // 0.1 is -20 dB and a quietest of 0.0005 about -66 dB, giving -46, which counts as died
        // away below.
        return juce::Decibels::gainToDecibels (result.quietestTimedWindowRms, -200.0)
             - juce::Decibels::gainToDecibels (result.loudestWindowRms, -200.0);
    };

    EXPECT_LT (timedLevel (0.0), -40.0) << "held plucked strings should have died away";
    // With an interval of 0.25 s, strikes keep falling within each timed run of 0.5 s, so no
    // window is far from one.
    EXPECT_GT (timedLevel (0.25), -20.0) << "strings struck again should sound near the level of the strike";
}

// The CLI as the demo runs it, and its answers to bad input.
TEST (HostCommandLine, RendersAWavAndFailsLoudlyOnBadInput)
{
    // createTempFile only picks an unused name; the directory itself is made on the next line.
    const auto outDir = juce::File::createTempFile ("torvin-host-cli");
    ASSERT_TRUE (outDir.createDirectory());
    const auto wavFile = outDir.getChildFile ("phrase.wav");
    const auto stateFile = outDir.getChildFile ("state.bin");
    const auto plugin = torvine2e::pluginFile (torvine2e::Format::vst3).getFullPathName();

    juce::String output;
    EXPECT_EQ (run ({ "--plugin", plugin, "--render", wavFile.getFullPathName(), "--phrase", "--seconds", "0.5",
                      "--no-wait", "--save-state", stateFile.getFullPathName(), "--info" }, output), 0) << output;
    EXPECT_TRUE (output.contains ("Vastrel")) << output;
    EXPECT_TRUE (stateFile.existsAsFile());

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (wavFile.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr) << output;
    EXPECT_EQ (reader->bitsPerSample, 24u);
    EXPECT_EQ (reader->numChannels, 2u);
    // Half a second gives 24000 samples, so the program renders at 48000 Hz when no rate is given
    // and adds no tail after the requested length.
    EXPECT_EQ (reader->lengthInSamples, 24000);

    // A second process loads the state that the first one saved, so the file has to be usable
    // beyond the instance that wrote it.
    EXPECT_EQ (run ({ "--plugin", plugin, "--load-state", stateFile.getFullPathName() }, output), 0) << output;

    // The first row passes no arguments at all and the second leaves out the option's value. Rows
    // with the real plug-in path each add one bad option, so the failure cannot come from loading.
    const std::vector<juce::StringArray> bad {
        {},
        { "--plugin" },
        { "--plugin", "/nonexistent/TORVIN.vst3", "--info" },
        { "--plugin", plugin, "--set", "No Such Parameter=1" },
        { "--plugin", plugin, "--set", "novalue" },
        { "--plugin", plugin, "--render", wavFile.getFullPathName(), "--seconds", "abc" },
        { "--plugin", plugin, "--render", wavFile.getFullPathName(), "--block", "0" },
        { "--plugin", plugin, "--render", wavFile.getFullPathName(), "--midi", "/nonexistent.mid" },
        { "--plugin", plugin, "--load-state", "/nonexistent.state" },
        { "--plugin", plugin, "--bogus" },
    };

    for (const auto& args : bad)
    {
        SCOPED_TRACE (args.joinIntoString (" "));
        EXPECT_NE (run (args, output), 0);
        // A crash would also give a nonzero exit code; the program's own prefix shows that it
        // noticed the problem and reported it.
        EXPECT_TRUE (output.contains ("torvin-host: ")) << output;
    }

    outDir.deleteRecursively();
}

// Start phases, drift and noise are seeded at random: the same phrase rendered
// by two processes must not come out the same.
TEST (HostCommandLine, EachProcessPlaysRandomSequencesOfItsOwn)
{
    const auto outDir = juce::File::createTempFile ("torvin-host-seeds");
    ASSERT_TRUE (outDir.createDirectory());
    const auto plugin = torvine2e::pluginFile (torvine2e::Format::vst3).getFullPathName();

    juce::AudioBuffer<float> renders[2];
    for (int k = 0; k < 2; ++k)
    {
        const auto wavFile = outDir.getChildFile ("phrase-" + juce::String (k) + ".wav");
        juce::String output;
        ASSERT_EQ (run ({ "--plugin", plugin, "--render", wavFile.getFullPathName(), "--phrase", "--seconds", "0.5" }, output), 0)
            << output;

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (wavFile.createInputStream().release(), true));
        ASSERT_NE (reader, nullptr) << output;
        renders[k].setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
        ASSERT_TRUE (reader->read (&renders[k], 0, (int) reader->lengthInSamples, 0, true, true));
        // Two silent files would be equal whatever the seeds, so each render must first be shown
        // to sound.
        ASSERT_GT (renders[k].getMagnitude (0, renders[k].getNumSamples()), 0.01f) << "render " << k << " is silent";
    }

    // The loops below index both buffers by the first one's length, so the lengths must agree.
    ASSERT_EQ (renders[0].getNumSamples(), renders[1].getNumSamples());
    int differing = 0;
    // Exact comparison is right here: equal stored samples decode to equal floats, so identical
    // renders count zero differences and a single differing sample is enough to pass.
    for (int ch = 0; ch < renders[0].getNumChannels(); ++ch)
        for (int i = 0; i < renders[0].getNumSamples(); ++i)
            differing += renders[0].getSample (ch, i) != renders[1].getSample (ch, i) ? 1 : 0;
    EXPECT_GT (differing, 0) << "both processes rendered the same samples";

    outDir.deleteRecursively();
}

} // namespace
