// The scaler's map editor and panel: cells, presses, the map text in the
// scale tree and the model, and texts read from presets.

#include "gui/midifxunits/MidiFxUnitFixture.h"

namespace
{
using MidiFxUnitPanels = torvin_test::MidiFxUnitFixture;

// Gives the editor a size at which the cells have round numbers, and reads the map back from both
// places it is stored in: the scale tree and the model.
struct MapEditorFixture : public MidiFxUnitPanels
{
    void SetUp() override
    {
        // The base has to run first, since it builds the scaler that owns the editor.
        MidiFxUnitPanels::SetUp();
        editor().setSize (200, 132);
    }

    MapEditor& editor() { return scaler->mapEditor; }
    juce::String stored() { return processor->scaleTree["scale_map"].toString(); }
    juce::String modelText() { return processor->midiFxModels.scale.getScaleTableText(); }

    void pressCell (int column, int row, juce::ModifierKeys mods = MidiFxUnitPanels::left())
    {
        // Cells are stored column by column with 13 rows each, so column 11, row 12 is cell 155,
        // the last one. A column is the incoming note and a row the note it is mapped to.
        const auto r = editor().cells[13 * column + row];
        editor().mouseDown (mouseAt (editor(), r.getCentre().toInt(), mods));
    }
};
} // namespace

TEST_F (MapEditorFixture, CellsOfA200By132Editor)
{
    ASSERT_EQ (editor().cells.size(), 156);
    // A border of one pixel leaves 198 by 130: twelve columns of 16.5 and thirteen rows of 10. Row
    // 0 is at the bottom, at 1 + 12 * 10 = 121, and column 11 starts at 1 + 11 * 16.5 = 182.5.
    EXPECT_EQ (editor().cells[0], juce::Rectangle<double> (1, 121, 16.5, 10));
    EXPECT_EQ (editor().cells[13 * 11 + 12], juce::Rectangle<double> (182.5, 1, 16.5, 10));

    // The processor's empty map stays empty until the first store; the
    // editor shows the identity.
    EXPECT_EQ (stored(), "");
    EXPECT_EQ (modelText(), "SCALE:0 1 2 3 4 5 6 7 8 9 10 11");
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ (editor().scaleMap[(size_t) c], c);

    // A tree without a map gets the default text at once.
    juce::ValueTree fresh ("scale");
    // The constructor writes the default into the tree by itself, and it does so without a model
    // as well.
    MapEditor another (fresh, nullptr);
    EXPECT_EQ (fresh["scale_map"].toString(), "SCALE:0 1 2 3 4 5 6 7 8 9 10 11");
}

TEST_F (MapEditorFixture, PressesToggleCellsAndStoreTheMap)
{
    // Column 0 starts out mapped to row 0, so pressing that cell clears the column, which is
    // stored as -1. The right press below sets it again.
    pressCell (0, 0);
    EXPECT_EQ (stored(), "SCALE:-1 1 2 3 4 5 6 7 8 9 10 11");
    EXPECT_EQ (modelText(), stored());
    pressCell (0, 0, right());
    EXPECT_EQ (stored(), "SCALE:0 1 2 3 4 5 6 7 8 9 10 11");
    // A column holds one value: choosing row 12 replaces the 11.
    pressCell (11, 12);
    EXPECT_EQ (stored(), "SCALE:0 1 2 3 4 5 6 7 8 9 10 12");

    // The border outside the cells changes nothing but stores again.
    processor->scaleTree.setProperty ("scale_map", "x", nullptr);
    // The placeholder text in the tree makes the new store visible, as the map itself is the same
    // before and after.
    editor().mouseDown (mouseAt (editor(), { 0, 0 }, left()));
    EXPECT_EQ (stored(), "SCALE:0 1 2 3 4 5 6 7 8 9 10 12");
}

// Shading depends on the root, while the map does not: turning the root knob must not store
// anything.
TEST_F (MapEditorFixture, RootShadesBlackKeyCellsOnly)
{
    auto shaded = [this] (int column, int row) { return editor().shadePath.contains (editor().cells[13 * column + row].getCentre().toFloat()); };
    for (int c = 0; c < 12; ++c)
        for (int v = 0; v < 13; ++v)
            EXPECT_EQ (shaded (c, v), MapEditor::isBlackKey (c) && MapEditor::isBlackKey (v)) << c << "," << v;

    // With root 2 a cell is shaded when both its column and its row, moved up by 2 and wrapped at
    // 12, are black keys. Row 1 becomes 3, which is black; column 11 becomes 13, wrapped to 1, and
    // is black too, while column 3 becomes 5 and is not. The synchronous notification updates the
    // path before the next check.
    scaler->rootKnob.knob.setValue (2.0, juce::sendNotificationSync);
    EXPECT_EQ (scaler->rootKnob.knob.getTextFromValue (2.0), "D");
    const int columns[] = { 1, 4, 6, 8, 11 };
    for (int c : columns)
        EXPECT_TRUE (shaded (c, 1)) << c;
    EXPECT_FALSE (shaded (3, 1));
    EXPECT_FALSE (shaded (1, 12));
    EXPECT_EQ (stored(), "");
}

// Reading limits each entry to -1 to 12, but a text with exactly twelve values is stored as it
// came, so the tree and the model may say 20 where the map has 12. A text with another count is
// stored rewritten from the map.
TEST_F (MapEditorFixture, TextsFromPresetsBecomeTwelveLimitedEntries)
{
    struct Case
    {
        const char* text;
        std::array<int, 12> map;
        const char* stored;
    };
    const Case cases[] = {
        { "SCALE:0 1 2 3 4 5 6 7 8 9 10 20", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12 }, "SCALE:0 1 2 3 4 5 6 7 8 9 10 20" },
        { "SCALE:-5 1 2 3 4 5 6 7 8 9 10 11", { -1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, "SCALE:-5 1 2 3 4 5 6 7 8 9 10 11" },
        // More than twelve values: the map takes twelve and stores them so.
        { "SCALE:11 10 9 8 7 6 5 4 3 2 1 0 5 5 5 5 5", { 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 },
          "SCALE:11 10 9 8 7 6 5 4 3 2 1 0" },
        // Fewer: the missing entries keep the identity, and the stored text is complete.
        { "SCALE:3  -1\t2", { 3, -1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, "SCALE:3 -1 2 3 4 5 6 7 8 9 10 11" },
        { "garbage", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, "SCALE:0 1 2 3 4 5 6 7 8 9 10 11" },
    };
    for (auto& c : cases)
    {
        editor().setMapFromText (c.text);
        EXPECT_EQ (editor().scaleMap, c.map) << c.text;
        EXPECT_EQ (stored(), juce::String (c.stored)) << c.text;
        EXPECT_EQ (modelText(), juce::String (c.stored)) << c.text;
        // The model's table must hold the limited values even where its text still has the
        // unlimited ones.
        const auto table = processor->midiFxModels.scale.getPendingTable();
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ (table[(size_t) i], juce::jlimit (-1, 12, c.map[(size_t) i])) << c.text << " entry " << i;
    }

    // An empty text changes nothing.
    editor().setMapFromText ("SCALE:1 1 1 1 1 1 1 1 1 1 1 1");
    editor().setMapFromText ({});
    EXPECT_EQ (stored(), "SCALE:1 1 1 1 1 1 1 1 1 1 1 1");
}

// The unit tree has the map under fx_scale_table, and loading copies it to scale_map in the scale
// tree. The root of 5 in the unit tree is passed over, so the parameter stays at 3.
TEST_F (MapEditorFixture, LoadingAUnitTreeChangesTheMapNotTheRoot)
{
    setParameter ("fx_scale_root", 3.0f);
    juce::ValueTree unit ("MidiFX_Scale");
    unit.setProperty ("fx_scale_table", "SCALE:0 -1 2 -1 4 5 -1 7 -1 9 -1 11", nullptr);
    unit.setProperty ("fx_scale_root", 5, nullptr);
    scaler->loadUnitState (unit);
    EXPECT_EQ (stored(), "SCALE:0 -1 2 -1 4 5 -1 7 -1 9 -1 11");
    EXPECT_EQ (value ("fx_scale_root"), 3.0f);
}

TEST_F (MapEditorFixture, ClosingWritesTheShownMap)
{
    pressCell (3, 3);
    // The tree is changed behind the editor's back, so that the cleared column 3 can only return
    // from the editor's own map.
    processor->scaleTree.setProperty ("scale_map", "SCALE:0 1 2 3 4 5 6 7 8 9 10 11", nullptr);
    // Destroying the panel does the writing. The fixture's later reset of the empty pointer does
    // nothing.
    scaler.reset();
    EXPECT_EQ (stored(), "SCALE:0 1 2 -1 4 5 6 7 8 9 10 11");
}

TEST_F (MapEditorFixture, DisabledSelectionIsDarker)
{
    // Setting the index alone recolours nothing; applyColourTheme has to follow.
    scaler->themeIndex = 11;
    scaler->applyColourTheme();
    const auto on = editor().selectionColour();
    EXPECT_EQ (on, scaler->palette->getColour (24, 11).brighter (0.1f));
    scaler->setUnitEnabled (false);
    EXPECT_EQ (editor().selectionColour(), on.darker (0.43f));
}

// The second size is about half of the first, and the expected bounds show how each part is
// rounded there. The map stays square in both.
TEST_F (MidiFxUnitPanels, ScalerLayoutOfTheWorkedExamples)
{
    struct Case
    {
        int w, h;
        juce::Rectangle<int> map, prev, next, knob, shift;
    };
    const Case cases[] = {
        { 445, 300, { 48, 15, 270, 270 }, { 341, 16, 36, 36 }, { 385, 16, 36, 36 }, { 335, 66, 92, 142 }, { 337, 222, 88, 55 } },
        { 223, 150, { 23, 7, 136, 136 }, { 171, 7, 18, 19 }, { 193, 7, 18, 19 }, { 168, 33, 46, 71 }, { 170, 111, 42, 28 } },
    };
    for (auto& c : cases)
    {
        scaler->setSize (c.w, c.h);
        EXPECT_EQ (scaler->mapEditor.getBounds(), c.map);
        EXPECT_EQ (scaler->stepButtons[0].getBounds(), c.prev);
        EXPECT_EQ (scaler->stepButtons[1].getBounds(), c.next);
        EXPECT_EQ (scaler->rootKnob.getBounds(), c.knob);
        EXPECT_EQ (scaler->rootShiftButton.getBounds(), c.shift);
    }
    // These bounds belong to the last size, 223 by 150. The well starts between the map's right
    // edge at 159 and the knob's left edge at 168.
    const auto well = scaler->wellPath.getBounds();
    EXPECT_NEAR (well.getX(), 163.4, 0.6);

    scaler->minimiseButton.setToggleState (true, juce::dontSendNotification);
    // The button was switched without a notification and the size is unchanged, so the layout has
    // to be asked for directly.
    scaler->resized();
    EXPECT_TRUE (scaler->wellPath.isEmpty());
}
