/*
 * Saves both arpeggiator units to a preset file and loads them back, then feeds the loader broken,
 * out-of-range and non-regular files. Loading goes by index into the list that a folder scan
 * fills, so each test writes its file, scans, and then loads. A load changes parameters at once
 * but notes through the grids' delayed writes, which is why the tests wait for these before they
 * read the engine's table. A refused file must leave both the parameters and the current preset
 * path as they were.
 */
#include "gui/midifx/MidiFxRackFixture.h"
#include "support/HostileFiles.h"

namespace
{
using torvin_test::deliverPending;
using torvin_test::pumpUntil;

struct ArpUnitPresets : public torvin_test::MidiFxRackFixture
{
    void SetUp() override
    {
        MidiFxRackFixture::SetUp();
        content().insertUnit (7, 0);
        // The random part of the name keeps runs that go on at the same time out of each other's
        // folder.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("torvin-arp-presets-" + juce::String::toHexString (juce::Random().nextInt64()));
        folder.createDirectory();
        ASSERT_TRUE (pumpUntil ([this] { return ! arp().isTimerRunning (0); }));
    }

    void TearDown() override
    {
        folder.deleteRecursively();
        MidiFxRackFixture::TearDown();
    }

    // Scans the folder afresh and returns the file's place in the list, or -1 when it is not
    // there. The menu is thrown away; just the list filled alongside it matters. An index is good
    // until the next scan.
    int listed (const juce::File& f)
    {
        juce::PopupMenu menu;
        arp().scanUnitPresets (menu, folder.getFullPathName());
        return arp().presetFiles.indexOf (f.getFullPathName());
    }

    juce::File folder;
};

TEST_F (ArpUnitPresets, BothUnitsRoundTripThroughAUnitPresetFile)
{
    setParameter ("fx_arpunit1_onoff", 0.0f);
    setParameter ("fx_arpunit2_onoff", 1.0f);
    setParameter ("fx_arpunit1_size", 5.0f);
    setParameter ("fx_arpunit2_oct", 2.0f);
    setParameter ("fx_arpunit2_stepoct7", 4.0f);
    setParameter ("fx_arpunit1_pitch3", 19.0f);
    arpUnit (1).grid.cells[4].notes = { false, true, false, false };
    // Still pending when the file is written: the save hands it over first.
    arpUnit (1).grid.cells[4].scheduleWrite (1000);

    const auto file = folder.getChildFile ("Bounce.midifxarp");
    ASSERT_TRUE (arp().writeUnitPresetFile (file));
    auto xml = juce::XmlDocument::parse (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "MidiFX_Arp");
    EXPECT_EQ (xml->getStringAttribute ("presetname"), "Bounce");
    // One child element for each of the two units.
    EXPECT_EQ (xml->getNumChildElements(), 2);

    // Moves the saved settings to other values and clears the notes, so that the checks after the
    // load can pass only if the file brought them back.
    setParameter ("fx_arpunit1_onoff", 1.0f);
    setParameter ("fx_arpunit1_size", 15.0f);
    setParameter ("fx_arpunit2_oct", 0.0f);
    setParameter ("fx_arpunit2_stepoct7", 2.0f);
    setParameter ("fx_arpunit1_pitch3", 12.0f);
    arpUnit (1).grid.clearNotes();
    ASSERT_TRUE (pumpUntil ([&] { return ! arpUnit (1).grid.hasPendingWrites(); }));
    // Confirms that the model is really empty, or the mask check at the end would prove nothing.
    ASSERT_EQ (processor->midiFxModels.arp.units[1].stepNoteMask[4].load(), 0u);

    arp().loadUnitPreset (listed (file));
    ASSERT_TRUE (pumpUntil ([&] { return ! arpUnit (0).grid.hasPendingWrites() && ! arpUnit (1).grid.hasPendingWrites(); }));
    EXPECT_EQ (value ("fx_arpunit1_onoff"), 0.0f);
    EXPECT_EQ (value ("fx_arpunit2_onoff"), 1.0f);
    EXPECT_EQ (value ("fx_arpunit1_size"), 5.0f);
    EXPECT_EQ (value ("fx_arpunit2_oct"), 2.0f);
    EXPECT_EQ (value ("fx_arpunit2_stepoct7"), 4.0f);
    EXPECT_EQ (value ("fx_arpunit1_pitch3"), 19.0f);
    // Note index 1 is the second row from the top and so slot 3 of 4, which is the third flag of
    // the mask.
    EXPECT_EQ (processor->midiFxModels.arp.units[1].stepNoteMask[4].load(),
               MidiFxArpUnitRecord::makeNoteMask (false, false, true, false));
    EXPECT_EQ (arp().currentPresetFile, file.getFullPathName());
}

TEST_F (ArpUnitPresets, MalformedUnitPresetChangesNothing)
{
    setParameter ("fx_arpunit1_size", 9.0f);
    ASSERT_TRUE (deliverPending());
    const auto bad = folder.getChildFile ("Bad.midifxarp");
    // The root element is not closed, so the text does not parse as XML. The size of 3 inside it
    // must not get through, even though its own element is complete.
    ASSERT_TRUE (bad.replaceWithText ("<MidiFX_Arp><arpunit1 fx_arpunit1_size=\"3\"/>"));
    arp().loadUnitPreset (listed (bad));
    ASSERT_TRUE (deliverPending());
    // No write may be waiting either, or the notes would change after the test had looked.
    EXPECT_FALSE (arpUnit (0).grid.hasPendingWrites());
    EXPECT_EQ (value ("fx_arpunit1_size"), 9.0f);
    EXPECT_NE (arp().currentPresetFile, bad.getFullPathName());

    // Out-of-range values from a file are held inside the parameter ranges.
    const auto wild = folder.getChildFile ("Wild.midifxarp");
    // Size 4000 ends at 31, octave -7 at 0 and low note 999 at 127. Clamping by comparison does
    // not catch "nan", so the velocity is checked to be finite.
    ASSERT_TRUE (wild.replaceWithText ("<MidiFX_Arp><arpunit1 fx_arpunit1_size=\"4000\" fx_arpunit1_oct=\"-7\" "
                                       "fx_arpunit1_stepvel2=\"nan\" fx_arpunit1_inlow=\"999\"/></MidiFX_Arp>"));
    arp().loadUnitPreset (listed (wild));
    ASSERT_TRUE (pumpUntil ([&] { return ! arpUnit (0).grid.hasPendingWrites() && ! arpUnit (1).grid.hasPendingWrites(); }));
    EXPECT_EQ (value ("fx_arpunit1_size"), 31.0f);
    EXPECT_EQ (value ("fx_arpunit1_oct"), 0.0f);
    EXPECT_TRUE (std::isfinite (value ("fx_arpunit1_stepvel2")));
    EXPECT_EQ (value ("fx_arpunit1_inlow"), 127.0f);
    // Item ids are the value plus one, as a combo box uses id 0 for no selection: note 127 is id
    // 128.
    EXPECT_EQ (arpUnit (0).combos[ArpUnitPanel::lowNoteCombo].getSelectedId(), 128);
}
// A listed unit preset that has since turned into a FIFO or a link to a
// device is refused at once; the unit stays.
TEST_F (ArpUnitPresets, ListedFileTurnedFifoOrDeviceIsRefusedAtOnce)
{
    setParameter ("fx_arpunit1_size", 9.0f);
    ASSERT_TRUE (deliverPending());
    const auto file = folder.getChildFile ("p.midifxarp");
    for (const bool fifo : { true, false })
    {
        // The file must be a regular one while it is scanned, so that it gets into the list; it is
        // swapped afterwards and the index stays the same.
        ASSERT_TRUE (file.replaceWithText ("<MidiFX_Arp/>"));
        const int index = listed (file);
        ASSERT_TRUE (file.deleteFile());
        // Opening a FIFO to read blocks until something opens it to write, and /dev/zero has no
        // end, so a loader that simply read either one would hang.
        ASSERT_TRUE (fifo ? torvin_test::makeFifo (file) : torvin_test::linkTo (file, "/dev/zero"));

        EXPECT_TRUE (torvin_test::returnsWithoutWriter (file, [&] { arp().loadUnitPreset (index); })) << fifo;
        EXPECT_EQ (value ("fx_arpunit1_size"), 9.0f) << fifo;
        EXPECT_NE (arp().currentPresetFile, file.getFullPathName()) << fifo;
        // Clears the name so that the next round can put a regular file there again.
        ASSERT_TRUE (file.deleteFile());
    }
}
} // namespace
