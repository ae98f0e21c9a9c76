#pragma once

#include <juce_core/juce_core.h>

#include <cstring>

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
