#include "core/StateChunkWriter.h"

#include <cstring>

#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

namespace
{
constexpr int xmlChunkMagic = 0x21324356;

// The characters the framework writes as they are.
struct LegalXmlChars
{
    LegalXmlChars()
    {
        for (int c = 0; c < 128; ++c)
            legal[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        for (const char* p = " .,;:-()_+=?!$#@[]/|*%~{}'\\"; *p != 0; ++p)
            legal[(unsigned char) *p] = true;
    }

    bool operator() (juce::uint32 c) const { return c < 128 && legal[c]; }

    bool legal[128] {};
};

const LegalXmlChars isLegalXmlChar;

// The end of the run of characters from p on that are written as they are:
// the first byte before end that is not one of them, or end. Below 128 those
// are the printable characters but " & < > ^ `; every byte above 127 ends
// the run. Long runs (table values) go 16 bytes at a time.
const char* endOfLegalRun (const char* p, const char* end) noexcept
{
   #if defined (__SSE2__)
    const auto space = _mm_set1_epi8 (' ');
    const auto del = _mm_set1_epi8 (0x7f), quote = _mm_set1_epi8 ('"'), amp = _mm_set1_epi8 ('&');
    const auto lt = _mm_set1_epi8 ('<'), gt = _mm_set1_epi8 ('>'), caret = _mm_set1_epi8 ('^'), grave = _mm_set1_epi8 ('`');

    for (; end - p >= 16; p += 16)
    {
        const auto v = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p));
        // Signed: the controls and every byte above 127 lie below the space.
        auto stop = _mm_or_si128 (_mm_cmplt_epi8 (v, space), _mm_cmpeq_epi8 (v, del));
        stop = _mm_or_si128 (stop, _mm_or_si128 (_mm_cmpeq_epi8 (v, quote), _mm_cmpeq_epi8 (v, amp)));
        stop = _mm_or_si128 (stop, _mm_or_si128 (_mm_cmpeq_epi8 (v, lt), _mm_cmpeq_epi8 (v, gt)));
        stop = _mm_or_si128 (stop, _mm_or_si128 (_mm_cmpeq_epi8 (v, caret), _mm_cmpeq_epi8 (v, grave)));

        if (const int mask = _mm_movemask_epi8 (stop))
            return p + __builtin_ctz ((unsigned int) mask);
    }
   #endif

    while (p < end && isLegalXmlChar ((juce::uint32) (unsigned char) *p))
        ++p;
    return p;
}

// ` name="value"`. A short value written as it stands (a parameter's number)
// goes out with its name in one write.
void writeAttribute (juce::OutputStream& stream, const char* name, size_t nameBytes, const juce::String& value)
{
    const auto* text = value.toRawUTF8();
    const auto textBytes = std::strlen (text);
    char buffer[256];

    if (nameBytes + textBytes + 4 <= sizeof (buffer) && endOfLegalRun (text, text + textBytes) == text + textBytes)
    {
        auto* b = buffer;
        *b++ = ' ';
        std::memcpy (b, name, nameBytes);
        b += nameBytes;
        *b++ = '=';
        *b++ = '"';
        std::memcpy (b, text, textBytes);
        b += textBytes;
        *b++ = '"';
        stream.write (buffer, (size_t) (b - buffer));
        return;
    }

    stream.writeByte (' ');
    stream.write (name, nameBytes);
    stream.write ("=\"", 2);
    StateChunkWriter::writeEscaped (stream, value, true);
    stream.writeByte ('"');
}

void writeAttribute (juce::OutputStream& stream, const juce::String& name, const juce::String& value)
{
    writeAttribute (stream, name.toRawUTF8(), name.getNumBytesAsUTF8(), value);
}
} // namespace

StateChunkWriter::StateChunkWriter (juce::MemoryBlock& dest, const juce::String& tagName, size_t expectedBytes)
    : destination (dest), tag (tagName)
{
    // The stream writes from the start of the block and trims it when done.
    destination.setSize (expectedBytes);
    out = std::make_unique<juce::MemoryOutputStream> (destination, false);
    out->writeInt (xmlChunkMagic);
    out->writeInt (0);
    *out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" << tag;
}

StateChunkWriter::~StateChunkWriter()
{
    jassert (out == nullptr);
}

void StateChunkWriter::writeEscaped (juce::OutputStream& stream, const juce::String& text, bool changeNewLines)
{
    const auto* run = text.toRawUTF8();
    const auto* const textEnd = run + std::strlen (run);
    for (;;)
    {
        // A run of characters written as they are goes out in one write.
        const auto* end = endOfLegalRun (run, textEnd);
        if (end != run)
            stream.write (run, (size_t) (end - run));
        if (end == textEnd)
            break;

        auto t = juce::CharPointer_UTF8 (end);
        const auto c = (juce::uint32) t.getAndAdvance();
        run = t.getAddress();

        switch (c)
        {
            case '&': stream << "&amp;"; break;
            case '"': stream << "&quot;"; break;
            case '>': stream << "&gt;"; break;
            case '<': stream << "&lt;"; break;
            case '\n':
            case '\r':
                if (! changeNewLines)
                {
                    stream << (char) c;
                    break;
                }
                stream << "&#" << (int) c << ';';
                break;
            default: stream << "&#" << (int) c << ';'; break;
        }
    }
}

void StateChunkWriter::writeElement (juce::OutputStream& stream, const juce::XmlElement& element)
{
    // The framework's single-line form, with its escaping done a run at a time.
    if (element.isTextElement())
    {
        writeEscaped (stream, element.getText(), false);
        return;
    }

    stream.writeByte ('<');
    stream << element.getTagName();
    writeAttributes (stream, element);

    if (element.getFirstChildElement() == nullptr)
    {
        stream.write ("/>", 2);
        return;
    }

    stream.writeByte ('>');
    for (auto* child : element.getChildIterator())
        writeElement (stream, *child);
    stream.write ("</", 2);
    stream << element.getTagName();
    stream.writeByte ('>');
}

void StateChunkWriter::attribute (const juce::Identifier& name, const juce::String& value)
{
    jassert (out != nullptr);
    writeAttribute (*out, name.toString(), value);
}

void StateChunkWriter::attribute (const char* name, size_t nameBytes, const juce::String& value)
{
    jassert (out != nullptr);
    writeAttribute (*out, name, nameBytes, value);
}

void StateChunkWriter::attribute (const juce::Identifier& name, double value)
{
    // The framework's own number text for a double attribute.
    attribute (name, juce::var (value).toString());
}

void StateChunkWriter::attributesOf (const juce::XmlElement& element)
{
    jassert (out != nullptr);
    writeAttributes (*out, element);
}

void StateChunkWriter::writeAttributes (juce::OutputStream& stream, const juce::XmlElement& element)
{
    // The element answers attribute i by walking its list from the start.
    constexpr int directLimit = 64;
    const int numAttributes = element.getNumAttributes();

    if (numAttributes <= directLimit)
    {
        for (int i = 0; i < numAttributes; ++i)
            writeAttribute (stream, element.getAttributeName (i), element.getAttributeValue (i));
        return;
    }

    // Many of them (a state read by the framework's parser): the framework
    // writes a childless copy in one pass; its attributes lie between the
    // tag's name and the closing "/>".
    juce::XmlElement startTag (element);
    startTag.deleteAllChildElements();
    juce::MemoryOutputStream text;
    startTag.writeTo (text, juce::XmlElement::TextFormat().singleLine().withoutHeader());

    const auto skip = 1 + element.getTagName().getNumBytesAsUTF8();
    jassert (text.getDataSize() >= skip + 2);
    stream.write (static_cast<const char*> (text.getData()) + skip, text.getDataSize() - skip - 2);
}

void StateChunkWriter::childrenOfAndFinish (const juce::XmlElement& element)
{
    jassert (out != nullptr);
    if (element.getFirstChildElement() == nullptr)
    {
        out->write ("/>", 2);
    }
    else
    {
        out->writeByte ('>');
        for (auto* child : element.getChildIterator())
            writeElement (*out, *child);
        out->write ("</", 2);
        *out << tag;
        out->writeByte ('>');
    }
    out->writeByte (0);
    out.reset();

    // The length of the text, as the framework writes it.
    static_cast<juce::uint32*> (destination.getData())[1] = juce::ByteOrder::swapIfBigEndian ((juce::uint32) destination.getSize() - 9);
}
