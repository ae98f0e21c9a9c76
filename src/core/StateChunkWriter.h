#pragma once

#include <juce_core/juce_core.h>

// Writes a state chunk byte for byte as the framework's copyXmlToBinary writes
// an element, one attribute at a time. An element's own attribute list is
// searched on every insert, which makes thousands of parameter values cost
// quadratic time; here they cost one write each.
class StateChunkWriter
{
public:
    // expectedBytes: room taken at the start, so that the chunk is not moved
    // while it grows; the block ends at the chunk's size either way.
    StateChunkWriter (juce::MemoryBlock& destination, const juce::String& tagName, size_t expectedBytes = 0);
    ~StateChunkWriter();

    // Written in the order of the calls, as setAttribute would append them.
    void attribute (const juce::Identifier& name, const juce::String& value);
    void attribute (const juce::Identifier& name, double value);
    // A name given as its UTF-8 bytes, written as it is.
    void attribute (const char* name, size_t nameBytes, const juce::String& value);
    void attributesOf (const juce::XmlElement& element);

    // The children of `element`, then the end of the chunk: call once, last.
    void childrenOfAndFinish (const juce::XmlElement& element);

    // The framework's escaping of attribute values and text.
    static void writeEscaped (juce::OutputStream& out, const juce::String& text, bool changeNewLines);
    // An element and its children as the framework writes them on one line.
    static void writeElement (juce::OutputStream& out, const juce::XmlElement& element);
    // The element's attributes as they stand in its start tag, in one pass.
    static void writeAttributes (juce::OutputStream& out, const juce::XmlElement& element);

private:
    juce::MemoryBlock& destination;
    juce::String tag;
    std::unique_ptr<juce::MemoryOutputStream> out;

    JUCE_DECLARE_NON_COPYABLE (StateChunkWriter)
};
