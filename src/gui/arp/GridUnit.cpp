/*
 * Lays out, draws and hit-tests one column of four on/off note cells. resized() computes the row
 * rectangles and the outline that paint() and rowAt() read, so both work from the last layout.
 * When its timer fires, the column passes its flags to the enclosing GridPanel under its own
 * cellIndex.
 */
#include "gui/arp/GridUnit.h"

#include "gui/arp/ArpColours.h"
#include "gui/arp/GridPanel.h"

GridUnit::GridUnit() = default;

GridUnit::~GridUnit()
{
    stopTimer();
}

void GridUnit::resized()
{
    const auto W = (float) getWidth();
    const float avail = juce::jmax ((float) getHeight() - 6.0f, 0.0f);
    const float r = avail * 0.25f;
    for (int k = 0; k < 4; ++k)
        rows[(size_t) k] = { 1.5f, 3.0f + (float) k * r, juce::jmax (W - 3.0f, 0.0f), r };

    outline.clear();
    outline.addRectangle (1.5f, rows[0].getY(), juce::jmax (W - 3.0f, 0.0f), rows[3].getBottom() - rows[0].getY());
    for (int k = 0; k < 3; ++k)
    {
        outline.startNewSubPath (rows[(size_t) k].getX(), rows[(size_t) k].getBottom());
        outline.lineTo (rows[(size_t) k].getRight(), rows[(size_t) k].getBottom());
    }
}

void GridUnit::paint (juce::Graphics& g)
{
    const auto bg = palette->getColour (42, themeIndex);
    g.fillAll (bg);
    if (! outline.isEmpty())
    {
        g.setColour (ArpColours::brighter (bg, beatCell ? 1.2f : 0.4f));
        g.strokePath (outline, juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
    if (! isEnabled())
        return;
    g.setColour (noteColour);
    for (int k = 0; k < 4; ++k)
        if (notes[(size_t) k])
        {
            auto r = rows[(size_t) k].reduced (2.0f);
            g.fillRect (r.getX(), r.getY(), juce::jmax (0.0f, r.getWidth()), juce::jmax (0.0f, r.getHeight()));
        }
}

int GridUnit::rowAt (juce::Point<float> p) const
{
    for (int k = 0; k < 4; ++k)
    {
        const auto& r = rows[(size_t) k];
        // Left and top edges count as inside, right and bottom edges do not, so a point on the
        // border of two rows belongs to the lower one.
        if (p.x >= r.getX() && p.y >= r.getY() && p.x < r.getRight() && p.y < r.getBottom())
            return k;
    }
    return -1;
}

// Turns the top-down row order into note order, so a lit bottom row, notes[3], comes out as
// element 0. setNoteFlags() is the exact inverse.
std::array<bool, 4> GridUnit::noteFlags() const
{
    return { notes[3], notes[2], notes[1], notes[0] };
}

void GridUnit::setNoteFlags (const std::array<bool, 4>& f)
{
    notes = { f[3], f[2], f[1], f[0] };
}

void GridUnit::timerCallback()
{
    // JUCE timers repeat, so stopping first makes this one-shot. It also ends isWritePending()
    // before the grid is called.
    stopTimer();
    if (auto* grid = findParentComponentOfClass<GridPanel>())
        grid->writeCellNotes (cellIndex, noteFlags());
}
