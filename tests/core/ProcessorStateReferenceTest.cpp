// The host chunk of a fresh processor and of one whose parameters all took a
// seeded random value, compared by size and hash with a reference written by
// an earlier build. Set TORVIN_WRITE_MODEL_REFERENCE=1 to write it anew.

#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"

namespace
{
juce::File referenceFile()
{
    return juce::File (TORVIN_SOURCE_DIR).getSiblingFile ("tests").getChildFile ("fixtures/processor-states.txt");
}

juce::String describe (const juce::String& name, TorvinAudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);

    // 64-bit FNV-1a over the chunk's bytes.
    juce::uint64 hash = 14695981039346656037ull;
    for (size_t i = 0; i < chunk.getSize(); ++i)
    {
        hash ^= (juce::uint8) chunk[i];
        hash *= 1099511628211ull;
    }

    return name + " " + juce::String ((juce::int64) chunk.getSize()) + " " + juce::String::toHexString ((juce::int64) hash) + "\n";
}
}

TEST (ProcessorStateReference, DefaultAndRandomStatesWriteTheReferenceBytes)
{
    juce::String actual;
    {
        TorvinAudioProcessor processor;
        actual << describe ("default", processor);
    }
    {
        TorvinAudioProcessor processor;
        juce::Random random (20261218);

        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());

        actual << describe ("random", processor);
    }

    const auto file = referenceFile();

    if (juce::SystemStats::getEnvironmentVariable ("TORVIN_WRITE_MODEL_REFERENCE", {}) == "1")
    {
        ASSERT_TRUE (file.replaceWithText (actual, false, false, "\n"));
        return;
    }

    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
    EXPECT_EQ (actual, file.loadFileAsString());
}
