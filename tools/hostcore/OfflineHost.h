#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <map>
#include <memory>

namespace torvinhost
{

// What the host learns about the loaded plug-in from its format.
struct PluginIdentity
{
    juce::String format;            // "VST3" or "VST"
    juce::String name;
    juce::String manufacturer;
    juce::String version;
    juce::String category;
    int uid = 0;                    // the description's unique id
    juce::String identifier;        // the description's identifier string
    bool isInstrument = false;
    bool acceptsMidi = false;
    bool producesMidi = false;
    int numInputBuses = 0;
    int numOutputBuses = 0;
    juce::String outputLayout;      // description of the main output bus
    int numHostedParameters = 0;    // everything the format exposes
    int numOwnParameters = 0;       // the plug-in's own, without the wrapper's additions
};

// One of the plug-in's own parameters as the hosted parameter exposes it.
struct HostedParameterInfo
{
    int hostIndex = 0;
    juce::String name;
    juce::String id;                // the format's id: a hashed number for VST3, the index for VST2
    juce::String groupPath;         // group names from the root, joined with " | "; empty at the root
    float defaultValue = 0.0f;      // normalised 0..1; VST2 hosting does not learn defaults
    bool defaultKnown = false;
    float currentValue = 0.0f;      // normalised 0..1
    juce::String defaultText;
    juce::String currentText;
    juce::String label;
    bool discrete = false;
    int numSteps = 0;
    bool automatable = false;
};

// Loads a built plug-in through the framework's own plug-in hosting (VST3 bundle
// or VST2 shared object) and drives it offline: parameters, state and rendering.
// Everything here runs on the message thread.
class OfflineHost
{
public:
    OfflineHost();
    ~OfflineHost();

    // Loads the plug-in; false with a message when it cannot be loaded.
    bool load (const juce::File& pluginFile, double sampleRate, int blockSize, juce::String& error);
    bool isLoaded() const noexcept { return instance != nullptr; }
    void unload();

    // Pumps the message loop for the given time so the plug-in's timers can run.
    static void pumpMessages (int milliseconds);

    PluginIdentity getIdentity() const;

    // The plug-in's own parameters, in host order; the bypass and MIDI-controller
    // parameters that a format wrapper adds are left out.
    int getNumOwnParameters() const;
    juce::Array<HostedParameterInfo> getParameters() const;
    HostedParameterInfo getParameterInfo (int hostIndex) const;

    // Finds one of the plug-in's own parameters by display name (ignoring case),
    // by the format's id, by the VST3 hash of a string id, or by host index.
    juce::AudioProcessorParameter* findParameter (const juce::String& nameOrId) const;

    // Sets a parameter to a value in its own units; the plug-in converts the value.
    bool setParameter (const juce::String& nameOrId, double realValue, juce::String& error);

    // Whether the plug-in accepts this layout for its main output (inputs left as they are).
    bool supportsMainOutputLayout (const juce::AudioChannelSet& set) const;

    // Renders a stereo buffer of the given length; MIDI timestamps are in seconds.
    // Without a wait after loading the plug-in may still be silent.
    juce::AudioBuffer<float> render (const juce::MidiMessageSequence& midi, double seconds);

    juce::MemoryBlock getState() const;
    void setState (const juce::MemoryBlock& state);
    bool saveState (const juce::File& file, juce::String& error) const;
    bool loadState (const juce::File& file, juce::String& error);

    double getSampleRate() const noexcept { return sampleRate; }
    int getBlockSize() const noexcept { return blockSize; }
    juce::AudioPluginInstance* getInstance() const noexcept { return instance.get(); }
    bool isVst3() const noexcept { return formatName == "VST3"; }

    // Writes a 24-bit WAV file.
    static bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer,
                          double sampleRate, juce::String& error);

    // Reads a MIDI file into one sequence with timestamps in seconds.
    static bool readMidiFile (const juce::File& file, juce::MidiMessageSequence& result, juce::String& error);

    // The VST3 id JUCE's wrapper gives a parameter with this string id.
    static juce::uint32 vst3IdForStringId (const juce::String& stringId);

private:
    bool isWrapperParameter (juce::AudioProcessorParameter& p) const;
    juce::String groupPathOf (const juce::AudioProcessorParameter* p) const;
    std::intptr_t dispatchVst2 (int opcode, int index, std::intptr_t value, void* ptr) const;

    juce::AudioPluginFormatManager formats;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::PluginDescription description;
    juce::String formatName;
    double sampleRate = 48000.0;
    int blockSize = 512;
    int numOwnParameters = 0;
    std::map<const juce::AudioProcessorParameter*, juce::String> groupPaths;
};

} // namespace torvinhost
