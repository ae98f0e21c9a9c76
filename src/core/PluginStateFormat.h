#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// Reading helpers of the plug-in state: the host chunk wrapper, state text and
// the strict number read used for attributes, plus the preset text form.
class PluginStateFormat
{
public:
    // Preset files and state text larger than this are not read.
    static constexpr int64_t maxStateTextBytes = 16 * 1024 * 1024;

    // The framework's binary wrapper: magic, length, UTF-8 XML text, zero.
    // Answers nullptr unless the chunk carries the magic, a length that its
    // bytes actually hold, valid UTF-8 and a complete element tagged stateType
    // (compared ignoring case).
    static std::unique_ptr<juce::XmlElement> unwrapChunk (const void* data, int sizeInBytes,
                                                          const juce::String& stateType);

    // Parses state text. A text that does not end its element (a cut-off file
    // or chunk), that the XML input guard refuses (nested too deep, too many or
    // too long attributes) or whose root is not stateType gives nullptr.
    static std::unique_ptr<juce::XmlElement> parseStateText (const juce::String& text,
                                                             const juce::String& stateType);

    // The double value of an attribute when its whole text is a finite number
    // (surrounding white space allowed); otherwise fallback.
    static double readNumber (const juce::XmlElement& element, const juce::Identifier& name, double fallback);
    static bool parseFiniteNumber (const juce::String& text, double& result);
    // The same for the UTF-8 bytes from start up to end.
    static bool parseFiniteNumber (const char* start, const char* end, double& result);

    // A property's text read as its leading decimal integer (0 when none).
    static int leadingInt (const juce::var& value);

    // The attributes of one element by name, looked up without walking the
    // attribute list each time (a state holds more than 2000 of them).
    class Attributes
    {
    public:
        Attributes() = default;
        explicit Attributes (const juce::XmlElement& element);

        bool has (const juce::String& name) const;
        juce::String text (const juce::String& name) const;
        // The attribute when its whole text is a finite number, else fallback.
        double number (const juce::String& name, double fallback) const;
        // The same, looked for first at likelyIndex (where the writer's order
        // puts it), then by name. The index it was found at, or -1, goes to foundIndex.
        double number (const juce::String& name, double fallback, int likelyIndex, int& foundIndex) const;
        // The attribute's leading integer, fallback when absent.
        int integer (const juce::String& name, int fallback) const;

        // Every attribute in the element's order, repeated names included
        // (read from an element: without those whose "base64:" value decoded).
        int size() const noexcept { return (int) entries.size(); }
        juce::String nameAt (int index) const;
        juce::String valueAt (int index) const;

    private:
        friend class PluginStateFormat;

        // Each name and value points into `storage`.
        struct Entry
        {
            const char* name;
            int nameBytes;
            const char* value;
            int valueBytes;
            bool found = false;   // the entry a look-up by its name gives
        };

        void add (const char* name, int nameBytes, const char* value, int valueBytes);
        // Names in an element that the framework reads as binary data are not found.
        void buildIndex (bool skipDecodedBinary);
        int find (const juce::String& name) const;

        std::vector<Entry> entries;
        // Open addressing: the index of a name's first entry plus one, 0 where free.
        std::vector<int> slots;
        juce::StringArray storage;
    };

    // A state read from text: the attributes of its element, and the element
    // itself with its children, read without those attributes where the text
    // allows (otherwise it keeps them).
    struct State
    {
        Attributes attributes;
        std::unique_ptr<juce::XmlElement> element;
    };

    // As unwrapChunk and parseStateText, the state split into its parts. The
    // element's own attributes are read without the framework's parser, which
    // pools every name it reads.
    static std::unique_ptr<State> readChunk (const void* data, int sizeInBytes, const juce::String& stateType);
    static std::unique_ptr<State> readStateText (const juce::String& text, const juce::String& stateType);

    // The chunk copyXmlToBinary writes for the element the state was read from.
    static void writeChunk (const State& state, juce::MemoryBlock& destData);

    // The element as preset file text: the default XML declaration and an empty
    // line, indented children, attributes wrapped after 60 characters, CR LF.
    static juce::String toPresetText (const juce::XmlElement& element);

private:
    PluginStateFormat() = delete;

    static const char* checkChunk (const void* data, int sizeInBytes, int& length);
    static bool readElementStart (const juce::String& text, State& state);
};
