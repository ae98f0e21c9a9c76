/*
 * Feeds one browser list: the column number decides whether rows come from presetItems, which
 * carry entry ids, or from the plain texts in items. Clicks join key presses in rowChosen, which
 * gives the browser a preset id or just the column, leaving it to read the selection itself.
 * Whoever changes the rows must call updateContent on the list afterwards.
 */
#include "gui/presets/VxListBoxModel.h"

#include "gui/laf/VxCLAF_Base.h"
#include "gui/presets/VxPresetManager2.h"

VxListBoxModel::VxListBoxModel (int columnNumber, VxPresetManager2* ownerBrowser)
    : column (columnNumber), owner (ownerBrowser)
{
}

VxListBoxModel::~VxListBoxModel() = default;

int VxListBoxModel::getNumRows()
{
    return column == presetColumn ? (int) presetItems.size() : items.size();
}

juce::Path VxListBoxModel::starShape()
{
    static constexpr float points[] = { 256.0f,   12.531f,  327.047f, 183.922f, 512.0f,   198.531f, 370.938f,
                                        319.047f, 414.219f, 499.469f, 256.0f,   402.563f, 97.781f,  499.469f,
                                        141.063f, 319.047f, 0.0f,     198.531f, 184.953f, 183.922f };
    juce::Path path;
    path.startNewSubPath (points[0], points[1]);
    // Nine lines join the ten x, y pairs; closeSubPath draws the tenth edge back to the first
    // point.
    for (int k = 2; k < 20; k += 2)
        path.lineTo (points[k], points[k + 1]);
    path.closeSubPath();
    path.setUsingNonZeroWinding (true);
    return path;
}

void VxListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (selected)
        g.fillAll (juce::Colour (0xb204c597));

    const int numRows = getNumRows();
    if (numRows <= 0)
        return;
    // ListBox may ask for a row beyond the data, so the number is clamped before it is used as an
    // index.
    row = juce::jlimit (0, numRows - 1, row);

    const auto colour = juce::LookAndFeel::getDefaultLookAndFeel()
                            .findColour (juce::Label::textColourId)
                            .withAlpha (selected ? 1.0f : 0.5f);
    g.setColour (colour);

    if (column == 3 && row > 0)
    {
        const int margin = juce::jmax (2, (int) (0.22f * (float) height));
        const int starHeight = juce::jmax (0, height - 2 * margin);
        const int starWidth = (int) (0.163f * (float) juce::jmax (0, width));
        int left = juce::jmax (0, width);
        int x = 5;
        // Row 1 fills five stars and row 6 none; the rest are outlined. Row 0 is the All text and
        // is drawn below.
        const int filled = 6 - row;
        for (int k = 0; k < 5; ++k)
        {
            const int w = juce::jmin (left, starWidth);
            left -= w;
            const auto area = juce::Rectangle<int> (x, margin, w, starHeight).toFloat();
            x += w;
            if (area.isEmpty())
                continue;
            auto shape = star;
            shape.applyTransform (shape.getTransformToScaleToFit (area, true));
            if (k < filled)
                g.fillPath (shape);
            else
                g.strokePath (shape, juce::PathStrokeType (0.8f));
        }
        return;
    }

    const auto text = column == presetColumn ? presetItems[(size_t) row].name : items[row];
    g.setFont (VxCLAF_Base::makeFont ("Medium", 0.7f * (float) height));
    g.drawFittedText (text, 5, 0, width, height, juce::Justification::centredLeft, 1, 0.5f);
}

void VxListBoxModel::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    rowChosen (row);
}

void VxListBoxModel::rowChosen (int row)
{
    if (owner == nullptr)
        return;

    if (column == presetColumn)
    {
        // Row -1 and stale numbers past the end load nothing.
        if (juce::isPositiveAndBelow (row, (int) presetItems.size()))
            owner->loadSelectedPreset (presetItems[(size_t) row].id);
        return;
    }

    owner->columnSelectionChanged (column);
}

void VxListBoxModel::setItemsFromRows (const std::vector<PresetScan::ColumnRow>& rows)
{
    // Only texts are kept, since a row's position already gives its tag: row 2 is the column's tag
    // base plus 2.
    items.clearQuick();
    for (const auto& row : rows)
        items.add (row.text);
}
