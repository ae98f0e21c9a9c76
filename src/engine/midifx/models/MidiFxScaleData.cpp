/*
 * Turns scale text into a twelve-entry table and hands it to the audio thread. A change of the
 * tree's scale_map property reaches setScaleTableText(), which parses under the lock and raises
 * tableChanged; takePendingTable() later copies the table out and lowers the flag. The text is
 * kept as received beside the parsed table, and writeToState() saves that text rather than the
 * table.
 */
#include "engine/midifx/models/MidiFxScaleData.h"

namespace
{
    bool isSeparator (juce::juce_wchar c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    // Leading integer of a token (0 when it has none), held to -1..12. Digits
    // beyond what the range needs are read without overflowing.
    int32_t readEntry (juce::String::CharPointerType& p) noexcept
    {
        bool negative = false;

        if (*p == '-' || *p == '+')
        {
            negative = (*p == '-');
            ++p;
        }

        int value = 0;

        while (*p >= '0' && *p <= '9')
        {
            // Growth stops once value has reached 1000, so it can't pass 9999: "123456" is read as
            // 1234, which the clamp at the end brings to 12.
            if (value < 1000)
                value = value * 10 + (int) (*p - '0');
            ++p;
        }

        // Skip whatever else the token holds.
        while (! p.isEmpty() && ! isSeparator (*p))
            ++p;

        return (int32_t) juce::jlimit (-1, 12, negative ? -value : value);
    }
}

MidiFxScaleData::MidiFxScaleData (juce::ValueTree tree)
    : pendingTable (identityTable()),
      tableText (defaultText)
{
    scaleTree = tree;
    // JUCE ties listeners to a ValueTree object, not to the data it shares, so the member itself
    // is registered and later removed.
    scaleTree.addListener (this);
}

MidiFxScaleData::~MidiFxScaleData()
{
    scaleTree.removeListener (this);
}

MidiFxScaleData::Table MidiFxScaleData::identityTable() noexcept
{
    Table t {};
    for (int i = 0; i < tableSize; ++i)
        t[(size_t) i] = i;
    return t;
}

void MidiFxScaleData::initialise()
{
    bindFields (stateType, {
        ModelField::onOff ("fx_scale_onoff"),
        ModelField::number ("fx_scale_root", root).within (0.0f, 11.0f, 0.0f).withSlots().raising (rootChanged),
        ModelField::toggle ("fx_scale_rootshft", rootShift).withFallback (false)
    });
}

void MidiFxScaleData::writeToState()
{
    MidiFxDataModelBase::writeToState();

    if (moduleState.isValid())
        setProperty ("fx_scale_table", getScaleTableText());
}

MidiFxScaleData::Table MidiFxScaleData::parseScaleText (const juce::String& text) noexcept
{
    Table t {};   // entries without a token stay 0
    auto p = text.getCharPointer();

    // The prefix is counted, not compared; the isEmpty() test keeps a shorter text from being read
    // past its end.
    for (int skipped = 0; skipped < 6 && ! p.isEmpty(); ++skipped)
        ++p;

    int count = 0;

    while (count < tableSize)
    {
        while (! p.isEmpty() && isSeparator (*p))
            ++p;

        if (p.isEmpty())
            break;

        // "SCALE:0 2 4" fills 0, 2, 4 and leaves nine zeros.
        t[(size_t) count++] = readEntry (p);
    }

    return t;
}

void MidiFxScaleData::setScaleTableText (const juce::String& text)
{
    const juce::ScopedLock sl (lock);

    if (text == tableText)
        return;

    tableText = text;

    // An empty text is remembered, but the pending table and the flag stay as they were.
    if (text.isEmpty())
        return;

    pendingTable = parseScaleText (text);
    tableChanged.store (true);
}

bool MidiFxScaleData::takePendingTable (Table& dest) noexcept
{
    if (! tableChanged.load())
        return false;

    const juce::ScopedTryLock sl (lock);

    if (! sl.isLocked())
        return false;

    dest = pendingTable;
    // Lowered while the lock is still held, so a map set at the same moment is either in this copy
    // or raises the flag again afterwards.
    tableChanged.store (false);
    return true;
}

juce::String MidiFxScaleData::getScaleTableText() const
{
    const juce::ScopedLock sl (lock);
    return tableText;
}

MidiFxScaleData::Table MidiFxScaleData::getPendingTable() const
{
    const juce::ScopedLock sl (lock);
    return pendingTable;
}

void MidiFxScaleData::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Only the map property of the scale tree itself carries a scale text.
    if (tree != scaleTree || property != juce::Identifier ("scale_map"))
        return;

    setScaleTableText (scaleTree.getProperty (property).toString());
}
