// The host chunk written attribute by attribute must be the bytes the
// framework's copyXmlToBinary writes for the same element.

#include <gtest/gtest.h>

#include "core/StateChunkWriter.h"
#include "core/TorvinAudioProcessor.h"
#include <vector>

namespace
{
// Asks the framework for the expected bytes on the spot, so the tests need no stored copy.
juce::MemoryBlock frameworkChunk (const juce::XmlElement& element)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (element, block);
    return block;
}

// Every character class the framework escapes or passes: controls, the five
// XML specials, line ends, the legal punctuation, and beyond ASCII.
juce::String everyKindOfCharacter()
{
    juce::String text;
    // Starts at 1, as a zero character would end the text.
    for (juce::juce_wchar c = 1; c < 256; ++c)
        text << juce::String::charToString (c);
    // The edges of the UTF-8 lengths: 0x7ff is the last character of two bytes, 0x800 the first of
    // three, and the last two take four.
    for (juce::juce_wchar c : { 0x7ff, 0x800, 0xfffd, 0x1f600, 0x10ffff })
        text << juce::String::charToString (c);
    return text;
}
} // namespace

TEST (StateChunkWriter, WritesTheFrameworkBytesForAnyText)
{
    const auto text = everyKindOfCharacter();
    juce::XmlElement element ("TORVIN");
    element.setAttribute ("text", text);
    // The sum is not exactly 0.3, so any difference in how a double is turned into digits shows in
    // the bytes.
    element.setAttribute ("number", 0.1 + 0.2);
    element.setAttribute ("tiny", -1.0e-30);
    auto* child = element.createNewChildElement ("child");
    child->setAttribute ("inner", text);
    child->setAttribute ("second", "2");
    child->createNewChildElement ("leaf");
    child->addTextElement (text);
    child->createNewChildElement ("after-text")->setAttribute ("x", 0.5);
    // Elements with more attributes than are read one by one.
    auto* many = child->createNewChildElement ("many");
    for (int i = 0; i < 200; ++i)
        many->setAttribute ("m" + juce::String (i), "<&\"" + juce::String (i) + "\n>");
    element.addTextElement (text);

    // Holds what the writer copies from an element, while "text" and the "e" attributes are passed
    // to it one by one. Attributes are compared in order, so the writer's calls have to follow the
    // order in which element got them.
    juce::XmlElement rest ("TORVIN");
    rest.setAttribute ("number", 0.1 + 0.2);
    rest.setAttribute ("tiny", -1.0e-30);
    for (int i = 0; i < 100; ++i)
    {
        element.setAttribute ("r" + juce::String (i), text.substring (i, i + 40));
        rest.setAttribute ("r" + juce::String (i), text.substring (i, i + 40));
    }
    // A deep copy, because addChildElement() takes ownership and child already belongs to element.
    rest.addChildElement (new juce::XmlElement (*child));
    rest.addTextElement (text);

    // Each character that ends a run, after runs of every length up to past
    // two 16-byte blocks and before more plain text, written one by one.
    const juce::String plain ("abcdefghijklmnopqrstuvwxyz0123456789");
    // Eight characters after runs of 0 to 36 plain ones give 8 * 37 = 296 texts.
    juce::StringArray endedRuns;
    for (auto c : { '"', '&', '<', '>', '^', '`', '\x7f', '\t' })
        for (int length = 0; length <= plain.length(); ++length)
            endedRuns.add (plain.substring (0, length) + juce::String::charToString ((juce::juce_wchar) c) + plain);
    for (int i = 0; i < endedRuns.size(); ++i)
        element.setAttribute ("e" + juce::String (i), endedRuns[i]);

    juce::MemoryBlock written;
    {
        // The writer lives in its own scope, so it is finished and gone before the block is
        // compared.
        StateChunkWriter chunk (written, "TORVIN");
        chunk.attribute ("text", text);
        chunk.attributesOf (rest);
        for (int i = 0; i < endedRuns.size(); ++i)
            chunk.attribute ("e" + juce::String (i), endedRuns[i]);
        chunk.childrenOfAndFinish (rest);
    }
    EXPECT_EQ (written, frameworkChunk (element));

    // An element with neither attributes nor children is checked separately, as it has no closing
    // tag around contents.
    juce::MemoryBlock empty;
    {
        StateChunkWriter chunk (empty, "TORVIN");
        chunk.childrenOfAndFinish (juce::XmlElement ("TORVIN"));
    }
    EXPECT_EQ (empty, frameworkChunk (juce::XmlElement ("TORVIN")));
}

TEST (StateChunkWriter, HostChunkIsTheStateElementsBytes)
{
    TorvinAudioProcessor processor;
    // The fixed seed keeps a failure repeatable.
    juce::Random random (20261219);
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());

    // The ramp runs from -1.0 to just below 1.0, since i never reaches the table's size.
    std::vector<double> ramp (UserWavetableSlot::tableSize);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = -1.0 + 2.0 * (double) i / (double) ramp.size();
    // Slots count from 0 here, so slot 2 is the attribute wtable3 looked for below.
    processor.oscData.setUserWavetable (ramp.data(), 2);

    auto state = processor.createStateXml();
    state.setAttribute ("presetName", everyKindOfCharacter());
    state.setAttribute ("preset_author", "A \"quoted\" <name> & more\r\n");
    // The awkward texts go in through a restore, so it is the processor's own state that holds
    // them when the chunk is written.
    processor.restoreState (&state);

    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    EXPECT_EQ (chunk, frameworkChunk (processor.createStateXml()));
    // Reading the chunk back guards against both sides agreeing on bytes that lack the table or
    // the text.
    const auto read = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (read, nullptr);
    EXPECT_TRUE (read->hasAttribute ("wtable3"));
    EXPECT_EQ (read->getStringAttribute ("presetName"), everyKindOfCharacter());
}

// A chunk written after values changed holds the new values, and one written
// after they changed back holds the first ones again.
TEST (StateChunkWriter, LaterChunksFollowChangedValues)
{
    TorvinAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    juce::Random random (7);
    std::vector<float> first;
    for (auto* parameter : parameters)
    {
        // Kept so that exactly the same values can be set again at the end.
        first.push_back (random.nextFloat());
        parameter->setValueNotifyingHost (first.back());
    }

    juce::MemoryBlock before;
    processor.getStateInformation (before);
    EXPECT_EQ (before, frameworkChunk (processor.createStateXml()));

    // Every second parameter changes, so this chunk mixes new values with untouched ones. Text
    // kept from the first chunk would show up as a difference.
    for (int i = 0; i < parameters.size(); i += 2)
        parameters[i]->setValueNotifyingHost (1.0f - first[(size_t) i]);

    juce::MemoryBlock changed;
    processor.getStateInformation (changed);
    EXPECT_NE (changed, before);
    EXPECT_EQ (changed, frameworkChunk (processor.createStateXml()));

    for (int i = 0; i < parameters.size(); ++i)
        parameters[i]->setValueNotifyingHost (first[(size_t) i]);

    juce::MemoryBlock again;
    processor.getStateInformation (again);
    EXPECT_EQ (again, before);
}
