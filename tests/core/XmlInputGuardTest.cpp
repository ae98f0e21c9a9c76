/*
 * Feeds XML texts to XmlInputGuard and checks which it accepts, using texts at and just past its
 * limits for depth, attribute count and attribute length. Small builders derive the long texts
 * from the guard's own constants, so the cases move along when a limit changes. One test expects
 * acceptance and a successful parse, the next expects refusal, and the last compares the guard's
 * answer with that of the plugin state reader for the same text.
 */
#include <gtest/gtest.h>

#include "core/PluginStateFormat.h"
#include "core/XmlInputGuard.h"

namespace
{
// Writes into one growing stream instead of joining strings, which keeps tens of thousands of
// repetitions cheap. A count of 0 gives an empty string.
juce::String repeated (const juce::String& part, int times)
{
    juce::MemoryOutputStream out;
    for (int i = 0; i < times; ++i)
        out << part;
    return out.toString();
}

// An element nested `depth` levels deep (the outer one counts).
juce::String nested (int depth)
{
    // All opening tags come first and then all closing ones, so a depth of 3 has three elements
    // open at once.
    return repeated ("<a>", depth) + repeated ("</a>", depth);
}

// Numbers the names x0, x1, x2 and so on, so no name repeats and the count is the only thing that
// varies.
juce::String withAttributes (int count)
{
    juce::MemoryOutputStream out;
    out << "<TORVIN";
    for (int i = 0; i < count; ++i)
        out << " x" << i << "=\"1\"";
    out << "/>";
    return out.toString();
}

// The length covers the value alone; the tag, the attribute name and the quotes come on top of it.
juce::String withValueLength (int length)
{
    return "<TORVIN v=\"" + repeated ("a", length) + "\"/>";
}
} // namespace

TEST (XmlInputGuard, AcceptsWhatTheWriterAndAHandEditProduce)
{
    // The values hold quotes, an ampersand, angle brackets and a line break, so the writer has to
    // escape them and the guard has to let its escapes through.
    juce::XmlElement state ("TORVIN");
    state.setAttribute ("presetName", "Ünïcode & <Quotes> \"'");
    state.setAttribute ("text", "line\r\nbreak\ttab");
    auto* child = state.createNewChildElement ("uistate");
    child->createNewChildElement ("point")->setAttribute ("x", 0.5);

    // The limits are inclusive, so texts exactly at them must pass. The 2 * maxDepth sibling
    // elements show that closing an element gives its level back, since their number alone exceeds
    // the depth limit. In the last case maxAttributeLength - 2 letters, one reference and one
    // accented letter add up to exactly the maximum.
    const juce::String cases[] = {
        state.toString(),
        state.toString (juce::XmlElement::TextFormat().singleLine()),
        "<!-- note -->\n<?xml version=\"1.0\"?>\n<TORVIN a='single' b = \"spaced\" <!-- inside --> c=\"&#65;&#x42;&AMP;\">"
            "text &lt;b&gt; <!-- between --> <child/>\n</TORVIN> trailing text is never read <",
        nested (XmlInputGuard::maxDepth),
        "<r>" + repeated ("<a/>", 2 * XmlInputGuard::maxDepth) + "</r>",
        withAttributes (XmlInputGuard::maxAttributesPerElement),
        withValueLength (XmlInputGuard::maxAttributeLength),
        // Counted in characters, not in their bytes.
        "<TORVIN v=\"" + repeated (juce::String::charToString (0xe9), XmlInputGuard::maxAttributeLength) + "\"/>",
        // A reference counts as one character, in a run of plain ones.
        "<TORVIN v=\"" + repeated ("a", XmlInputGuard::maxAttributeLength - 2) + "&amp;" + juce::String::charToString (0xe9) + "\"/>",
    };

    for (const auto& text : cases)
    {
        EXPECT_TRUE (XmlInputGuard::accepts (text)) << text.substring (0, 200);
        // An accepted text must also parse into an element. The message is cut to 200 characters
        // because some of the texts are very long.
        EXPECT_NE (XmlInputGuard::parse (text), nullptr) << text.substring (0, 200);
    }
}

TEST (XmlInputGuard, RefusesHostileAndUnfinishedTexts)
{
    struct Case { const char* name; juce::String text; };
    // An empty element counts as a level too, so it is refused inside maxDepth open ones. In the
    // mixed value, maxAttributeLength - 1 letters plus a reference plus an accented letter come to
    // one character too many. Entity names such as nbsp and custom are refused even though the
    // amp, lt and gt references pass in the accepting test.
    const Case cases[] = {
        { "one level too deep", nested (XmlInputGuard::maxDepth + 1) },
        { "empty element one level too deep", repeated ("<a>", XmlInputGuard::maxDepth) + "<b/>" + repeated ("</a>", XmlInputGuard::maxDepth) },
        { "50,000 levels", nested (50000) },
        { "one attribute too many", withAttributes (XmlInputGuard::maxAttributesPerElement + 1) },
        { "value one character too long", withValueLength (XmlInputGuard::maxAttributeLength + 1) },
        { "value one character beyond ASCII too long",
          "<TORVIN v=\"" + repeated (juce::String::charToString (0xe9), XmlInputGuard::maxAttributeLength + 1) + "\"/>" },
        { "value with a reference and a character beyond ASCII too long",
          "<TORVIN v=\"" + repeated ("a", XmlInputGuard::maxAttributeLength - 1) + "&amp;" + juce::String::charToString (0xe9) + "\"/>" },
        { "attribute name too long", "<TORVIN " + repeated ("n", XmlInputGuard::maxAttributeLength + 1) + "=\"1\"/>" },
        { "self-referencing entity", "<!DOCTYPE TORVIN [<!ENTITY a \"&a;\">]><TORVIN v=\"&a;\"/>" },
        { "named entity", "<TORVIN v=\"&nbsp;\"/>" },
        { "entity in text", "<TORVIN>&custom;</TORVIN>" },
        { "instruction before text", "<TORVIN><?pi?>text</TORVIN>" },
        { "instruction in a tag", "<TORVIN <?pi?> a=\"1\"/>" },
        { "CDATA", "<TORVIN><![CDATA[<a>]]></TORVIN>" },
        { "declaration inside", "<TORVIN><!ELEMENT a></TORVIN>" },
        { "unquoted value", "<TORVIN a=1/>" },
        { "name without value", "<TORVIN a/>" },
        { "unclosed element", "<TORVIN><a>" },
        { "unclosed value", "<TORVIN a=\"1/>" },
        { "unclosed comment", "<TORVIN><!-- </TORVIN>" },
        { "unclosed end tag", "<TORVIN></TORVIN" },
        { "empty numeric reference", "<TORVIN v=\"&#;\"/>" },
        { "long numeric reference", "<TORVIN v=\"&#1234567890123;\"/>" },
        { "bad hex reference", "<TORVIN v=\"&#xZ;\"/>" },
        { "non-ASCII tag name", "<TORVINé/>" },
        { "no element", "just text" },
        { "empty", {} },
    };

    // The name identifies the case, since the text can be huge: 50,000 levels at 7 characters each
    // make 350,000 characters.
    for (const auto& c : cases)
        EXPECT_FALSE (XmlInputGuard::accepts (c.text)) << c.name;
}

TEST (XmlInputGuard, TheStateReaderKeepsItsLimitsOnTheRootTagAndTheChildren)
{
    // The state reader screens the root's start tag itself and the rest with
    // the guard: a text of either kind on each side of a limit reads exactly
    // when the guard accepts it.
    const auto e = juce::String::charToString (0xe9);
    const auto max = XmlInputGuard::maxAttributeLength;
    // The root counts as a level, so nested (maxDepth - 1) inside it reaches exactly maxDepth, and
    // nested (maxDepth) goes one too deep. Some texts put the offending part in a child and others
    // in the root's own tag, so both halves of the reader's screening are exercised.
    const juce::String texts[] = {
        withAttributes (XmlInputGuard::maxAttributesPerElement),
        withAttributes (XmlInputGuard::maxAttributesPerElement + 1),
        withValueLength (max),
        withValueLength (max + 1),
        "<TORVIN v=\"" + repeated (e, max) + "\"/>",
        "<TORVIN v=\"" + repeated (e, max + 1) + "\"/>",
        "<TORVIN v=\"" + repeated ("a", max - 2) + "&amp;" + e + "\"/>",
        "<TORVIN v=\"" + repeated ("a", max - 1) + "&amp;" + e + "\"/>",
        "<TORVIN " + repeated ("n", max) + "=\"1\"/>",
        "<TORVIN " + repeated ("n", max + 1) + "=\"1\"/>",
        "<TORVIN a=\"1\">" + nested (XmlInputGuard::maxDepth - 1) + "</TORVIN>",
        "<TORVIN a=\"1\">" + nested (XmlInputGuard::maxDepth) + "</TORVIN>",
        "<TORVIN a=\"1\">" + withAttributes (XmlInputGuard::maxAttributesPerElement + 1) + "</TORVIN>",
        "<TORVIN a=\"1\"><c v=\"&nbsp;\"/></TORVIN>",
        "<TORVIN a=\"1\"><![CDATA[<a>]]></TORVIN>",
        "<TORVIN a=\"&#1234567890123;\"><c/></TORVIN>",
    };

    // Compares two yes-or-no answers rather than a fixed expectation, so the test fails only when
    // the reader and the guard disagree. The message shows both ends of the text because the
    // deciding part may sit at either.
    for (const auto& text : texts)
        EXPECT_EQ (PluginStateFormat::readStateText (text, "TORVIN") != nullptr, XmlInputGuard::accepts (text))
            << text.substring (0, 100) << " ... " << text.getLastCharacters (60);
}
