/*
 * Paints the Vec OSC panel and the wave browser off screen from fixed settings and saves the
 * images for viewing. Loose checks sit beside the images: enough pixels near a colour read from
 * the widget itself, or a button being visible. A panel reads the processor's data through
 * pointers, and its parameters arrive through attachParameters. State held outside the parameters,
 * such as path points and the voice trail, has to be pulled in by an explicit call before
 * painting.
 */
#include <gtest/gtest.h>

#include "WaveFileMaker.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/support/LookPainting.h"
#include "gui/support/ProcessorStateFixture.h"
#include "gui/vecosc/Torvin_VecOscPanel.h"
#include "gui/vecosc/WaveLoader.h"
#include "gui/support/SnapshotFile.h"

// Paints the Vec OSC page with loaded waveforms and leaves PNGs in the build
// folder for a look.
namespace
{
struct VecOscSnapshots : public torvin_test::ProcessorStateFixture
{
    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        juce::LookAndFeel::setDefaultLookAndFeel (&baseLook.get());
    }

    void TearDown() override
    {
        // JUCE does not own the default look, so it is cleared here while baseLook still keeps the
        // object alive.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        ProcessorStateFixture::TearDown();
    }

    static void save (const juce::Image& image, const juce::String& name) { torvin_test::saveSnapshot (image, name); }

    juce::SharedResourcePointer<VxCLAF_Base> baseLook;
};

TEST_F (VecOscSnapshots, VecOscPage)
{
    const std::pair<const char*, float> values[] = {
        { "vec_osc1_tune", 7 }, { "vec_osc2_fine", -0.3f }, { "vec_osc3_pan", 0.2f }, { "vec_osc4_vol", 0.6f },
        { "vec_osc1_oct", 3 }, { "vec_osc2_phlink", 0 }, { "vec_osc2_ph", 91 }, { "vec_osc1_ph", 180 },
        { "vec_osc1_tune_moddep1", 0.5f },
    };
    for (const auto& [id, v] : values)
        setParameter (id, v);

    // Declared outside the loop so that the folder and its files outlast both panels.
    torvin_test::WaveFileMaker maker;
    for (int theme : { 0, 5 })
    {
        Torvin_VecOscPanel panel (&processor->synthGlobalData, &processor->oscData, juce::ValueTree ("VecBookmarks"));
        panel.setSize (820, 440);
        panel.attachParameters (state());
        panel.themeIndex = theme;
        panel.applyColourTheme();
        panel.refreshWaveDisplays();
        panel.waveStrips[1].loadWaveFile (maker.write ("sine.wav", 44100.0, 2048));
        panel.waveStrips[2].loadWaveFile (maker.write ("sq.wav", 44100.0, 600, 1,
                                                       [] (int i, int) { return torvin_test::WaveFileMaker::square (i, 600); }));
        // This file is never written, so strip 3 is painted after a load that finds nothing, while
        // strip 0 gets no load call.
        panel.waveStrips[3].loadWaveFile (maker.folder.getChildFile ("missing.wav"));

        const auto image = lookpaint::paint (panel);
        save (image, "vecosc-theme" + juce::String (theme));
        // The colour comes from the strip's own fill, so the check follows the theme. The theme
        // number is printed on failure.
        EXPECT_GT (lookpaint::countNear (image, panel.waveStrips[1].waveLine.getFill().colour, 6), 100) << theme;
    }
}

TEST_F (VecOscSnapshots, PathModePage)
{
    const std::pair<const char*, float> values[] = {
        { "vec_osc_ctrlmode", 1 }, { "vec_path_mode", 1 }, { "vec_rotm_onoff", 1 }, { "vec_rotm_fspd", 0.5f },
        { "vec_rotm_fspd_moddep1", 0.4f }, { "vec_path_gtime", 0.4f }, { "vec_osc3_solo", 1 },
    };
    for (const auto& [id, v] : values)
        setParameter (id, v);
    // Path points are not parameters: this writes the shared data, and updatePathPoints below
    // carries it to the editor.
    processor->synthGlobalData.setPathPoint (2, 0.8f, 0.6f);

    Torvin_VecOscPanel panel (&processor->synthGlobalData, &processor->oscData, juce::ValueTree ("VecBookmarks"));
    panel.setSize (820, 440);
    panel.attachParameters (state());
    panel.themeIndex = 3;
    panel.applyColourTheme();
    panel.refreshWaveDisplays();
    panel.updatePathPoints();

    auto& data = processor->oscData;
    data.beginTraceBlock();
    for (float x : { 0.3f, 0.55f, 0.7f })
        data.appendVectorTrace (x, 0.6f);
    data.endTraceBlock();
    // No message loop runs between publishing and painting, so the batch is fetched by hand.
    panel.centre.pathEditor.pollTrail();

    const auto image = lookpaint::paint (panel);
    save (image, "vecosc-path");
    EXPECT_GT (lookpaint::countNear (image, panel.centre.pathEditor.points[0]->fillColour, 6), 20);
}

TEST_F (VecOscSnapshots, WaveBrowser)
{
    torvin_test::WaveFileMaker maker;
    maker.folder.getChildFile ("Basic").createDirectory();
    // Rises from -0.9 at sample 0 through 0 at sample 1024 to about 0.899 at sample 2047.
    const auto saw = maker.write ("Saw Bright.wav", 44100.0, 2048, 1, [] (int i, int) { return (float) (i / 1024.0 - 1.0) * 0.9f; });
    maker.write ("Square.wav", 44100.0, 2048, 1, [] (int i, int) { return torvin_test::WaveFileMaker::square (i, 2048); });
    juce::ValueTree settings ("VecBookmarks");
    settings.setProperty ("lastdir", maker.folder.getFullPathName(), nullptr);

    Torvin_VecOscPanel panel (&processor->synthGlobalData, &processor->oscData, settings);
    panel.attachParameters (state());
    // The browser holds a pointer to a strip of the panel, so the panel is declared first and
    // destroyed last.
    WaveLoader browser (0, settings, &panel.waveStrips[0]);
    browser.setSize (600, 330);
    // The folder is scanned in the background; painting earlier could show a partial list.
    ASSERT_TRUE (torvin_test::pumpUntil ([&] { return ! browser.directoryList.isStillLoading(); }, 10000));
    ASSERT_TRUE (torvin_test::deliverPending());
    // Stands in for a click on the file; updateFileInfo then brings the browser's display in line
    // with it.
    browser.highlightedFile = saw;
    browser.updateFileInfo();

    save (lookpaint::paint (browser), "vecosc-browser");
    EXPECT_TRUE (browser.loadButton.isVisible());
}
} // namespace
