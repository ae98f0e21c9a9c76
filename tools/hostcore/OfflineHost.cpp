/*
 * Hosts one VST3 or VST2 plug-in and drives it without an audio device. load() creates the
 * instance, asks for a stereo main output and caches which parameters are the plug-in's own and
 * the group each sits in; that cache lives and dies with the instance. Parameter, state and layout
 * calls then work on the instance, with VST2 values and speaker layouts going straight to the
 * effect's dispatcher. render() sends MIDI through the plug-in block by block and returns a stereo
 * buffer; readMidiFile() produces sequences in the seconds it expects, and writeWav() can store
 * its result.
 */
#include "OfflineHost.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace juce
{
// The framework's Linux message loop, one message at a time; waits for one
// when none is pending and the argument is false.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace torvinhost
{

namespace
{
    // The head of a VST2 effect record: the magic number and the dispatcher are
    // the first two fields of the binary interface.
    struct Vst2EffectHead
    {
        // dispatchVst2() lays this struct over the plug-in's own record, so the order and width of
        // the two fields must not change. In a 64-bit build the compiler pads four bytes before
        // the pointer.
        std::int32_t magic;
        std::intptr_t (*dispatcher) (void*, std::int32_t, std::int32_t, std::intptr_t, void*, float);
    };

    constexpr std::int32_t vst2Magic = 0x56737450;          // 'VstP'
    constexpr std::int32_t vst2OpcodeStringToParameter = 27;
    constexpr std::int32_t vst2OpcodeSetSpeakerArrangement = 42;
    constexpr std::int32_t vst2ArrangementEmpty = -1;
    constexpr std::int32_t vst2ArrangementMono = 0;
    constexpr std::int32_t vst2ArrangementStereo = 1;

    // A VST2 speaker arrangement with room for eight speakers.
    struct Vst2SpeakerArrangement
    {
        std::int32_t type;
        std::int32_t numChannels;

        // The plug-in reads this memory directly, so the sizes are part of the binary interface:
        // 16 bytes of floats, 64 of name, 4 of type and 28 of reserve make 112 per speaker.
        struct Speaker
        {
            float azimuth, elevation, radius, reserved;
            char name[64];
            std::int32_t type;
            char future[28];
        } speakers[8];
    };

    // A transport that plays from the start at 120 bpm in 4/4.
    class OfflinePlayHead final : public juce::AudioPlayHead
    {
    public:
        // render() calls this before each block, so the plug-in reads the time of the block's
        // first sample.
        void setPosition (juce::int64 samples, double rate) noexcept
        {
            positionInSamples = samples;
            sampleRate = rate;
        }

        juce::Optional<PositionInfo> getPosition() const override
        {
            constexpr double bpm = 120.0;
            const auto seconds = sampleRate > 0.0 ? (double) positionInSamples / sampleRate : 0.0;
            // For example, 96000 samples at 48000 Hz are 2 seconds, which is 4 beats at 120 bpm.
            const auto beats = seconds * bpm / 60.0;

            PositionInfo info;
            info.setBpm (bpm);
            info.setTimeSignature (TimeSignature { 4, 4 });
            info.setTimeInSamples (positionInSamples);
            info.setTimeInSeconds (seconds);
            info.setPpqPosition (beats);
            // Rounds down to a multiple of four beats: at beat 5.5 the bar began at beat 4.
            info.setPpqPositionOfLastBarStart (std::floor (beats / 4.0) * 4.0);
            info.setIsPlaying (true);
            info.setIsRecording (false);
            info.setIsLooping (false);
            return info;
        }

    private:
        juce::int64 positionInSamples = 0;
        double sampleRate = 48000.0;
    };

    // Walks the tree depth first and records the path of the enclosing groups for each parameter.
    // The group passed in by the first caller adds no name of its own, so parameters directly in
    // it get the path they were called with.
    void collectGroupPaths (const juce::AudioProcessorParameterGroup& group, const juce::String& path,
                            std::map<const juce::AudioProcessorParameter*, juce::String>& paths)
    {
        for (auto* node : group)
        {
            if (auto* p = node->getParameter())
            {
                paths[p] = path;
            }
            else if (auto* sub = node->getGroup())
            {
                // A group "Env" inside "Osc" gives "Osc | Env"; the test for an empty path keeps a
                // separator from leading the first name.
                const auto subPath = path.isEmpty() ? sub->getName() : path + " | " + sub->getName();
                collectGroupPaths (*sub, subPath, paths);
            }
        }
    }
} // namespace

OfflineHost::OfflineHost()
{
    // load() picks the formats by index, 0 for VST3 and 1 for VST2, so these two lines must keep
    // their order.
    formats.addFormat (new juce::VST3PluginFormat());
    formats.addFormat (new juce::VSTPluginFormat());
}

OfflineHost::~OfflineHost()
{
    unload();
}

void OfflineHost::unload()
{
    if (instance != nullptr)
        instance->setPlayHead (nullptr);

    // The keys of groupPaths point at parameters the instance owns, so the map has to be emptied
    // along with it. formatName keeps its last value, which is why members test the instance
    // before they rely on isVst3().
    instance.reset();
    groupPaths.clear();
    numOwnParameters = 0;
}

bool OfflineHost::load (const juce::File& pluginFile, double rate, int block, juce::String& error)
{
    // The old plug-in goes first, so a load that fails for whatever reason below leaves nothing
    // loaded.
    unload();

    // Written as a negation so that a NaN rate is refused too; a NaN would slip past a test for
    // rate <= 0.
    if (! (rate > 0.0) || block <= 0)
    {
        error = "invalid sample rate or block size";
        return false;
    }

    sampleRate = rate;
    blockSize = block;

    // exists() rather than existsAsFile(), because a VST3 bundle is a directory.
    if (! pluginFile.exists())
    {
        error = "no such plug-in: " + pluginFile.getFullPathName();
        return false;
    }

    juce::AudioPluginFormat* format = nullptr;

    if (pluginFile.hasFileExtension ("vst3"))
        format = formats.getFormat (0);
    else if (pluginFile.hasFileExtension ("so"))
        format = formats.getFormat (1);

    if (format == nullptr)
    {
        error = "not a .vst3 bundle or a VST2 .so: " + pluginFile.getFullPathName();
        return false;
    }

    juce::OwnedArray<juce::PluginDescription> types;
    format->findAllTypesForFile (types, pluginFile.getFullPathName());

    if (types.isEmpty())
    {
        error = "the " + format->getName() + " format found no plug-in in " + pluginFile.getFullPathName();
        return false;
    }

    // A file can contain several plug-ins; the first one found is used.
    description = *types.getFirst();
    formatName = format->getName();

    juce::String creationError;
    instance = format->createInstanceFromDescription (description, sampleRate, blockSize, creationError);

    if (instance == nullptr)
    {
        error = "could not create the plug-in: " + (creationError.isNotEmpty() ? creationError : juce::String ("unknown reason"));
        return false;
    }

    // Stereo main output, as a host would ask for.
    instance->enableAllBuses();

    // Only output bus 0 is changed, the other buses keep their sets. A plug-in that refuses stereo
    // keeps its own layout, and render() copies a single output channel to both sides.
    if (instance->getBusCount (false) > 0
        && instance->getChannelLayoutOfBus (false, 0) != juce::AudioChannelSet::stereo())
    {
        auto layout = instance->getBusesLayout();
        layout.getChannelSet (false, 0) = juce::AudioChannelSet::stereo();
        instance->setBusesLayout (layout);
    }

    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);

    // Starts with an empty path at the root of the parameter tree.
    collectGroupPaths (instance->getParameterTree(), {}, groupPaths);

    const auto& params = instance->getParameters();
    numOwnParameters = 0;

    // Own parameters are taken to be an unbroken run from index 0, so that every index below the
    // count is one of them. With 40 own parameters and a bypass at index 40 the count is 40;
    // whatever follows the first wrapper parameter is left out as well.
    while (numOwnParameters < params.size() && ! isWrapperParameter (*params.getUnchecked (numOwnParameters)))
        ++numOwnParameters;

    return true;
}

// Needs a live instance, which it dereferences unchecked; load() calls it only after creation has
// succeeded.
bool OfflineHost::isWrapperParameter (juce::AudioProcessorParameter& p) const
{
    if (&p == instance->getBypassParameter())
        return true;

    // JUCE's VST3 wrapper stands in for MIDI controllers with non-automatable
    // parameters named "MIDI CC <channel>|<controller>" after the plug-in's own.
    return isVst3() && ! p.isAutomatable() && p.getName (64).startsWith ("MIDI CC ");
}

void OfflineHost::pumpMessages (int milliseconds)
{
    // Waits in the event loop for the next message as a host's message thread
    // does (the framework's timed loop polls it every millisecond instead). A
    // timer descriptor in the loop ends the wait when the time is up, without
    // a thread or a timer of the framework's that would wake the process.
    auto* mm = juce::MessageManager::getInstance();
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, milliseconds);

    const int fd = ::timerfd_create (CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    // Without a timer descriptor nothing would end a blocking wait on time, so this path falls
    // back to the framework's timed loop in 10 ms slices.
    if (fd < 0)
    {
        while (juce::Time::getMillisecondCounter() < end)
            mm->runDispatchLoopUntil (10);
        return;
    }

    itimerspec due {};
    // At least 1 ms, because a timer whose first expiry is all zero is disarmed and would never
    // wake the loop.
    const auto ms = juce::jmax (1, milliseconds);
    // For example, 2500 ms becomes 2 seconds plus 500000000 nanoseconds.
    due.it_value.tv_sec = ms / 1000;
    due.it_value.tv_nsec = (long) (ms % 1000) * 1000000L;
    due.it_interval.tv_nsec = 1000000L; // then every millisecond until the loop sees the end
    ::timerfd_settime (fd, 0, &due, nullptr);
    juce::LinuxEventLoop::registerFdCallback (fd, [] (int readable)
    {
        // Reading the 8-byte expiry count makes the descriptor unreadable again until the next
        // expiry; left unread, it would wake the loop without pause.
        std::uint64_t expirations = 0;
        [[maybe_unused]] const auto got = ::read (readable, &expirations, sizeof (expirations));
    });

    // Each call may block until something arrives, so the end time is checked only between
    // messages, and the timer guarantees that there is a wake-up to check it after. A request to
    // stop the message loop ends the wait early.
    while (juce::Time::getMillisecondCounter() < end && ! mm->hasStopMessageBeenSent())
        juce::dispatchNextMessageOnSystemQueue (false);

    // Unregistered before it is closed, so the loop never polls a closed descriptor or one whose
    // number has been reused.
    juce::LinuxEventLoop::unregisterFdCallback (fd);
    ::close (fd);
}

PluginIdentity OfflineHost::getIdentity() const
{
    PluginIdentity id;

    // With no plug-in loaded the caller gets the default values.
    if (instance == nullptr)
        return id;

    id.format = formatName;
    // A VST2 description is named after the file; the plug-in's own name is the
    // descriptive name it reports.
    id.name = formatName == "VST" && description.descriptiveName.isNotEmpty() ? description.descriptiveName
                                                                             : description.name;
    id.manufacturer = description.manufacturerName;
    id.version = description.version;

    // VST2 carries the version as a number that reads back as four parts.
    if (auto parts = juce::StringArray::fromTokens (id.version, ".", {}); parts.size() == 4 && parts[3] == "0")
        id.version = parts[0] + "." + parts[1] + "." + parts[2];
    id.category = description.category;
    id.uid = description.uniqueId;
    id.identifier = description.createIdentifierString();
    id.isInstrument = description.isInstrument;
    id.acceptsMidi = instance->acceptsMidi();
    id.producesMidi = instance->producesMidi();
    id.numInputBuses = instance->getBusCount (true);
    id.numOutputBuses = instance->getBusCount (false);

    // Bus 0 may be queried only when there is one; otherwise the layout text stays empty.
    if (id.numOutputBuses > 0)
        id.outputLayout = instance->getChannelLayoutOfBus (false, 0).getDescription();

    id.numHostedParameters = instance->getParameters().size();
    id.numOwnParameters = numOwnParameters;
    return id;
}

int OfflineHost::getNumOwnParameters() const
{
    return numOwnParameters;
}

// A pointer that load() did not collect gives an empty string, the same answer as for a parameter
// at the root.
juce::String OfflineHost::groupPathOf (const juce::AudioProcessorParameter* p) const
{
    const auto it = groupPaths.find (p);
    return it != groupPaths.end() ? it->second : juce::String();
}

HostedParameterInfo OfflineHost::getParameterInfo (int hostIndex) const
{
    HostedParameterInfo info;

    // An index out of range gives a default record whose hostIndex is 0, so that field alone does
    // not show that the lookup failed.
    if (instance == nullptr || ! juce::isPositiveAndBelow (hostIndex, numOwnParameters))
        return info;

    auto* p = instance->getParameters().getUnchecked (hostIndex);
    info.hostIndex = hostIndex;
    info.name = p->getName (1024);
    info.groupPath = groupPathOf (p);
    info.defaultValue = p->getDefaultValue();
    info.defaultKnown = isVst3();
    info.currentValue = p->getValue();
    // The plug-in formats the normalised default itself; when defaultKnown is false this text
    // rests on a default that VST2 hosting did not learn.
    info.defaultText = p->getText (info.defaultValue, 1024);
    info.currentText = p->getCurrentValueAsText();
    info.label = p->getLabel();
    info.discrete = p->isDiscrete();
    info.numSteps = p->getNumSteps();
    info.automatable = p->isAutomatable();

    if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
        info.id = hosted->getParameterID();

    return info;
}

juce::Array<HostedParameterInfo> OfflineHost::getParameters() const
{
    juce::Array<HostedParameterInfo> result;
    result.ensureStorageAllocated (numOwnParameters);

    for (int i = 0; i < numOwnParameters; ++i)
        result.add (getParameterInfo (i));

    return result;
}

// A hash of -1 has all 32 bits set and becomes 2147483647; a hash that is not negative passes
// unchanged.
juce::uint32 OfflineHost::vst3IdForStringId (const juce::String& stringId)
{
    // The wrapper hashes the string id and clears the top bit for hosts that
    // cannot take negative ids.
    return (juce::uint32) stringId.hashCode() & 0x7fffffffu;
}

// Tries names first, then ids, then the host index, so a parameter named "3" wins over the one at
// index 3. Among equal names the lowest index wins. The pointer belongs to the instance and
// dangles after unload() or another load().
juce::AudioProcessorParameter* OfflineHost::findParameter (const juce::String& nameOrId) const
{
    if (instance == nullptr)
        return nullptr;

    const auto& params = instance->getParameters();
    const auto key = nameOrId.trim();

    for (int i = 0; i < numOwnParameters; ++i)
        if (params.getUnchecked (i)->getName (1024).equalsIgnoreCase (key))
            return params.getUnchecked (i);

    // A hosted VST3 id is the number written in decimal, so the hash is turned into text for the
    // comparison.
    const auto hashedId = juce::String ((juce::uint64) vst3IdForStringId (key));

    for (int i = 0; i < numOwnParameters; ++i)
    {
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (params.getUnchecked (i)))
        {
            const auto id = hosted->getParameterID();

            // The hash counts for VST3 only: VST2 ids are indices, and a hash could match one by
            // chance.
            if (id == key || (isVst3() && id == hashedId))
                return params.getUnchecked (i);
        }
    }

    // The test for an empty key is needed because containsOnly() is true for an empty string. A
    // minus sign fails the digit test, so negative indices do not get this far.
    if (key.containsOnly ("0123456789") && key.isNotEmpty())
    {
        const auto index = key.getIntValue();

        if (juce::isPositiveAndBelow (index, numOwnParameters))
            return params.getUnchecked (index);
    }

    return nullptr;
}

bool OfflineHost::setParameter (const juce::String& nameOrId, double realValue, juce::String& error)
{
    // NaN and infinity have no usable text form to hand to the plug-in.
    if (! std::isfinite (realValue))
    {
        error = "value for " + nameOrId + " is not a finite number";
        return false;
    }

    auto* p = findParameter (nameOrId);

    if (p == nullptr)
    {
        error = "no parameter named " + nameOrId.quoted();
        return false;
    }

    // Nine decimals and no exponent: 0.5 is sent as "0.500000000". Both formats receive the value
    // as this text.
    const auto text = juce::String (realValue, 9, false);

    if (isVst3())
    {
        // The plug-in converts its own text to a normalised value.
        const auto normalised = juce::jlimit (0.0f, 1.0f, p->getValueForText (text));
        // The gesture calls bracket the change and must stay paired.
        p->beginChangeGesture();
        p->setValueNotifyingHost (normalised);
        p->endChangeGesture();
        return true;
    }

    char buffer[64] = {};
    text.copyToUTF8 (buffer, sizeof (buffer));

    // Zero means the plug-in refused the text, or that dispatchVst2() could not reach an effect;
    // both end in the same error.
    if (dispatchVst2 (vst2OpcodeStringToParameter, p->getParameterIndex(), 0, buffer) == 0)
    {
        error = "the plug-in did not take the value " + text + " for " + nameOrId.quoted();
        return false;
    }

    return true;
}

// Sends one raw opcode to a loaded VST2 effect and returns its answer. Zero also stands for "no
// VST2 effect to ask", so callers can treat it simply as not accepted.
std::intptr_t OfflineHost::dispatchVst2 (int opcode, int index, std::intptr_t value, void* ptr) const
{
    struct EffectFinder final : public juce::ExtensionsVisitor
    {
        // Runs during getExtensions() only when the instance is a VST2 one; otherwise effect stays
        // null and the check below stops the call.
        void visitVSTClient (const VSTClient& client) override { effect = client.getAEffectPtr(); }
        AEffect* effect = nullptr;
    };

    if (instance == nullptr || isVst3())
        return 0;

    EffectFinder finder;
    instance->getExtensions (finder);
    auto* effect = reinterpret_cast<Vst2EffectHead*> (finder.effect);

    // The magic number is compared before the dispatcher is called, because the cast above merely
    // assumes the record's layout.
    if (effect == nullptr || effect->magic != vst2Magic || effect->dispatcher == nullptr)
        return 0;

    return effect->dispatcher (effect, opcode, index, value, ptr, 0.0f);
}

// Although const, this changes the plug-in for a moment on the VST2 path, since asking there means
// applying. Call it between renders, not during one.
bool OfflineHost::supportsMainOutputLayout (const juce::AudioChannelSet& set) const
{
    if (instance == nullptr || instance->getBusCount (false) == 0)
        return false;

    // A VST2 host proposes a speaker arrangement and the plug-in accepts or
    // refuses it; the bus list that the framework builds from pin properties is
    // not needed for that.
    if (! isVst3() && (set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo()))
    {
        // The input arrangement goes in the value argument and is empty with no channels; the
        // proposed output goes in the pointer argument. Both are locals that need to last only for
        // the call.
        auto propose = [this] (std::int32_t type, std::int32_t channels)
        {
            Vst2SpeakerArrangement in {}, out {};
            in.type = vst2ArrangementEmpty;
            out.type = type;
            out.numChannels = channels;
            return dispatchVst2 (vst2OpcodeSetSpeakerArrangement, 0, (std::intptr_t) &in, &out) != 0;
        };

        const auto isStereo = set == juce::AudioChannelSet::stereo();
        const auto accepted = propose (isStereo ? vst2ArrangementStereo : vst2ArrangementMono, set.size());

        // An accepted proposal is applied: go back to stereo.
        if (accepted && ! isStereo)
            propose (vst2ArrangementStereo, 2);

        return accepted;
    }

    // VST3 plug-ins and other VST2 layouts are asked through the framework, with a copy of the
    // current layout in which only the main output differs.
    auto layout = instance->getBusesLayout();
    layout.getChannelSet (false, 0) = set;
    return instance->checkBusesLayoutSupported (layout);
}

juce::AudioBuffer<float> OfflineHost::render (const juce::MidiMessageSequence& midi, double seconds)
{
    // 2.5 seconds at 48000 Hz are 120000 samples. Zero, negative, NaN or infinite lengths give
    // none, and very long ones are capped at the largest int, the type the buffer takes.
    const auto totalSamples = (seconds > 0.0 && std::isfinite (seconds))
                                  ? (int) juce::jmin (std::llround (seconds * sampleRate), (long long) std::numeric_limits<int>::max())
                                  : 0;
    // The result has two channels and starts silent, also when there is no plug-in to render with.
    juce::AudioBuffer<float> output (2, totalSamples);
    output.clear();

    if (instance == nullptr || totalSamples == 0)
        return output;

    auto& plugin = *instance;
    // The plug-in works in place, so the block needs room for the larger of its input and output
    // counts: 2 in and 6 out need 6 channels.
    const auto numChannels = juce::jmax (2, plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    const auto numOutputs = plugin.getTotalNumOutputChannels();

    // A sorted copy, because the loop below stops at the first event that lies past the block; the
    // caller's sequence stays as it was.
    juce::MidiMessageSequence events (midi);
    events.sort();

    OfflinePlayHead playHead;
    plugin.setPlayHead (&playHead);
    // Set before prepareToPlay() so the plug-in can prepare for offline rendering.
    plugin.setNonRealtime (true);
    plugin.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::MidiBuffer blockMidi;
    int nextEvent = 0;

    for (int start = 0; start < totalSamples; start += blockSize)
    {
        // The last block may be short: 120000 samples in blocks of 512 are 234 full blocks and one
        // of 192.
        const auto n = juce::jmin (blockSize, totalSamples - start);
        // The last argument keeps the memory already allocated when the block shrinks.
        block.setSize (numChannels, n, false, false, true);
        // The block still holds the previous output, which the plug-in would otherwise take as its
        // input.
        block.clear();
        blockMidi.clear();

        while (nextEvent < events.getNumEvents())
        {
            const auto& message = events.getEventPointer (nextEvent)->message;
            // At 48000 Hz an event at 0.02 s falls on sample 960; with blocks of 512 it belongs to
            // the second block, at offset 448.
            const auto at = (juce::int64) std::llround (message.getTimeStamp() * sampleRate);

            if (at >= start + n)
                break;

            // Meta events and SysEx are skipped but still counted as consumed. The clamp puts
            // events with a negative time on the first sample.
            if (! message.isMetaEvent() && ! message.isSysEx())
                blockMidi.addEvent (message, (int) juce::jlimit<juce::int64> (0, n - 1, at - start));

            ++nextEvent;
        }

        playHead.setPosition (start, sampleRate);
        plugin.processBlock (block, blockMidi);

        for (int ch = 0; ch < 2; ++ch)
        {
            // A mono plug-in feeds both sides; with more than two outputs only the first two are
            // kept.
            const auto source = numOutputs >= 2 ? ch : 0;
            output.copyFrom (ch, start, block, source, 0, n);
        }
    }

    plugin.releaseResources();
    // The play head is a local of this method, so the plug-in must let go of it before the return.
    plugin.setPlayHead (nullptr);
    return output;
}

juce::MemoryBlock OfflineHost::getState() const
{
    juce::MemoryBlock state;

    if (instance != nullptr)
        instance->getStateInformation (state);

    return state;
}

void OfflineHost::setState (const juce::MemoryBlock& state)
{
    if (instance != nullptr)
        instance->setStateInformation (state.getData(), (int) state.getSize());
}

bool OfflineHost::saveState (const juce::File& file, juce::String& error) const
{
    // getState() would return an empty block here, so the missing plug-in is reported instead of
    // being written out as a state.
    if (instance == nullptr)
    {
        error = "no plug-in loaded";
        return false;
    }

    const auto state = getState();

    if (! file.replaceWithData (state.getData(), state.getSize()))
    {
        error = "could not write " + file.getFullPathName();
        return false;
    }

    return true;
}

bool OfflineHost::loadState (const juce::File& file, juce::String& error)
{
    if (instance == nullptr)
    {
        error = "no plug-in loaded";
        return false;
    }

    juce::MemoryBlock state;

    if (! file.existsAsFile() || ! file.loadFileAsData (state))
    {
        error = "could not read " + file.getFullPathName();
        return false;
    }

    // setState() reports nothing back, so true means that the file was read and handed over, not
    // that the plug-in accepted it.
    setState (state);
    return true;
}

bool OfflineHost::writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer,
                            double rate, juce::String& error)
{
    file.getParentDirectory().createDirectory();
    // An output stream on an existing file continues at its end, so the old file has to go first.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());

    if (stream == nullptr)
    {
        error = "could not open " + file.getFullPathName() + " for writing";
        return false;
    }

    juce::WavAudioFormat wav;
    // The writer takes over the stream only when creation succeeds; on failure the unique_ptr
    // still owns and deletes it.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), rate, (unsigned int) buffer.getNumChannels(), 24, {}, 0));

    if (writer == nullptr)
    {
        error = "could not create a 24-bit WAV writer";
        return false;
    }

    stream.release(); // the writer owns the stream now

    // The header gets its final sizes when the writer is destroyed on return, so the file is
    // complete only after this method has ended.
    if (! writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()))
    {
        error = "could not write the samples to " + file.getFullPathName();
        return false;
    }

    return true;
}

bool OfflineHost::readMidiFile (const juce::File& file, juce::MidiMessageSequence& result, juce::String& error)
{
    juce::FileInputStream in (file);

    if (! in.openedOk())
    {
        error = "could not open " + file.getFullPathName();
        return false;
    }

    juce::MidiFile midiFile;

    if (! midiFile.readFrom (in))
    {
        error = "not a readable MIDI file: " + file.getFullPathName();
        return false;
    }

    // Done before the tracks are merged, since the conversion needs the tempo events of the file
    // as a whole. At 480 ticks per quarter note and 120 bpm, tick 960 becomes 1 second.
    midiFile.convertTimestampTicksToSeconds();
    // Cleared only now, so a file that cannot be read leaves the caller's sequence untouched.
    result.clear();

    for (int t = 0; t < midiFile.getNumTracks(); ++t)
        result.addSequence (*midiFile.getTrack (t), 0.0);

    // Note-ons are paired with the note-offs that follow them in the list, so sorting has to come
    // first.
    result.sort();
    result.updateMatchedPairs();
    return true;
}

} // namespace torvinhost
