/*
 * Reads and writes styling values in a component's property set. The readers fetch a value or its
 * default as text and pass that text through the parse functions, so a number stored as a double
 * and one stored as a string are read alike. The writers only store: changing a property does not
 * repaint the component, so the caller has to ask for that.
 */
#include "gui/laf/VxStyleProperties.h"

#include "gui/laf/VxCLAF_Base.h"

juce::uint32 VxStyleProperties::parseColour (const juce::String& text)
{
    juce::uint32 accumulator = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto ch = p.getAndAdvance();
        const int digit = juce::CharacterFunctions::getHexDigitValue (ch);
        // Letters a to f count wherever they occur, so "red" becomes 0xed. With more than eight
        // digits the earliest are shifted out, and text without any gives 0. Six digits leave the
        // alpha at 0: "202020" is fully transparent.
        if (digit >= 0)
            accumulator = (accumulator << 4) | (juce::uint32) digit;
    }

    return accumulator;
}

double VxStyleProperties::parseNumber (const juce::String& text)
{
    return text.getDoubleValue();
}

int VxStyleProperties::parseFlag (const juce::String& text)
{
    return text.getIntValue();
}

juce::Colour VxStyleProperties::readColour (const juce::Component& c, const juce::Identifier& key,
                                            const juce::String& defaultText)
{
    return juce::Colour (parseColour (c.getProperties().getWithDefault (key, defaultText).toString()));
}

double VxStyleProperties::readNumber (const juce::Component& c, const juce::Identifier& key, double defaultValue)
{
    return parseNumber (c.getProperties().getWithDefault (key, defaultValue).toString());
}

int VxStyleProperties::readFlag (const juce::Component& c, const juce::Identifier& key, int defaultValue)
{
    return parseFlag (c.getProperties().getWithDefault (key, defaultValue).toString());
}

juce::String VxStyleProperties::readText (const juce::Component& c, const juce::Identifier& key,
                                          const juce::String& defaultText)
{
    return c.getProperties().getWithDefault (key, defaultText).toString();
}

void VxStyleProperties::writeColour (juce::Component& c, const juce::Identifier& key, juce::Colour colour)
{
    // toString() writes plain hex digits without leading zeros; parseColour() restores the same
    // value, since missing leading digits count as 0.
    c.getProperties().set (key, colour.toString());
}

void VxStyleProperties::writeNumber (juce::Component& c, const juce::Identifier& key, double value)
{
    c.getProperties().set (key, value);
}

void VxStyleProperties::writeFlag (juce::Component& c, const juce::Identifier& key, bool on)
{
    c.getProperties().set (key, on ? 1 : 0);
}

void VxStyleProperties::writeText (juce::Component& c, const juce::Identifier& key, const juce::String& text)
{
    c.getProperties().set (key, text);
}

juce::Identifier VxStyleProperties::modDepthKey (int n)
{
    // Identifiers are case-sensitive: slot 1 has its depth under "Mod1" but its colour under
    // "mod1trkcolor".
    return "Mod" + juce::String (n);
}

juce::Identifier VxStyleProperties::modTrackColourKey (int n)
{
    return "mod" + juce::String (n) + "trkcolor";
}

juce::Identifier VxStyleProperties::polarityKey (int n)
{
    return "polindex" + juce::String (n);
}

juce::Font VxStyleProperties::readFont (const juce::Component& c, const juce::String& defaultFace, double defaultSize)
{
    const auto face = readText (c, "fontface", defaultFace);
    const auto size = readNumber (c, "fontsize", defaultSize);
    // The size is a share of the height, so the font follows a resize: a height of 40 with
    // "fontsize" 0.45 gives 18 pixels.
    return VxCLAF_Base::makeFont (face, (float) (c.getHeight() * size));
}
