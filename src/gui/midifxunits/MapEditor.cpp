/*
 * Edits a table that gives each of twelve input columns one output row or none, and draws it as a
 * grid. Text, clicks and reset all change scaleMap, from which the selection path is rebuilt and
 * the text for the tree and the model is made. resized computes the cell rectangles that drawing
 * and hit testing depend on, so the shading and selection paths stay empty until the component has
 * a usable size. The destructor stores the map once more, so the model passed in must outlive the
 * editor.
 */
#include "gui/midifxunits/MapEditor.h"

// A juce::ValueTree is a handle to shared data, so writes to scaleState reach the caller's tree.
// The start text runs through setMapFromText, which also writes it back to the tree and the model.
MapEditor::MapEditor (juce::ValueTree scaleTree, MidiFxScaleData* model) : scaleState (scaleTree), scaleModel (model)
{
    const auto text = scaleState.hasProperty ("scale_map") ? scaleState.getProperty ("scale_map").toString()
                                                           : juce::String (defaultText);
    setMapFromText (text);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

MapEditor::~MapEditor()
{
    storeMap();
}

bool MapEditor::isBlackKey (int pc) noexcept
{
    // The double modulo brings negative numbers into 0..11 too: -1 becomes 11, and 13 becomes 1.
    pc = ((pc % 12) + 12) % 12;
    return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}

juce::String MapEditor::textFor (const std::array<int, numColumns>& map)
{
    juce::StringArray values;
    for (auto v : map)
        values.add (juce::String (juce::jlimit (-1, 12, v)));
    return "SCALE:" + values.joinIntoString (" ");
}

juce::String MapEditor::getMapText() const
{
    return textFor (scaleMap);
}

juce::Rectangle<double> MapEditor::cell (int column, int row) const
{
    // Cells are stored column by column, with row 0 first: column 2, row 3 is 13 * 2 + 3 = 29.
    // Before a layout exists the result is an empty rectangle.
    const int i = numRows * column + row;
    return juce::isPositiveAndBelow (i, cells.size()) ? cells.getReference (i) : juce::Rectangle<double>();
}

void MapEditor::setMapFromText (const juce::String& text)
{
    // An empty text leaves the map, the tree and the model as they are.
    if (text.isEmpty())
    {
        repaint();
        return;
    }

    // Drops the six characters of "SCALE:" by position, without comparing them.
    auto pieces = juce::StringArray::fromTokens (text.substring (6), " \t\r\n", "");
    pieces.removeEmptyStrings (false);

    // A map has twelve entries: a text with more or fewer values is taken as
    // far as it goes and stored in its complete form.
    auto stored = text;
    // A missing value falls back to its own column number, so "SCALE:0 3 5" gives 0 3 5 3 4 5 and
    // so on up to 11. Values past the twelfth are ignored.
    for (int c = 0; c < numColumns; ++c)
        scaleMap[(size_t) c] = c < pieces.size() ? juce::jlimit (-1, 12, pieces[c].getIntValue()) : c;
    if (pieces.size() != numColumns)
        stored = textFor (scaleMap);

    if (scaleModel != nullptr)
        scaleModel->setScaleTableText (stored);
    rebuildShading();
    rebuildSelection();
    // The nullptr means no undo manager: map changes do not enter an undo history.
    if (scaleState.isValid())
        scaleState.setProperty ("scale_map", stored, nullptr);
    repaint();
}

void MapEditor::storeMap()
{
    const auto text = textFor (scaleMap);
    if (scaleState.isValid())
        scaleState.setProperty ("scale_map", text, nullptr);
    if (scaleModel != nullptr)
        scaleModel->setScaleTableText (text);
}

void MapEditor::setRoot (int r)
{
    // Map entries are counted from the root, so a new root moves the shading while the selected
    // cells stay in place.
    root = juce::jlimit (0, 11, r);
    rebuildShading();
    repaint();
}

void MapEditor::resetMap()
{
    // The identity map: each column leads to the row of the same number.
    for (int c = 0; c < numColumns; ++c)
        scaleMap[(size_t) c] = c;
    rebuildSelection();
    storeMap();
    repaint();
}

void MapEditor::resized()
{
    const int W = getWidth(), H = getHeight();
    cells.clearQuick();
    // One pixel is kept free on every side. A size of 122 x 132 gives cells of 10 x 10.
    const double cw = juce::jmax (0, W - 2) / 12.0;
    const double ch = juce::jmax (0, H - 2) / 13.0;
    if (cw > 0.0 && ch > 0.0)
    {
        juce::Array<juce::Rectangle<double>> column;
        double y = 1.0;
        // Rows are placed from the top down, starting with row 12, but inserted at the front, so
        // column[v] ends up holding row v as cell() expects. At 132 high, row 12 lies at y = 1 and
        // row 0 at y = 121.
        for (int v = numRows - 1; v >= 0; --v)
        {
            column.insert (0, { 1.0, y, cw, ch });
            y += ch;
        }
        for (int c = 0; c < numColumns; ++c)
        {
            for (auto& r : column)
                cells.add (r);
            // Shifts the template one cell to the right for the next column.
            for (auto& r : column)
                r.setX (r.getX() + r.getWidth());
        }
    }
    if (cells.size() == numColumns * numRows)
        for (int c = 0; c < numColumns; ++c)
            columnRight[(size_t) c] = cell (c, 0).getRight();

    if (W > 0 && H > 0)
    {
        juce::Path grid;
        grid.addRectangle (1.0f, 1.0f, (float) juce::jmax (0, W - 2), (float) juce::jmax (0, H - 2));
        // Draws the top edges of rows 0 to 11; the top of row 12 is already part of the frame. The
        // loop below likewise leaves out the right edge of the last column.
        for (int v = 0; v < 12; ++v)
        {
            const auto a = cell (0, v), b = cell (11, v);
            grid.addLineSegment ({ (float) a.getX(), (float) a.getY(), (float) b.getRight(), (float) b.getY() }, 0.5f);
        }
        for (int c = 0; c < 11; ++c)
        {
            const auto a = cell (c, 0), b = cell (c, 12);
            grid.addLineSegment ({ (float) a.getRight(), (float) a.getBottom(), (float) b.getRight(), (float) b.getY() },
                                 0.5f);
        }
        gridPath = grid;
        // Both paths are made of cell rectangles and must follow the new layout.
        rebuildShading();
        rebuildSelection();
    }
}

void MapEditor::rebuildShading()
{
    if (cells.size() != numColumns * numRows)
        return;
    juce::Path p;
    // Shades a cell only where its column and its row both fall on a black key, counted from the
    // root. With root 2, column 1 is pitch 3 and row 4 is pitch 6, so their cell is shaded.
    for (int c = 0; c < numColumns; ++c)
        if (isBlackKey (c + root))
            for (int v = 0; v < numRows; ++v)
                if (isBlackKey (root + v))
                    p.addRectangle (cell (c, v).toFloat());
    shadePath = p;
}

void MapEditor::rebuildSelection()
{
    if (cells.size() != numColumns * numRows)
        return;
    juce::Path p;
    for (int c = 0; c < numColumns; ++c)
    {
        const int v = scaleMap[(size_t) c];
        // A value of -1 means the column has no output, so nothing is drawn for it.
        if (v < 0)
            continue;
        // The filled area is one pixel smaller on each side, which keeps the grid lines visible
        // around it.
        const auto r = cell (c, juce::jmin (v, 12));
        p.addRectangle ((float) (r.getX() + 1.0), (float) (r.getY() + 1.0), (float) juce::jmax (0.0, r.getWidth() - 2.0),
                        (float) juce::jmax (0.0, r.getHeight() - 2.0));
    }
    selectionPath = p;
}

juce::Colour MapEditor::selectionColour() const
{
    auto colour = themeIndex == 0    ? themeColour (32).brighter (3.5f)
                  : themeIndex == 11 ? themeColour (24).brighter (0.1f)
                                     : themeColour (32).brighter (2.5f);
    if (! isEnabled())
        colour = colour.darker (0.43f);
    return colour;
}

void MapEditor::paint (juce::Graphics& g)
{
    g.fillAll (themeColour (32));
    if (! gridPath.isEmpty())
    {
        g.setColour (gridColour);
        g.strokePath (gridPath, juce::PathStrokeType (0.7f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
    // The shading comes before the selection, so a selected cell covers the shade beneath it.
    if (! shadePath.isEmpty())
    {
        g.setColour (themeColour (32).darker (0.8f));
        g.fillPath (shadePath);
    }
    if (! selectionPath.isEmpty())
    {
        g.setColour (selectionColour());
        g.fillPath (selectionPath);
    }
}

void MapEditor::applyColourTheme()
{
    gridColour = themeColour (32).darker (0.5f);
    repaint();
}

void MapEditor::mouseDown (const juce::MouseEvent& e)
{
    if (cells.isEmpty())
        return;

    const int x = e.getPosition().x, y = e.getPosition().y;
    // Picks the left or right half of the columns first, so at most six right edges are compared.
    const int first = (double) x <= columnRight[5] ? 0 : 6;
    int column = -1;
    for (int c = first; c < first + 6; ++c)
        if (columnRight[(size_t) c] >= (double) x)
        {
            column = c;
            break;
        }

    if (column >= 0)
        for (int v = numRows - 1; v >= 0; --v)
        {
            const auto r = cell (column, v);
            if (x >= r.getX() && y >= r.getY() && x < r.getRight() && y < r.getBottom())
            {
                auto& entry = scaleMap[(size_t) column];
                // Pressing the selected row clears the column; pressing another row moves the
                // selection there. With 10 x 10 cells, a press at (35, 96) hits column 3, row 3,
                // and turns an entry of 3 into -1.
                entry = entry == v ? -1 : v;
                rebuildSelection();
                repaint();
                break;
            }
        }

    storeMap();
}
