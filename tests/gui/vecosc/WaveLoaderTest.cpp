/*
 * Drives the wave file browser directly, without a window, by setting its highlighted file and
 * calling its handlers. open() builds a loader bound to one of the panel's strips and waits until
 * its folder scan has been delivered. The settings tree outlives the loaders and carries the last
 * folder and the bookmarks from one opening to the next. Loaded waves are checked by copying the
 * strip's slot out of the processor's oscillator data.
 */
#include <gtest/gtest.h>

#include "WaveFileMaker.h"
#include "support/TemporaryHome.h"
#include "gui/support/ProcessorStateFixture.h"
#include "gui/vecosc/Torvin_VecOscPanel.h"
#include "gui/vecosc/WaveLoader.h"

namespace
{
using torvin_test::WaveFileMaker;

struct WaveLoaderTest : public torvin_test::ProcessorStateFixture
{
    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        panel = std::make_unique<Torvin_VecOscPanel> (&processor->synthGlobalData, &processor->oscData, settings);
        panel->attachParameters (state());
        panel->setBounds (0, 0, 820, 440);
        settings.setProperty ("lastdir", maker.folder.getFullPathName(), nullptr);
    }

    void TearDown() override
    {
        // Reverse order of construction: the loader points at a strip of the panel, and the panel
        // at the processor's data.
        loader.reset();
        panel.reset();
        ProcessorStateFixture::TearDown();
    }

    WaveLoader& open (int strip = 0)
    {
        // On a repeated call the new loader is built before the old one is destroyed. Tests that
        // check what was remembered reset loader first.
        loader = std::make_unique<WaveLoader> (0, settings, &panel->waveStrips[strip]);
        loader->setSize (600, 330);
        waitForListing();
        return *loader;
    }

    // The scan runs on the browser's thread; its change message follows.
    void waitForListing()
    {
        EXPECT_TRUE (torvin_test::pumpUntil ([this] { return ! loader->directoryList.isStillLoading(); }, 10000));
        EXPECT_TRUE (torvin_test::deliverPending());
    }

    std::array<double, 2048> slotTable (int n)
    {
        std::array<double, 2048> t {};
        processor->oscData.copyUserWavetable (t.data(), n);
        return t;
    }

    juce::String info (juce::Label& l) { return l.getProperties()["labeltext"].toString(); }

    WaveFileMaker maker;
    juce::ValueTree settings { "VecBookmarks" };
    std::unique_ptr<Torvin_VecOscPanel> panel;
    std::unique_ptr<WaveLoader> loader;
};

TEST_F (WaveLoaderTest, ListsTheLastFolderOnItsOwnThread)
{
    maker.write ("saw.wav", 44100.0, 2048);
    maker.folder.getChildFile ("sub").createDirectory();
    auto& browser = open();
    EXPECT_EQ (browser.scanThread.getThreadName(), "audio file preview");
    EXPECT_TRUE (browser.scanThread.isThreadRunning());
    EXPECT_EQ (browser.getListedFolder(), maker.folder);
    // The subfolder counts as an entry, so one file and one folder give 2.
    EXPECT_EQ (browser.directoryList.getNumFiles(), 2);
}

TEST_F (WaveLoaderTest, InfoAndLoadButtonOnlyForLoadableFiles)
{
    struct Case
    {
        juce::File file;
        const char* name;
        const char* rate;
        const char* length;
    };
    // A row with an empty name marks an entry that must not be loadable. 2048 frames pass and 4096
    // do not; 22050 Hz passes and 4000 Hz does not; and the upper-case extension is accepted.
    const Case cases[] = {
        { maker.write ("saw.wav", 44100.0, 2048), "saw", "44100 Hz", "2048 samples" },
        { maker.write ("half.WAV", 22050.0, 1000), "half", "22050 Hz", "1000 samples" },
        { maker.write ("long.wav", 44100.0, 4096), "", "", "" },
        { maker.write ("slow.wav", 4000.0, 1000), "", "", "" },
        { maker.folder.getChildFile ("sub"), "", "", "" },
    };
    maker.folder.getChildFile ("sub").createDirectory();
    auto& browser = open();
    for (const auto& c : cases)
    {
        browser.highlightedFile = c.file;
        browser.updateFileInfo();
        EXPECT_EQ (info (browser.nameLabel), c.name) << c.file.getFileName();
        EXPECT_EQ (info (browser.rateLabel), c.rate);
        EXPECT_EQ (info (browser.lengthLabel), c.length);
        const bool loadable = juce::String (c.name).isNotEmpty();
        EXPECT_EQ (browser.loadButton.isVisible(), loadable);
        EXPECT_EQ (browser.previewPath.isEmpty(), ! loadable);
        if (loadable)
        {
            // Half a pixel of slack for a curve that touches the border.
            EXPECT_TRUE (browser.drawingArea.expanded (0.5f).contains (browser.previewPath.getBounds()));
        }
    }
    EXPECT_EQ (WaveLoader::displayName (juce::File ("/x/.wav")), ".wav");
}

TEST_F (WaveLoaderTest, LoadsIntoItsStripByButtonDoubleClickAndKey)
{
    // Constant waves of 0.5 and -0.5 are exactly 16384 and -16384 out of 32768 in 16 bits, so the
    // slot can be compared without tolerance. Alternating them makes each of the three loads show
    // as a change of value.
    const auto up = maker.write ("up.wav", 44100.0, 2048, 1, [] (int, int) { return 0.5f; });
    const auto down = maker.write ("down.wav", 44100.0, 2048, 1, [] (int, int) { return -0.5f; });
    auto& browser = open (2);

    browser.highlightedFile = up;
    browser.loadButton.triggerClick();
    torvin_test::deliverPending();
    EXPECT_DOUBLE_EQ (slotTable (2)[10], 0.5);

    browser.highlightedFile = down;
    browser.fileDoubleClicked (down);
    EXPECT_DOUBLE_EQ (slotTable (2)[10], -0.5);

    browser.highlightedFile = up;
    // The handler returns false so that the tree can still move its selection, yet the highlighted
    // file has been loaded by the time it returns.
    EXPECT_FALSE (browser.keyPressed (juce::KeyPress (juce::KeyPress::downKey), &browser.fileTree)) << "the tree still gets the key";
    EXPECT_DOUBLE_EQ (slotTable (2)[10], 0.5);
    EXPECT_DOUBLE_EQ (slotTable (0)[10], processor->oscData.userWavetables[0].samples.getSample (0, 10)) << "other slots untouched";
}

TEST_F (WaveLoaderTest, DoubleClickedFolderIsListedAndRemembered)
{
    const auto sub = maker.folder.getChildFile ("sub");
    sub.createDirectory();
    maker.write ("sub/a.wav", 44100.0, 128);
    auto& browser = open();
    browser.fileDoubleClicked (sub);
    EXPECT_EQ (browser.getListedFolder(), sub);
    EXPECT_EQ (settings["lastdir"].toString(), sub.getFullPathName());

    browser.goToParentFolder();
    EXPECT_EQ (browser.getListedFolder(), maker.folder);
    EXPECT_EQ (settings["lastdir"].toString(), sub.getFullPathName()) << "going up does not move lastdir";

    loader.reset();
    EXPECT_EQ (open().getListedFolder(), sub) << "reopening starts there";
}

TEST_F (WaveLoaderTest, BookmarksAreUniqueSortedAndRenumbered)
{
    juce::File folders[3];
    const char* names[] = { "zeta", "alpha", "mid" };
    for (int i = 0; i < 3; ++i)
    {
        folders[i] = maker.folder.getChildFile (names[i]);
        folders[i].createDirectory();
    }
    auto& browser = open();
    for (const auto& f : folders)
    {
        browser.setListedFolder (f);
        browser.addBookmark();
        browser.addBookmark();
    }
    browser.addBookmarkFolder (maker.folder.getChildFile ("gone"));
    // Folders were added as zeta, alpha, mid, twice each, but are stored once in name order:
    // alpha, mid, zeta. The folder "gone" was not created and leaves no entry.
    EXPECT_EQ (settings["bookmark1"].toString(), folders[1].getFullPathName());
    EXPECT_EQ (settings["bookmark2"].toString(), folders[2].getFullPathName());
    EXPECT_EQ (settings["bookmark3"].toString(), folders[0].getFullPathName());
    EXPECT_FALSE (settings.hasProperty ("bookmark4"));

    browser.handleBookmarkMenuResult (WaveLoader::openBookmarkBase + 2);
    EXPECT_EQ (browser.getListedFolder(), folders[0]);
    // Removing the first entry moves the others up by one, so mid becomes bookmark1, zeta
    // bookmark2, and the key bookmark3 disappears.
    browser.handleBookmarkMenuResult (WaveLoader::deleteBookmarkBase + 0);
    EXPECT_EQ (settings["bookmark1"].toString(), folders[2].getFullPathName());
    EXPECT_EQ (settings["bookmark2"].toString(), folders[0].getFullPathName());
    EXPECT_FALSE (settings.hasProperty ("bookmark3"));
    EXPECT_EQ (settings["lastdir"].toString(), maker.folder.getFullPathName());

    // JUCE reports 0 when a menu is dismissed, and base + 9 lies beyond the two remaining
    // bookmarks; neither may change the list.
    for (int bad : { 0, WaveLoader::openBookmarkBase + 9, WaveLoader::deleteBookmarkBase + 9, 1 })
        browser.handleBookmarkMenuResult (bad);
    EXPECT_EQ (settings["bookmark2"].toString(), folders[0].getFullPathName());

    loader.reset();
    EXPECT_EQ (open().bookmarks.size(), 2) << "read back at the next opening";
}

TEST_F (WaveLoaderTest, FactoryFolderBecomesTheFirstBookmark)
{
    const auto factory = VecUnitWavePanel::factoryWaveFolder();
    // Checked before creating anything, because this folder is deleted recursively at the end.
    ASSERT_TRUE (factory.isAChildOf (torvin_test::temporaryDocuments())) << "never the real Documents";
    ASSERT_TRUE (factory.createDirectory());
    // SetUp stored a lastdir; with it gone the browser has to fall back to the factory folder.
    settings.removeAllProperties (nullptr);
    auto& browser = open();
    EXPECT_EQ (browser.getListedFolder(), factory);
    EXPECT_EQ (settings["bookmark1"].toString(), factory.getFullPathName());
    loader.reset();
    factory.deleteRecursively();
}

TEST_F (WaveLoaderTest, ClosingStopsTheThreadPromptly)
{
    for (int i = 0; i < 40; ++i)
        maker.write ("f" + juce::String (i) + ".wav", 44100.0, 64);
    const auto start = juce::Time::getMillisecondCounter();
    for (int i = 0; i < 5; ++i)
    {
        loader = std::make_unique<WaveLoader> (0, settings, &panel->waveStrips[0]);
        // Destroyed straight after construction, without waiting for the listing, so the scan may
        // still be running.
        loader.reset();
    }
    // Unsigned subtraction stays right if the millisecond counter wraps. The limit covers the five
    // rounds together.
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 3000u);
}
} // namespace
