#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

// Envelope shape files (".mpeshape"): one unit's envelope tree as XML with a
// "presetname" attribute. Writing goes through a temporary file that replaces
// the target only when complete; reading takes a file only when it is a
// well-formed shape, with its numbers checked and kept in range.
class MpeShapePresetFile
{
public:
    static const juce::String extension;
    static constexpr int minPoints = 2;
    static constexpr int maxPoints = 256;
    static constexpr int maxNameLength = 128;
    static constexpr juce::int64 maxFileBytes = 1024 * 1024;

    // The file a name chosen in the save dialog stands for: ".mpeshape"
    // appended unless it already ends so (any case). Settled before any
    // overwrite question is asked.
    static juce::File withExtension (const juce::File& chosen);
    // A file for `name` directly inside `folder`: the name made legal (no
    // path separators, no "..") and given the extension; none when nothing
    // legal is left.
    static juce::File fileInFolder (const juce::File& folder, const juce::String& name);

    // The unit tree as a shape document named `name`; none for an invalid tree.
    static std::unique_ptr<juce::XmlElement> createXml (const juce::ValueTree& unitTree, const juce::String& name);
    // Writes the document to `target` through a temporary file; a failure
    // leaves the old file as it was.
    static juce::Result write (const juce::File& target, const juce::XmlElement& xml);

    // The shape in `file`, checked and clamped; none when the file is missing,
    // not a regular file, too large, not well-formed or not a shape, with the
    // reason in `failure`.
    static std::unique_ptr<juce::XmlElement> read (const juce::File& file, juce::String* failure = nullptr);
    // The same checks on a parsed document.
    static std::unique_ptr<juce::XmlElement> sanitise (const juce::XmlElement& root);
    // Replaces the unit tree's content with a checked shape.
    static bool loadInto (juce::ValueTree& unitTree, const juce::XmlElement& shape);
};
