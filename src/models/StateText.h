#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// Tables kept in the plug-in state as the framework's MemoryBlock base-64 text:
// the byte count, a full stop, then one character of the alphabet
// ".ABC...xyz0123456789+" per 6 bits (little-endian bit stream).
// Decoding never sizes anything from the count in the text: it fills a buffer
// of the size the caller expects.
namespace StateText
{
    enum class DecodeResult
    {
        decoded,     // the count matched and every byte was supplied
        wrongSize,   // a well-formed text of another byte count; nothing written
        malformed    // no full stop, a bad count, a foreign character, or too few or too many characters; nothing written
    };

    // Number of data characters that encode numBytes bytes.
    constexpr unsigned long long charsForBytes (unsigned long long numBytes) noexcept
    {
        return (numBytes * 8 + 5) / 6;
    }

    DecodeResult decodeFixed (const juce::String& text, void* destination, size_t expectedBytes);

    juce::String encode (const void* data, size_t numBytes);

    // The state text of a table that changes rarely, kept until it changes.
    // Guarded by the table owner's lock: copy the table and take generation()
    // under it, encode outside it, then keep() under it again, which holds the
    // text only when no change came in between.
    class Cache
    {
    public:
        bool find (juce::String& result) const
        {
            if (text.isEmpty())
                return false;
            result = text;
            return true;
        }

        uint32_t generation() const noexcept { return changes; }

        void keep (uint32_t generationCopied, const juce::String& newText)
        {
            if (generationCopied == changes)
                text = newText;
        }

        void changed()
        {
            ++changes;
            text = {};
        }

    private:
        juce::String text;
        uint32_t changes = 0;
    };

    // Equality of two texts byte for byte: for long texts, much cheaper than
    // comparing them a character at a time.
    bool sameText (const juce::String& a, const juce::String& b) noexcept;
}
