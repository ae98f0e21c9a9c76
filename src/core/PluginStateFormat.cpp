#include "core/PluginStateFormat.h"

#include "core/XmlInputGuard.h"

#include <cmath>

namespace
{
constexpr juce::uint32 wrapperMagic = 0x21324356;

bool endsWithClosedElement (const juce::String& text)
{
    const auto start = text.getCharPointer();
    auto end = start.findTerminatingNull();

    while (end != start)
    {
        auto previous = end;
        --previous;
        if (! previous.isWhitespace())
            return *previous == '>';
        end = previous;
    }
    return false;
}
} // namespace

std::unique_ptr<juce::XmlElement> PluginStateFormat::unwrapChunk (const void* data, int sizeInBytes,
                                                                  const juce::String& stateType)
{
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != wrapperMagic)
        return {};

    const auto length = (juce::int64) juce::ByteOrder::littleEndianInt (bytes + 4);

    // A chunk shorter than its own length field was cut off on its way here.
    if (length <= 0 || length > (juce::int64) sizeInBytes - 8 || length > maxStateTextBytes)
        return {};

    if (! juce::CharPointer_UTF8::isValidString (bytes + 8, (int) length))
        return {};

    return parseStateText (juce::String::fromUTF8 (bytes + 8, (int) length), stateType);
}

std::unique_ptr<juce::XmlElement> PluginStateFormat::parseStateText (const juce::String& text,
                                                                     const juce::String& stateType)
{
    // The parser accepts an opening tag cut off between two attributes as a
    // whole element; such a text must not pass for a state.
    if (! endsWithClosedElement (text))
        return {};

    auto element = XmlInputGuard::parse (text);
    if (element == nullptr || ! element->getTagName().equalsIgnoreCase (stateType))
        return {};

    return element;
}

bool PluginStateFormat::parseFiniteNumber (const juce::String& text, double& result)
{
    auto p = text.getCharPointer();
    p.incrementToEndOfWhitespace();

    bool hasDigit = false;
    for (auto c = p; ! c.isEmpty() && ! c.isWhitespace(); ++c)
    {
        if (juce::CharacterFunctions::isDigit (*c))
        {
            hasDigit = true;
            break;
        }
    }

    if (! hasDigit)
        return false;

    const double value = juce::CharacterFunctions::readDoubleValue (p);
    p.incrementToEndOfWhitespace();

    if (! p.isEmpty() || ! std::isfinite (value))
        return false;

    result = value;
    return true;
}

double PluginStateFormat::readNumber (const juce::XmlElement& element, const juce::Identifier& name, double fallback)
{
    if (! element.hasAttribute (name.toString()))
        return fallback;

    double value = 0.0;
    return parseFiniteNumber (element.getStringAttribute (name), value) ? value : fallback;
}

PluginStateFormat::Attributes::Attributes (const juce::XmlElement& element)
{
    // The element's own index access walks its attribute list from the start,
    // so reading attribute i by index costs i steps; the set is filled in one pass.
    juce::NamedValueSet all;
    all.setFromXmlAttributes (element);
    values.ensureStorageAllocated (all.size());

    for (const auto& attribute : all)
    {
        // A "base64:" attribute arrives renamed, holding binary data; the
        // element has no attribute of that name.
        if (attribute.value.isBinaryData())
            continue;

        const auto name = attribute.name.toString();
        if (! indexes.contains (name))
        {
            indexes.set (name, values.size());
            values.add (attribute.value.toString());
        }
    }
}

bool PluginStateFormat::Attributes::has (const juce::String& name) const
{
    return indexes.contains (name);
}

juce::String PluginStateFormat::Attributes::text (const juce::String& name) const
{
    return indexes.contains (name) ? values[indexes[name]] : juce::String();
}

double PluginStateFormat::Attributes::number (const juce::String& name, double fallback) const
{
    double value = 0.0;
    return has (name) && parseFiniteNumber (text (name), value) ? value : fallback;
}

int PluginStateFormat::Attributes::integer (const juce::String& name, int fallback) const
{
    return has (name) ? text (name).getIntValue() : fallback;
}

int PluginStateFormat::leadingInt (const juce::var& value)
{
    return value.toString().getIntValue();
}

juce::String PluginStateFormat::toPresetText (const juce::XmlElement& element)
{
    return element.toString (juce::XmlElement::TextFormat());
}
