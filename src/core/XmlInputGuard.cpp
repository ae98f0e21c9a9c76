#include "core/XmlInputGuard.h"

#include "core/XmlTextScan.h"

#include <cstring>

namespace
{
using Pointer = juce::String::CharPointerType;

using XmlTextScan::isNameChar;
using XmlTextScan::skipPast;
using XmlTextScan::startsWith;

// Inside the document element an instruction is refused: followed by text, it
// sends the parser into an endless loop.
bool skipSpace (Pointer& p, bool inProlog) noexcept
{
    return XmlTextScan::skipSpace (p, inProlog);
}

// At '&': one of the references the writer produces, passed over just as the
// parser reads it. Any other name would be looked up in a document type.
bool skipReference (Pointer& p) noexcept
{
    ++p;

    for (auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
    {
        const int length = (int) std::strlen (name);
        if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), length) == 0)
        {
            p += length;
            return true;
        }
    }

    if (*p != '#')
        return false;

    ++p;
    const bool hex = *p == 'x' || *p == 'X';
    if (hex)
        ++p;

    int digits = 0;
    for (; *p != ';'; ++p)
    {
        const auto c = *p;
        const bool digit = hex ? juce::CharacterFunctions::getHexDigitValue (c) >= 0 : (c >= '0' && c <= '9');
        if (! digit || ++digits > (hex ? 8 : 12))
            return false;
    }

    if (digits == 0)
        return false;

    ++p;
    return true;
}

// A name; false when a character above 127 follows it.
bool skipName (Pointer& p, int& length) noexcept
{
    length = 0;
    while (isNameChar (*p))
    {
        ++p;
        ++length;
    }
    return *p < 128;
}

// At the opening quote of an attribute value. The length counts characters, a
// reference as one; runs of plain ASCII are passed over whole (state values
// run to more than 20,000 characters).
bool skipQuoted (Pointer& p, const char* end) noexcept
{
    const auto quote = (char) *p;
    ++p;

    for (int length = 0;; ++length)
    {
        const auto* run = p.getAddress();
        const auto* stop = XmlTextScan::findStop (run, end, quote, '&');
        length += (int) (stop - run);
        p = Pointer (stop);

        if (length > XmlInputGuard::maxAttributeLength)
            return false;

        const auto c = *stop;
        if (c == 0)
            return false;

        if (c == quote)
        {
            ++p;
            return true;
        }

        if (c == '&')
        {
            if (! skipReference (p))
                return false;
        }
        else
        {
            ++p;
        }
    }
}

// At the '<' of an element: its name and attributes up to "/>" (an empty
// element) or '>' (content follows: one level deeper).
bool readElementStart (Pointer& p, const char* end, int& depth) noexcept
{
    ++p;

    int length = 0;
    if (! skipName (p, length))
        return false;
    if (length == 0 && (! skipSpace (p, false) || ! skipName (p, length) || length == 0))
        return false;

    // The parser is one level deeper while it reads this element, empty or not.
    if (depth + 1 > XmlInputGuard::maxDepth)
        return false;

    for (int attributes = 0;;)
    {
        if (! skipSpace (p, false))
            return false;

        const auto c = *p;
        if (c == '/' && p[1] == '>')
        {
            p += 2;
            return true;
        }

        if (c == '>')
        {
            ++p;
            ++depth;
            return true;
        }

        if (! isNameChar (c) || ! skipName (p, length) || length > XmlInputGuard::maxAttributeLength)
            return false;

        if (! skipSpace (p, false) || *p != '=')
            return false;
        ++p;

        if (! skipSpace (p, false) || (*p != '"' && *p != '\''))
            return false;

        if (++attributes > XmlInputGuard::maxAttributesPerElement || ! skipQuoted (p, end))
            return false;
    }
}

// Character data up to the next markup; comments inside it are passed over.
bool skipText (Pointer& p) noexcept
{
    for (;;)
    {
        const auto c = *p;
        if (c == 0)
            return false;

        if (c == '<')
        {
            if (! startsWith (p, "<!--"))
                return true;
            p += 4;
            if (! skipPast (p, "-->"))
                return false;
        }
        else if (c == '&')
        {
            if (! skipReference (p))
                return false;
        }
        else
        {
            ++p;
        }
    }
}
} // namespace

bool XmlInputGuard::accepts (const juce::String& text)
{
    auto p = text.getCharPointer();
    const auto* end = p.getAddress() + std::strlen (p.getAddress());

    // Prolog: declaration, comments; no document type.
    if (! skipSpace (p, true) || *p != '<' || p[1] == '!')
        return false;

    int depth = 0;
    if (! readElementStart (p, end, depth))
        return false;

    // The parser stops reading once the document element is closed.
    while (depth > 0)
    {
        if (! skipSpace (p, false))
            return false;

        const auto c = *p;
        if (c == 0)
            return false;

        if (c == '<')
        {
            if (p[1] == '/')
            {
                // The parser closes the open element at any end tag, whatever its name.
                if (! skipPast (p, ">"))
                    return false;
                --depth;
            }
            else if (p[1] == '!')
            {
                return false;   // CDATA or a declaration
            }
            else if (! readElementStart (p, end, depth))
            {
                return false;
            }
        }
        else if (! skipText (p))
        {
            return false;
        }
    }

    return true;
}

std::unique_ptr<juce::XmlElement> XmlInputGuard::parse (const juce::String& text)
{
    if (! accepts (text))
        return {};

    return juce::parseXML (text);
}
