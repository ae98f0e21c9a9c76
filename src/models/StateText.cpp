/*
 * Turns raw bytes into state text and back. decodeFixed first walks the whole text to check its
 * count, characters and length, and only then makes a second pass that writes, so a rejected text
 * leaves the destination untouched. encode produces the form decodeFixed accepts. Both pass the
 * bits through a small accumulator, lowest bits first.
 */
#include "models/StateText.h"

#include <cstring>
#include <string>

namespace
{
    // Position of a character in the alphabet ".ABC...Zabc...z0123456789+", or -1.
    int alphabetIndex (juce::juce_wchar c) noexcept
    {
        if (c == '.')
            return 0;
        if (c >= 'A' && c <= 'Z')
            return 1 + (int) (c - 'A');
        if (c >= 'a' && c <= 'z')
            return 27 + (int) (c - 'a');
        if (c >= '0' && c <= '9')
            return 53 + (int) (c - '0');
        if (c == '+')
            return 63;
        return -1;
    }

    constexpr int maxCountDigits = 10;
}

namespace StateText
{
DecodeResult decodeFixed (const juce::String& text, void* destination, size_t expectedBytes)
{
    auto p = text.getCharPointer();

    // Byte count: one to ten decimal digits, then a full stop.
    unsigned long long count = 0;
    int digits = 0;

    for (;;)
    {
        const auto c = p.getAndAdvance();

        if (c == '.')
            break;

        // Ten digits cap the count at 9,999,999,999, so the multiplication by 8 in charsForBytes
        // cannot overflow 64 bits. A text that ends before its full stop also stops here, because
        // the terminator reads as 0.
        if (c < '0' || c > '9' || digits >= maxCountDigits)
            return DecodeResult::malformed;

        count = count * 10 + (unsigned long long) (c - '0');
        ++digits;
    }

    if (digits == 0)
        return DecodeResult::malformed;

    const auto dataStart = p;
    unsigned long long numChars = 0;

    for (auto q = dataStart; ! q.isEmpty(); ++numChars)
        if (alphabetIndex (q.getAndAdvance()) < 0)
            return DecodeResult::malformed;

    if (numChars != charsForBytes (count))
        return DecodeResult::malformed;

    // Tested after the length, so wrongSize is only reported for a text that is consistent in
    // itself.
    if (count != (unsigned long long) expectedBytes)
        return DecodeResult::wrongSize;

    if (destination == nullptr)
        return DecodeResult::malformed;

    auto* out = static_cast<unsigned char*> (destination);
    size_t written = 0;
    unsigned int bits = 0;
    int numBits = 0;

    for (auto q = dataStart; ! q.isEmpty();)
    {
        // For the text "1.+C", '+' gives 63 and 'C' gives 3 shifted by 6, which is 192; together
        // they make the byte 255. The 4 bits left over are padding and are dropped.
        bits |= (unsigned int) alphabetIndex (q.getAndAdvance()) << numBits;
        numBits += 6;

        while (numBits >= 8 && written < expectedBytes)
        {
            out[written++] = (unsigned char) (bits & 0xffu);
            bits >>= 8;
            numBits -= 8;
        }
    }

    return written == expectedBytes ? DecodeResult::decoded : DecodeResult::malformed;
}

juce::String encode (const void* data, size_t numBytes)
{
    // The framework's encoding, written a byte at a time rather than through
    // a bit-range read for every character.
    static constexpr char alphabet[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

    const auto count = std::to_string (numBytes);
    std::string text;
    text.reserve (count.size() + 1 + (size_t) charsForBytes (numBytes));
    text += count;
    text += '.';

    const auto* in = static_cast<const unsigned char*> (data);
    unsigned int bits = 0;
    int numBits = 0;

    for (size_t i = 0; i < numBytes; ++i)
    {
        bits |= (unsigned int) in[i] << numBits;
        numBits += 8;

        while (numBits >= 6)
        {
            text += alphabet[bits & 63u];
            bits >>= 6;
            numBits -= 6;
        }
    }

    // The last 1 to 5 bits still need a character, filled up with zero bits. One byte of 255 emits
    // '+' for its low 6 bits, then 'C' here for the remaining 3.
    if (numBits > 0)
        text += alphabet[bits & 63u];

    // Copied as bytes (the text is ASCII) rather than a character at a time.
    return juce::String (juce::CharPointer_UTF8 (text.data()), juce::CharPointer_UTF8 (text.data() + text.size()));
}

bool sameText (const juce::String& a, const juce::String& b) noexcept
{
    const auto* pa = a.toRawUTF8();
    const auto* pb = b.toRawUTF8();
    // Copies of a juce::String share their storage, so an unchanged text is recognised without
    // reading it.
    if (pa == pb)
        return true;

    const auto size = std::strlen (pa);
    return size == std::strlen (pb) && std::memcmp (pa, pb, size) == 0;
}
}
