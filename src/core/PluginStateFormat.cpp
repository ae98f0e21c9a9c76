#include "core/PluginStateFormat.h"

#include "core/StateChunkWriter.h"
#include "core/XmlInputGuard.h"
#include "core/XmlTextScan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
constexpr juce::uint32 wrapperMagic = 0x21324356;
using Pointer = juce::CharPointer_UTF8;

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

// Names with characters above 127 are left to the parser.
using XmlTextScan::isNameChar;
using XmlTextScan::skipPast;
using XmlTextScan::startsWith;

// isNameChar by byte, looked up (a state holds some 2270 names).
struct NameBytes
{
    NameBytes()
    {
        for (int c = 0; c < 128; ++c)
            isName[c] = isNameChar ((juce::juce_wchar) c);
    }

    bool isName[256] {};
};

const NameBytes nameByteTable;

const char* endOfName (const char* p) noexcept
{
    while (nameByteTable.isName[(unsigned char) *p])
        ++p;
    return p;
}

// White space, comments and instructions before the document element, passed
// over as the parser does.
bool skipProlog (Pointer& p) noexcept
{
    return XmlTextScan::skipSpace (p, true);
}

// At the '&' of a reference in a quoted value: appends what the parser reads
// for it. False for the forms the reader leaves to the parser.
bool readReference (Pointer& p, juce::String& value)
{
    ++p;

    static constexpr struct { const char* name; char character; } named[] = {
        { "amp;", '&' }, { "quot;", '"' }, { "apos;", '\'' }, { "lt;", '<' }, { "gt;", '>' }
    };

    for (const auto& entity : named)
    {
        const int length = (int) std::strlen (entity.name);
        if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (entity.name), length) == 0)
        {
            p += length;
            value += entity.character;
            return true;
        }
    }

    if (*p != '#')
        return false;

    ++p;
    int64_t code = 0;
    int digits = 0;

    if (*p == 'x' || *p == 'X')
    {
        ++p;
        for (; *p != ';'; ++p)
        {
            const auto digit = juce::CharacterFunctions::getHexDigitValue (*p);
            if (digit < 0 || ++digits > 8)
                return false;
            code = (code << 4) | digit;
        }
    }
    else
    {
        for (; *p != ';'; ++p)
        {
            const auto c = *p;
            if (c < '0' || c > '9' || ++digits > 12)
                return false;
            code = code * 10 + ((int) c - '0');
        }
    }

    if (digits == 0)
        return false;

    ++p;
    value << (juce::juce_wchar) code;
    return true;
}
} // namespace

const char* PluginStateFormat::checkChunk (const void* data, int sizeInBytes, int& length)
{
    if (data == nullptr || sizeInBytes <= 8)
        return nullptr;

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != wrapperMagic)
        return nullptr;

    const auto stated = (juce::int64) juce::ByteOrder::littleEndianInt (bytes + 4);

    // A chunk shorter than its own length field was cut off on its way here.
    if (stated <= 0 || stated > (juce::int64) sizeInBytes - 8 || stated > maxStateTextBytes)
        return nullptr;

    // Plain ASCII, most of a state, is passed over before the byte-wise check.
    const auto* rest = XmlTextScan::findStop (bytes + 8, bytes + 8 + stated, 0, 0);
    if (! juce::CharPointer_UTF8::isValidString (rest, (int) (bytes + 8 + stated - rest)))
        return nullptr;

    length = (int) stated;
    return bytes + 8;
}

std::unique_ptr<juce::XmlElement> PluginStateFormat::unwrapChunk (const void* data, int sizeInBytes,
                                                                  const juce::String& stateType)
{
    int length = 0;
    const auto* text = checkChunk (data, sizeInBytes, length);
    if (text == nullptr)
        return {};

    return parseStateText (juce::String::fromUTF8 (text, length), stateType);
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

std::unique_ptr<PluginStateFormat::State> PluginStateFormat::readChunk (const void* data, int sizeInBytes,
                                                                        const juce::String& stateType)
{
    int length = 0;
    const auto* text = checkChunk (data, sizeInBytes, length);
    if (text == nullptr)
        return {};

    return readStateText (juce::String::fromUTF8 (text, length), stateType);
}

std::unique_ptr<PluginStateFormat::State> PluginStateFormat::readStateText (const juce::String& text,
                                                                            const juce::String& stateType)
{
    if (! endsWithClosedElement (text))
        return {};

    auto state = std::make_unique<State>();

    if (! readElementStart (text, *state))
    {
        // A form the reader leaves to the parser, or one past the guard's
        // limits: the whole text is screened, and the element keeps its attributes.
        if (! XmlInputGuard::accepts (text))
            return {};

        state = std::make_unique<State>();
        state->element = juce::parseXML (text);
        if (state->element != nullptr)
            state->attributes = Attributes (*state->element);
    }

    if (state->element == nullptr || ! state->element->getTagName().equalsIgnoreCase (stateType))
        return {};

    return state;
}

// Reads the document element's start tag as the parser does; the rest, its
// children, goes to the parser under an empty start tag of the same name once
// the input guard accepts it. The tag itself is held to the guard's limits
// here, so the guard does not pass over its thousands of attributes again.
// False, with nothing read, for a tag holding a comment or a reference beyond
// the plain forms, or for what the guard would refuse.
bool PluginStateFormat::readElementStart (const juce::String& text, State& state)
{
    auto& attributes = state.attributes;
    attributes.storage.add (text);

    auto p = text.getCharPointer();
    const auto* textEnd = p.getAddress() + std::strlen (p.getAddress());
    // A whole state holds some 2270 attributes.
    attributes.entries.reserve (std::min ((size_t) 2304, (size_t) (textEnd - p.getAddress()) / 4));
    if (! skipProlog (p) || *p != '<')
        return false;

    const auto* tagStart = p.getAddress() + 1;
    const auto* tagEnd = endOfName (tagStart);
    if (tagEnd == tagStart || (unsigned char) *tagEnd >= 128)
        return false;

    p = Pointer (tagEnd);
    bool hasChildren = false;
    int numAttributes = 0;

    for (;;)
    {
        p.incrementToEndOfWhitespace();
        const auto c = *p;

        if (c == '/' && p[1] == '>')
        {
            p += 2;
            break;
        }

        if (c == '>')
        {
            ++p;
            hasChildren = true;
            break;
        }

        const auto* nameStart = p.getAddress();
        const auto* nameEnd = endOfName (nameStart);
        if (nameEnd == nameStart || (unsigned char) *nameEnd >= 128
            || nameEnd - nameStart > XmlInputGuard::maxAttributeLength
            || ++numAttributes > XmlInputGuard::maxAttributesPerElement)
            return false;

        p = Pointer (nameEnd);
        p.incrementToEndOfWhitespace();
        if (*p != '=')
            return false;
        ++p;
        p.incrementToEndOfWhitespace();

        const auto quote = *p;
        if (quote != '"' && quote != '\'')
            return false;
        ++p;

        // A value without references stays in the text; one with references
        // is read into a string of its own. The guard's limit counts
        // characters, a reference as one.
        const auto* valueStart = p.getAddress();
        const auto* q = XmlTextScan::findStop (valueStart, textEnd, (char) quote, '&');
        juce::int64 continuationBytes = 0;
        while ((unsigned char) *q >= 128)
        {
            continuationBytes += ((unsigned char) *q & 0xc0) == 0x80 ? 1 : 0;
            q = XmlTextScan::findStop (q + 1, textEnd, (char) quote, '&');
        }

        if (*q == 0)
            return false;

        if (*q == (char) quote)
        {
            if ((q - valueStart) - continuationBytes > XmlInputGuard::maxAttributeLength)
                return false;

            attributes.add (nameStart, (int) (nameEnd - nameStart), valueStart, (int) (q - valueStart));
            p = Pointer (q + 1);
            continue;
        }

        juce::String value;
        size_t length = 0;
        p = Pointer (valueStart);
        for (;; ++length)
        {
            const auto* run = p.getAddress();
            const auto* runEnd = run;
            while (*runEnd != (char) quote && *runEnd != '&' && *runEnd != 0)
                ++runEnd;

            value.appendCharPointer (Pointer (run), Pointer (runEnd));
            length += Pointer (run).lengthUpTo (Pointer (runEnd));
            p = Pointer (runEnd);

            if (*runEnd == 0)
                return false;

            if (*runEnd == (char) quote)
            {
                ++p;
                break;
            }

            if (! readReference (p, value))
                return false;
        }

        if (length > (size_t) XmlInputGuard::maxAttributeLength)
            return false;

        attributes.storage.add (value);
        attributes.add (nameStart, (int) (nameEnd - nameStart), value.toRawUTF8(), (int) std::strlen (value.toRawUTF8()));
    }

    const juce::String tag { Pointer (tagStart), Pointer (tagEnd) };

    if (hasChildren)
    {
        juce::String children;
        children.preallocateBytes ((size_t) (tagEnd - tagStart) + 2 + std::strlen (p.getAddress()));
        children << "<" << tag << ">" << juce::String (p);
        if (! XmlInputGuard::accepts (children))
            return false;

        state.element = juce::parseXML (children);
        if (state.element == nullptr)
            return false;
    }
    else
    {
        state.element = std::make_unique<juce::XmlElement> (tag);
    }

    attributes.buildIndex (true);
    return true;
}

void PluginStateFormat::writeChunk (const State& state, juce::MemoryBlock& destData)
{
    jassert (state.element != nullptr);

    // The framework's own writer is not used: it fails on an element with
    // children that follows text, which a state from outside may hold.
    StateChunkWriter chunk (destData, state.element->getTagName());
    if (state.element->getNumAttributes() > 0 || state.attributes.size() == 0)
        chunk.attributesOf (*state.element);
    else
        for (const auto& entry : state.attributes.entries)
            chunk.attribute (entry.name, (size_t) entry.nameBytes,
                             juce::String::fromUTF8 (entry.value, entry.valueBytes));
    chunk.childrenOfAndFinish (*state.element);
}

namespace
{
// The plain decimal form the writer produces ("-12.5"), with no more digits
// than the framework's reader keeps (18): its value is the correctly rounded
// one that reader gives too.
bool readPlainDecimal (const char* start, const char* end, double& result) noexcept
{
    const auto* p = start;
    if (p < end && *p == '-')
        ++p;

    int digits = 0, points = 0;
    for (const auto* q = p; q < end; ++q)
    {
        if (*q >= '0' && *q <= '9')
            ++digits;
        else if (*q == '.' && points == 0 && q != p && q + 1 < end)
            ++points;
        else
            return false;
    }

    if (digits == 0 || digits > 18)
        return false;

    const auto parsed = std::from_chars (start, end, result, std::chars_format::fixed);
    return parsed.ec == std::errc() && parsed.ptr == end;
}
} // namespace

bool PluginStateFormat::parseFiniteNumber (const char* start, const char* end, double& result)
{
    if (readPlainDecimal (start, end, result))
        return true;

    auto p = Pointer (start);
    p.incrementToEndOfWhitespace();

    bool hasDigit = false;
    for (auto c = p; c.getAddress() < end && ! c.isWhitespace(); ++c)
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

    if (p.getAddress() != end || ! std::isfinite (value))
        return false;

    result = value;
    return true;
}

bool PluginStateFormat::parseFiniteNumber (const juce::String& text, double& result)
{
    const auto* start = text.toRawUTF8();
    return parseFiniteNumber (start, start + std::strlen (start), result);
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
    storage.ensureStorageAllocated (2 * all.size());

    for (const auto& attribute : all)
    {
        // A "base64:" attribute arrives renamed, holding binary data; the
        // element has no attribute of that name.
        if (attribute.value.isBinaryData())
            continue;

        storage.add (attribute.name.toString());
        const auto& name = storage.getReference (storage.size() - 1);
        storage.add (attribute.value.toString());
        const auto& value = storage.getReference (storage.size() - 1);
        add (name.toRawUTF8(), (int) std::strlen (name.toRawUTF8()), value.toRawUTF8(), (int) std::strlen (value.toRawUTF8()));
    }

    buildIndex (false);
}

void PluginStateFormat::Attributes::add (const char* name, int nameBytes, const char* value, int valueBytes)
{
    entries.push_back ({ name, nameBytes, value, valueBytes, false });
}

namespace
{
juce::uint32 hashOf (const char* name, int bytes) noexcept
{
    juce::uint32 hash = 2166136261u;
    for (int i = 0; i < bytes; ++i)
        hash = (hash ^ (unsigned char) name[i]) * 16777619u;
    return hash;
}
} // namespace

void PluginStateFormat::Attributes::buildIndex (bool skipDecodedBinary)
{
    size_t size = 16;
    while (size < entries.size() * 2)
        size *= 2;
    slots.assign (size, 0);
    const auto mask = size - 1;

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];

        // The framework's attribute set reads such an attribute as binary data
        // under the name without its prefix; the element holds neither name.
        if (skipDecodedBinary && entry.nameBytes > 7 && std::memcmp (entry.name, "base64:", 7) == 0)
        {
            juce::MemoryBlock data;
            if (data.fromBase64Encoding (juce::String::fromUTF8 (entry.value, entry.valueBytes)))
                continue;
        }

        for (auto slot = hashOf (entry.name, entry.nameBytes) & mask;; slot = (slot + 1) & mask)
        {
            if (slots[slot] == 0)
            {
                slots[slot] = (int) i + 1;
                entries[i].found = true;
                break;
            }

            const auto& held = entries[(size_t) slots[slot] - 1];
            if (held.nameBytes == entry.nameBytes && std::memcmp (held.name, entry.name, (size_t) entry.nameBytes) == 0)
                break;   // the first of a repeated name is the one found
        }
    }
}

int PluginStateFormat::Attributes::find (const juce::String& name) const
{
    if (slots.empty())
        return -1;

    const auto* bytes = name.toRawUTF8();
    const auto length = (int) std::strlen (bytes);
    const auto mask = slots.size() - 1;

    for (auto slot = hashOf (bytes, length) & mask;; slot = (slot + 1) & mask)
    {
        if (slots[slot] == 0)
            return -1;

        const auto index = slots[slot] - 1;
        const auto& entry = entries[(size_t) index];
        if (entry.nameBytes == length && std::memcmp (entry.name, bytes, (size_t) length) == 0)
            return index;
    }
}

bool PluginStateFormat::Attributes::has (const juce::String& name) const
{
    return find (name) >= 0;
}

juce::String PluginStateFormat::Attributes::text (const juce::String& name) const
{
    const auto index = find (name);
    return index >= 0 ? valueAt (index) : juce::String();
}

double PluginStateFormat::Attributes::number (const juce::String& name, double fallback) const
{
    int index = -1;
    return number (name, fallback, -1, index);
}

double PluginStateFormat::Attributes::number (const juce::String& name, double fallback, int likelyIndex,
                                              int& foundIndex) const
{
    foundIndex = -1;

    if (likelyIndex >= 0 && likelyIndex < (int) entries.size())
    {
        const auto& likely = entries[(size_t) likelyIndex];
        const auto* bytes = name.toRawUTF8();
        if (likely.found && std::strncmp (likely.name, bytes, (size_t) likely.nameBytes) == 0
            && bytes[likely.nameBytes] == 0)
            foundIndex = likelyIndex;
    }

    if (foundIndex < 0)
        foundIndex = find (name);

    if (foundIndex < 0)
        return fallback;

    const auto& entry = entries[(size_t) foundIndex];
    double value = 0.0;
    return parseFiniteNumber (entry.value, entry.value + entry.valueBytes, value) ? value : fallback;
}

int PluginStateFormat::Attributes::integer (const juce::String& name, int fallback) const
{
    const auto index = find (name);
    return index >= 0 ? valueAt (index).getIntValue() : fallback;
}

juce::String PluginStateFormat::Attributes::nameAt (int index) const
{
    const auto& entry = entries[(size_t) index];
    return juce::String::fromUTF8 (entry.name, entry.nameBytes);
}

juce::String PluginStateFormat::Attributes::valueAt (int index) const
{
    const auto& entry = entries[(size_t) index];
    return juce::String::fromUTF8 (entry.value, entry.valueBytes);
}

int PluginStateFormat::leadingInt (const juce::var& value)
{
    return value.toString().getIntValue();
}

juce::String PluginStateFormat::toPresetText (const juce::XmlElement& element)
{
    return element.toString (juce::XmlElement::TextFormat());
}
