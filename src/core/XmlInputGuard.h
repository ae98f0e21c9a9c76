#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Screens XML text from outside (host chunks, preset files) before the
// framework's parser sees it. The parser recurses once per nesting level, so a
// deeply nested text overflows the stack; it also hangs on some forms and
// expands document-type entities. One linear pass, without recursion, follows
// the parser's own reading of the markup and refuses:
// - nesting deeper than maxDepth elements,
// - more than maxAttributesPerElement attributes on one element, or an
//   attribute name or value longer than maxAttributeLength characters,
// - what the plug-in never writes: a document type, CDATA, processing
//   instructions after the prolog, character references other than the five
//   predefined names and plain numeric ones, non-ASCII characters in markup,
//   and anything the parser would reject or leave unfinished.
// A state holds 4 levels, 2263 attributes on its root and values of up to
// 21,852 characters.
class XmlInputGuard
{
public:
    static constexpr int maxDepth = 64;
    static constexpr int maxAttributesPerElement = 4096;
    static constexpr int maxAttributeLength = 256 * 1024;

    static bool accepts (const juce::String& text);

    // The parsed document element of a text the guard accepts, else nullptr.
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

private:
    XmlInputGuard() = delete;
};
