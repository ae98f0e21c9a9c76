/*
 * Converts the velocity curve between text and 1024 floats and passes it between threads.
 * setCurveFromText() and setCurve() clean the points, fill the uncovered ones from a straight
 * line, write both copies through storeCurve() under the lock and raise curveChanged. takeCurve()
 * gives the engine the hand-over copy, while getCurveText() and getStateCurve() read the state
 * copy.
 */
#include "engine/midifx/models/MidiFxVeloData.h"
#include "models/StateText.h"

#include <cstring>

namespace
{

    // Follows the alphabet of juce::MemoryBlock's base-64 text, not the standard one: '.' is 0 and
    // 'A' is 1. The answer -1 marks a character outside it.
    int base64Value (juce::juce_wchar c) noexcept
    {
        if (c >= 'A' && c <= 'Z') return 1 + (int) (c - 'A');
        if (c >= 'a' && c <= 'z') return 27 + (int) (c - 'a');
        if (c >= '0' && c <= '9') return 53 + (int) (c - '0');
        if (c == '+') return 63;
        if (c == '.') return 0;
        return -1;
    }

    constexpr size_t curveBytes = (size_t) MidiFxVeloData::curveSize * sizeof (float);

    float readLittleEndianFloat (const uint8_t* p) noexcept
    {
        // Built by shifts, so the value doesn't depend on the machine's byte order; memcpy then
        // reinterprets the bits without breaking the aliasing rules.
        const uint32_t bits = (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24);
        float f;
        std::memcpy (&f, &bits, sizeof (f));
        return f;
    }
}

MidiFxVeloData::MidiFxVeloData() = default;

void MidiFxVeloData::initialise()
{
    bindFields (stateType, {
        ModelField::onOff ("fx_vel_onoff"),
        ModelField::number ("fx_vel_rnd", randomAmount).within (0.0f, 1.0f, 0.0f).withSlots(),
        ModelField::number ("fx_vel_rnghi", rangeHigh).within (0.0f, 1.0f, 1.0f).withSlots(),
        ModelField::number ("fx_vel_rnglo", rangeLow).within (0.0f, 1.0f, 0.0f).withSlots()
    });
}

int MidiFxVeloData::decodeCurveText (const juce::String& text, Curve& dest) noexcept
{
    // Layout: decimal byte count, '.', then six bits per character, low bits first.
    auto p = text.getCharPointer();
    size_t declared = 0;
    bool sawDot = false;

    for (; ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        // Only the first dot ends the byte count; later ones are data characters worth 0.
        if (c == '.')
        {
            sawDot = true;
            ++p;
            break;
        }

        // Holding the count at curveBytes + 1, which is 4097, keeps a long run of digits from
        // overflowing. A character other than a digit before the dot rejects the text.
        if (c >= '0' && c <= '9')
            declared = juce::jmin (declared * 10 + (size_t) (c - '0'), curveBytes + 1);
        else
            return 0;
    }

    if (! sawDot)
        return 0;

    const size_t limit = juce::jmin (declared, curveBytes);
    std::array<uint8_t, curveBytes> bytes {};
    size_t bitPos = 0;

    for (; ! p.isEmpty() && bitPos < limit * 8; ++p)
    {
        const int v = base64Value (*p);

        if (v < 0)
            continue;   // characters outside the alphabet carry no bits

        // Character n carries bits 6n to 6n + 5. For n = 1, bits 6 and 7 finish byte 0 and bits 8
        // to 11 start byte 1.
        for (int b = 0; b < 6; ++b)
        {
            const size_t bit = bitPos + (size_t) b;
            if (bit >= limit * 8)
                break;
            if ((v >> b) & 1)
                bytes[bit >> 3] |= (uint8_t) (1u << (bit & 7));
        }

        bitPos += 6;
    }

    // Partly filled bytes and floats are dropped: 7 characters of a longer curve give 42 bits,
    // hence 5 bytes and one value.
    const size_t decodedBytes = juce::jmin (limit, bitPos / 8);
    const int numValues = (int) (decodedBytes / sizeof (float));

    for (int i = 0; i < numValues; ++i)
        dest[(size_t) i] = readLittleEndianFloat (bytes.data() + (size_t) i * sizeof (float));

    return numValues;
}

void MidiFxVeloData::setCurveFromText (const juce::String& text)
{
    if (text.isEmpty())
        return;

    Curve decoded {};
    const int numValues = decodeCurveText (text, decoded);

    if (numValues <= 0)
        return;

    // If the text held 512 values, point 512 becomes 512 / 1023, about 0.5, and the line runs on
    // to 1 at the last point.
    for (int i = 0; i < curveSize; ++i)
        decoded[(size_t) i] = i < numValues ? cleanPoint (decoded[(size_t) i])
                                            : (float) i / (float) (curveSize - 1);

    const juce::ScopedLock sl (lock);
    // With the flag down, takeCurve() leaves at its first test while the copies are replaced; a
    // call already past that test is stopped by the lock.
    curveChanged.store (false);
    storeCurve (decoded);
    curveChanged.store (true);
}

juce::String MidiFxVeloData::getCurveText() const
{
    const auto curve = getStateCurve();
    juce::MemoryBlock block (curveBytes, true);
    auto* out = static_cast<uint8_t*> (block.getData());

    for (size_t i = 0; i < curve.size(); ++i)
    {
        const float v = std::isfinite (curve[i]) ? curve[i] : 0.0f;
        uint32_t bits;
        std::memcpy (&bits, &v, sizeof (bits));
        // Low byte first, the order that readLittleEndianFloat() puts back together.
        out[i * 4 + 0] = (uint8_t) (bits & 0xff);
        out[i * 4 + 1] = (uint8_t) ((bits >> 8) & 0xff);
        out[i * 4 + 2] = (uint8_t) ((bits >> 16) & 0xff);
        out[i * 4 + 3] = (uint8_t) ((bits >> 24) & 0xff);
    }

    return StateText::encode (block.getData(), block.getSize());
}

void MidiFxVeloData::setCurve (const float* values, int numValues)
{
    Curve c {};
    // A null pointer or a count of zero or less gives n = 0, and with it the whole straight line.
    const int n = values != nullptr ? juce::jlimit (0, curveSize, numValues) : 0;

    for (int i = 0; i < curveSize; ++i)
        c[(size_t) i] = i < n ? cleanPoint (values[i]) : (float) i / (float) (curveSize - 1);

    const juce::ScopedLock sl (lock);
    storeCurve (c);
    curveChanged.store (true);
}

MidiFxVeloData::Curve MidiFxVeloData::getStateCurve() const
{
    const juce::ScopedLock sl (lock);
    return stateCurve;
}

bool MidiFxVeloData::takeCurve (Curve& dest) noexcept
{
    if (! curveChanged.load())
        return false;

    const juce::ScopedTryLock sl (lock);

    if (! sl.isLocked())
        return false;

    dest = handOverCurve;
    // Lowered under the lock, so a curve stored after this copy keeps its own raised flag.
    curveChanged.store (false);
    return true;
}

void MidiFxVeloData::storeCurve (const Curve& c)
{
    handOverCurve = c;
    stateCurve = c;
}
