/*
 * Edits a grid of four note flags per step and passes them to the engine and the state tree. Mouse
 * edits, shifts, clears and restores change the flags held in the cells and then schedule a write
 * for each affected cell. writeCellNotes is where one step's flags reach both the engine's atomic
 * mask and the tree, with real changes going through the undo manager. A short timer then closes
 * the undo transaction.
 */
#include "gui/arp/GridPanel.h"

#include "engine/midifx/models/MidiFxArpData.h"
#include "params/ParameterIds.h"

namespace
{
// Going through text lets one test read booleans, numbers and stored strings alike; a missing
// property becomes empty text and reads as off.
bool noteIsOn (const juce::var& v)
{
    return v.toString().getIntValue() > 0;
}
} // namespace

GridPanel::GridPanel (MidiFxArpData* data, juce::ValueTree tree, juce::UndoManager* undoManager, int unit)
    : unitIndex (unit), arpTree (tree), arpData (data), undo (undoManager)
{
    for (int i = 0; i < numSteps; ++i)
    {
        auto& cell = cells[(size_t) i];
        addAndMakeVisible (cell);
        cell.setInterceptsMouseClicks (false, false);
        cell.unitIndex = unitIndex;
        cell.cellIndex = i;
        cell.beatCell = i % 4 == 0;
        cell.noteColour = noteColourFor (0);
    }
    refreshFromTree();
    setNumSteps (16);
}

GridPanel::~GridPanel()
{
    stopTimer (0);
}

juce::Colour GridPanel::noteColourFor (int theme) const
{
    return palette->getColour (unitIndex == 0 ? 24 : 25, theme).withAlpha ((juce::uint8) 0x99);
}

void GridPanel::refreshFromTree()
{
    const auto unitTree = arpTree.getChildWithName ("arp_unit" + juce::String (unitIndex + 1));
    for (int i = 0; i < numSteps; ++i)
    {
        // Steps are read by position here but found by name in writeCellNotes, so the unit's
        // children have to stay in step order. A missing child clears its cell.
        const auto step = unitTree.isValid() && i < unitTree.getNumChildren() ? unitTree.getChild (i) : juce::ValueTree();
        std::array<bool, 4> noteFlags {};
        for (int k = 0; k < 4; ++k)
            noteFlags[(size_t) k] = step.isValid() && noteIsOn (step.getProperty ("note" + juce::String (k + 1)));
        auto& cell = cells[(size_t) i];
        cell.setNoteFlags (noteFlags);
        cell.repaint();
        cell.scheduleWrite (10);
    }
}

// Replaces every flag: a key that is absent turns its note off. The unit number counts from 1,
// unlike unitIndex.
void GridPanel::restoreFromUnitState (const juce::ValueTree& tree, int unitNumber)
{
    const auto prefix = ParameterIds::arpUnit (unitNumber, "_mode2note");
    for (int i = 0; i < numSteps; ++i)
    {
        auto& cell = cells[(size_t) i];
        for (int k = 1; k <= 4; ++k)
        {
            // Step and note both count from 1, so cell index 2 and its first note append "3_1" to
            // the prefix.
            const juce::Identifier id (prefix + juce::String (i + 1) + "_" + juce::String (k));
            cell.notes[(size_t) (k - 1)] = tree.hasProperty (id) && tree.getProperty (id).toString().getDoubleValue() > 0.5;
        }
        cell.repaint();
        cell.scheduleWrite (10);
    }
}

void GridPanel::writeCellNotes (int stepIndex, const std::array<bool, 4>& f)
{
    if (! juce::isPositiveAndBelow (stepIndex, numSteps))
        return;

    // One atomic word per step: the engine reads a whole step or none of it.
    if (arpData != nullptr && juce::isPositiveAndBelow (unitIndex, MidiFxArpData::numUnits))
        arpData->units[(size_t) unitIndex].stepNoteMask[(size_t) stepIndex].store (
            MidiFxArpUnitRecord::makeNoteMask (f[0], f[1], f[2], f[3]), std::memory_order_release);

    // The engine already has its mask at this point, so a missing unit or step in the tree only
    // skips the stored copy and the undo entry.
    auto unitTree = arpTree.getChildWithName ("arp_unit" + juce::String (unitIndex + 1));
    if (! unitTree.isValid())
        return;
    auto step = unitTree.getChildWithName ("step" + juce::String (stepIndex + 1));
    if (! step.isValid())
        return;

    bool changed = false;
    for (int k = 0; k < 4; ++k)
    {
        const juce::Identifier id ("note" + juce::String (k + 1));
        const bool was = step.hasProperty (id) && noteIsOn (step.getProperty (id));
        // A value read back from a state is text; only a real change is an edit.
        if (was != f[(size_t) k] || ! step.getProperty (id).isBool())
        {
            // For example, a stored "1" with the flag on is rewritten as a boolean without undo,
            // and changed stays false. A stored "0" with the flag on is undoable and sets changed.
            changed = changed || was != f[(size_t) k];
            step.setProperty (id, f[(size_t) k], was != f[(size_t) k] ? undo : nullptr);
        }
    }
    // Edits close to each other form one undo step, closed once after the last.
    if (changed)
        startTimer (0, 50);
}

void GridPanel::timerCallback (int timerId)
{
    if (timerId != 0)
        return;
    // Each real change restarts the 50 ms wait, so this runs once after a burst, and the next edit
    // then falls into a new undo transaction.
    stopTimer (0);
    if (undo != nullptr)
        undo->beginNewTransaction();
}

void GridPanel::shiftSteps (int direction, int count)
{
    const int n = juce::jlimit (0, numSteps, count);
    if (n < 2)
        return;
    // Copies the flags first, since the loop below overwrites cells that later steps still need.
    // With 16 steps, direction 0 gives step index 15 the notes of index 0; another direction gives
    // index 0 those of index 15.
    std::array<std::array<bool, 4>, numSteps> sets {};
    for (int i = 0; i < n; ++i)
        sets[(size_t) i] = cells[(size_t) i].notes;
    for (int i = 0; i < n; ++i)
    {
        auto& cell = cells[(size_t) i];
        cell.notes = direction == 0 ? sets[(size_t) ((i + 1) % n)] : sets[(size_t) ((i + n - 1) % n)];
        cell.repaint();
        cell.scheduleWrite (10);
    }
}

void GridPanel::setNumSteps (int count)
{
    stepCount = juce::jlimit (0, numSteps, count);
    // Hidden cells keep their notes, so lowering the count and raising it again loses nothing.
    for (int i = 0; i < numSteps; ++i)
        cells[(size_t) i].setVisible (i < stepCount);
}

void GridPanel::clearNotes()
{
    // Covers hidden cells too, so no old notes reappear when the step count grows.
    for (auto& cell : cells)
    {
        cell.notes = {};
        cell.repaint();
        cell.scheduleWrite (10);
    }
}

void GridPanel::setCellsEnabled (const juce::Array<bool>& enabled)
{
    for (int i = 0; i < juce::jmin (numSteps, enabled.size()); ++i)
        cells[(size_t) i].setEnabled (enabled[i]);
}

bool GridPanel::hasPendingWrites() const
{
    for (auto& cell : cells)
        if (cell.isWritePending())
            return true;
    return false;
}

// Cell flags can be ahead of the tree and the engine while a write is pending; this asks every
// cell, hidden ones included, to finish its write.
void GridPanel::flushPendingWrites()
{
    for (auto& cell : cells)
        cell.flushWrite();
}

void GridPanel::resized()
{
    // Cells keep their bounds until there is exactly one column for each visible step.
    if (columns.size() != stepCount)
        return;
    for (int i = 0; i < columns.size(); ++i)
    {
        auto& r = columns.getReference (i);
        // Changes the stored column as well as the cell, so columnAt tests the same area that is
        // drawn. A panel height of 80 gives y 1 and height 78.
        r = { r.getX(), 1, r.getWidth(), juce::jmax (getHeight() - 2, 0) };
        cells[(size_t) i].setBounds (r);
    }
}

void GridPanel::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (42));
}

void GridPanel::applyColourTheme()
{
    for (auto& cell : cells)
    {
        cell.themeIndex = themeIndex;
        cell.noteColour = noteColourFor (themeIndex);
        cell.repaint();
    }
    repaint();
}

void GridPanel::enablementChanged()
{
    // This overwrites the flags set by setCellsEnabled, so per-step enables have to be applied
    // again after the panel's own enablement changes.
    for (auto& cell : cells)
        cell.setEnabled (isEnabled());
}

int GridPanel::columnAt (juce::Point<int> p) const
{
    for (int i = 0; i < juce::jmin (columns.size(), stepCount); ++i)
    {
        const auto& r = columns.getReference (i);
        // Left and top edges belong to a column, right and bottom edges do not, so adjoining
        // columns never both claim a pixel: with x 0 and width 20, pixel 20 is outside.
        if (p.x >= r.getX() && p.y >= r.getY() && p.x < r.getRight() && p.y < r.getBottom())
            return i;
    }
    return -1;
}

void GridPanel::mouseExit (const juce::MouseEvent&)
{
    dragColumn = -1;
}

void GridPanel::mouseDown (const juce::MouseEvent& e)
{
    const int c = columnAt (e.getPosition());
    if (c < 0)
        return;
    dragColumn = c;
    auto& cell = cells[(size_t) c];
    // Only the vertical position chooses the row.
    const int row = cell.rowAt ({ (float) cell.getWidth() * 0.5f, (float) (e.y - cell.getY()) });
    if (row >= 0 && cell.isEnabled())
    {
        cell.dragRow = row;
        cell.notes[(size_t) row] = ! cell.notes[(size_t) row];
        cell.scheduleWrite (40);
    }
    else
    {
        // A dragRow of -1 means this cell has no note for a drag to pick up, as after a press on a
        // disabled cell.
        cell.dragRow = -1;
    }
    cell.repaint();
}

void GridPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (dragColumn < 0)
        return;
    const int c = columnAt (e.getPosition());
    if (c < 0)
        return;
    auto& source = cells[(size_t) juce::jmin (dragColumn, numSteps - 1)];
    auto& cell = cells[(size_t) c];
    const int row = cell.rowAt ({ (float) cell.getWidth() * 0.5f, (float) (e.y - cell.getY()) });

    if (c == dragColumn)
    {
        // Within one column the flag is copied only on entering another row. If the press turned
        // row 1 on, dragging to row 2 turns that on too and leaves row 1 on.
        if (cell.dragRow >= 0 && row >= 0 && row != cell.dragRow && cell.isEnabled())
        {
            cell.notes[(size_t) row] = cell.notes[(size_t) cell.dragRow];
            cell.dragRow = row;
            cell.scheduleWrite (40);
        }
        cell.repaint();
        return;
    }

    // The clamp keeps the index valid even for -1; the test below then prevents any copy in that
    // case.
    const int sourceRow = juce::jlimit (0, 3, source.dragRow);
    if (row >= 0 && source.dragRow >= 0 && cell.isEnabled())
    {
        // The flag comes from the column the drag just left, and this cell becomes the source for
        // the next one, so the state set by the press travels along the drag.
        cell.notes[(size_t) row] = source.notes[(size_t) sourceRow];
        cell.dragRow = row;
        cell.scheduleWrite (40);
    }
    cell.repaint();
    dragColumn = c;
}
