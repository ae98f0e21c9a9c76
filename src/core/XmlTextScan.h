#pragma once

#include <juce_core/juce_core.h>

#include <cstring>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

// Steps over XML text as the framework's parser reads it, for the readers that
// look at a text before (or instead of) the parser.
namespace XmlTextScan
{
    using Pointer = juce::CharPointer_UTF8;

    // The parser's name characters below 128. Above 127 it asks the locale.
    inline bool isNameChar (juce::juce_wchar c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_' || c == '-' || c == ':' || c == '.';
    }

    // The first byte from p on that is `a`, `b`, zero or above 127, or end when
    // none before it. Runs of plain ASCII (long table values) go 16 bytes at a
    // time; nothing at or past end is read.
    inline const char* findStop (const char* p, const char* end, char a, char b) noexcept
    {
       #if defined (__SSE2__)
        const auto va = _mm_set1_epi8 (a), vb = _mm_set1_epi8 (b), zero = _mm_setzero_si128();
        for (; end - p >= 16; p += 16)
        {
            const auto v = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p));
            const auto hits = _mm_or_si128 (_mm_or_si128 (_mm_cmpeq_epi8 (v, va), _mm_cmpeq_epi8 (v, vb)),
                                            _mm_cmpeq_epi8 (v, zero));
            // The top bit is set in a hit and in a byte above 127.
            if (const int mask = _mm_movemask_epi8 (_mm_or_si128 (hits, v)))
                return p + __builtin_ctz ((unsigned int) mask);
        }
       #endif
        for (; p < end; ++p)
            if (*p == a || *p == b || *p == 0 || (unsigned char) *p >= 128)
                return p;
        return end;
    }

    inline bool startsWith (Pointer p, const char* text) noexcept
    {
        return p.compareUpTo (juce::CharPointer_ASCII (text), (int) std::strlen (text)) == 0;
    }

    inline bool skipPast (Pointer& p, const char* terminator) noexcept
    {
        const int index = p.indexOf (juce::CharPointer_ASCII (terminator));
        if (index < 0)
            return false;

        p += index + (int) std::strlen (terminator);
        return true;
    }

    // The parser's skip between tokens: white space and comments, and where
    // instructions may stand (the prolog) instructions too; false at an
    // unfinished one or at an instruction where none may stand.
    inline bool skipSpace (Pointer& p, bool instructionsAllowed) noexcept
    {
        for (;;)
        {
            p.incrementToEndOfWhitespace();

            if (startsWith (p, "<!--"))
            {
                p += 4;
                if (! skipPast (p, "-->"))
                    return false;
            }
            else if (startsWith (p, "<?"))
            {
                if (! instructionsAllowed)
                    return false;
                p += 2;
                if (! skipPast (p, "?>"))
                    return false;
            }
            else
            {
                return true;
            }
        }
    }
} // namespace XmlTextScan
