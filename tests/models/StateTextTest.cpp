/*
 * Checks the text form of binary state, which is a decimal byte count, a full stop and then
 * characters of six bits each. Encoding is compared with juce::MemoryBlock, whose text serves as
 * the reference, and decoding goes into a buffer of fixed size. A decode ends as decoded,
 * malformed or wrongSize, and in the failing cases the caller's buffer has to keep its contents.
 */
#include "models/StateText.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
    std::array<unsigned char, 10> sampleBytes()
    {
        // Ten different bytes, among them 0, 0xff and both sides of the sign bit, so a swapped or
        // sign-extended byte shows up.
        return { 0, 1, 2, 0x7f, 0x80, 0xfe, 0xff, 0x55, 0xaa, 0x3c };
    }
}

TEST (StateText, DecodesTheFrameworksEncodingByteForByte)
{
    const auto bytes = sampleBytes();
    const auto text = juce::MemoryBlock (bytes.data(), bytes.size()).toBase64Encoding();
    EXPECT_TRUE (text.startsWith ("10."));
    EXPECT_EQ (StateText::encode (bytes.data(), bytes.size()), text);

    std::array<unsigned char, 10> decoded {};
    ASSERT_EQ (StateText::decodeFixed (text, decoded.data(), decoded.size()), StateText::DecodeResult::decoded);
    EXPECT_EQ (decoded, bytes);
}

TEST (StateText, EncodesAsTheFrameworkAtEveryLength)
{
    // Every remainder of bits left at the end, an empty block and a table's size.
    juce::Random random (7);
    // The fixed seed gives the same bytes on each run. Bits left over after whole characters
    // depend on the size modulo 3: none for 0, two for 1, four for 2.
    for (const size_t size : std::initializer_list<size_t> { 0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 255, 4096, 16385 })
    {
        juce::MemoryBlock block (size);
        for (size_t i = 0; i < size; ++i)
            block[i] = (char) random.nextInt (256);

        EXPECT_EQ (StateText::encode (block.getData(), size), block.toBase64Encoding()) << size << " bytes";
    }
}

TEST (StateText, SameTextComparesEveryByte)
{
    // Taking off the last character and adding it again builds equal text in a separate buffer.
    // Plain copies of a juce::String share one, which would not exercise the character comparison.
    const juce::String table = juce::String::repeatedString ("AbC+", 5000) + "z";
    const juce::String copy = table.substring (0, table.length() - 1) + "z";
    const struct { juce::String a, b; bool same; } cases[] {
        { table, table, true },                                       // one buffer
        { table, copy, true },                                        // two buffers
        { table, table.dropLastCharacters (1) + "y", false },         // the last byte
        { table, "Y" + table.substring (1), false },                  // the first byte
        { table, table.dropLastCharacters (1), false },               // a prefix
        { {}, {}, true },
        { {}, "A", false },
        { juce::CharPointer_UTF8 ("\xc3\xa9"), juce::CharPointer_UTF8 ("\xc3\xa9"), true },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (StateText::sameText (c.a, c.b), c.same) << c.a.substring (0, 8) << " / " << c.b.substring (0, 8);
        // The swapped order puts the shorter text first as well, so a prefix must not match from
        // either side.
        EXPECT_EQ (StateText::sameText (c.b, c.a), c.same);
    }
}

TEST (StateText, CharacterCountFollowsTheByteCount)
{
    // Bits are divided by six and rounded up: 16384 * 8 = 131072, and 131072 / 6 = 21845.3, which
    // gives 21846.
    EXPECT_EQ (StateText::charsForBytes (16384), 21846u);
    EXPECT_EQ (StateText::charsForBytes (4096), 5462u);
    EXPECT_EQ (StateText::charsForBytes (0), 0u);
}

TEST (StateText, RejectsMalformedTextsWithoutTouchingTheBuffer)
{
    const auto bytes = sampleBytes();
    const auto good = StateText::encode (bytes.data(), bytes.size());
    // Cuts at the first full stop, because the data may contain more of them: "." is also the
    // character for six zero bits.
    const auto data = good.fromFirstOccurrenceOf (".", false, false);

    struct Case { const char* name; juce::String text; };
    const Case cases[] = {
        { "empty", "" },
        { "no full stop", "10" + data },
        { "no count", "." + data },
        { "negative count", "-10." + data },
        { "count with letters", "1x." + data },
        { "eleven-digit count", "99999999999." + data },
        { "truncated", good.dropLastCharacters (1) },
        { "one character too many", good + "A" },
        { "foreign character", good.replaceSection (5, 1, "=") },
        { "embedded blank", good.replaceSection (5, 1, " ") },
        { "count larger than the data", "16384." + data },
    };

    for (const auto& c : cases)
    {
        std::array<unsigned char, 10> buffer;
        // 0xee does not occur in the sample bytes, so a partial write is visible. For the foreign
        // character, two good data characters come first, enough for one whole byte, and even that
        // byte must not reach the buffer.
        buffer.fill (0xee);
        EXPECT_EQ (StateText::decodeFixed (c.text, buffer.data(), buffer.size()), StateText::DecodeResult::malformed) << c.name;

        for (auto b : buffer)
            ASSERT_EQ (b, 0xee) << c.name;
    }
}

TEST (StateText, WellFormedTextOfAnotherSizeIsReportedAsSuch)
{
    const std::array<unsigned char, 6> six { 1, 2, 3, 4, 5, 6 };
    const auto text = StateText::encode (six.data(), six.size());

    std::array<unsigned char, 10> buffer;
    buffer.fill (0xee);
    EXPECT_EQ (StateText::decodeFixed (text, buffer.data(), buffer.size()), StateText::DecodeResult::wrongSize);
    EXPECT_EQ (buffer[0], 0xee);

    // A count of zero followed by no data is consistent in itself, so it is a size mismatch and
    // not a malformed text.
    EXPECT_EQ (StateText::decodeFixed ("0.", buffer.data(), buffer.size()), StateText::DecodeResult::wrongSize);
}
