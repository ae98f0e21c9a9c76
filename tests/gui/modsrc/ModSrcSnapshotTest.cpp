#include <gtest/gtest.h>

#include "gui/laf/VxCLAF_Base.h"
#include "gui/modsrc/Torvin_ModSrcPanel.h"
#include "gui/support/LookPainting.h"
#include "gui/support/ProcessorStateFixture.h"

// Paints the modulation source strip at its design size with live values and
// leaves PNGs in the build folder for a look.
namespace
{
struct ModSrcSnapshots : public torvin_test::ProcessorStateFixture
{
    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        juce::LookAndFeel::setDefaultLookAndFeel (&baseLook.get());
    }

    void TearDown() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        ProcessorStateFixture::TearDown();
    }

    static void save (const juce::Image& image, const juce::String& name)
    {
        const auto folder = juce::File (TORVIN_TEST_FIXTURES_DIR).getParentDirectory().getChildFile ("snapshots");
        folder.createDirectory();
        const auto file = folder.getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        if (out.openedOk())
            juce::PNGImageFormat().writeImageToStream (image, out);
    }

    juce::SharedResourcePointer<VxCLAF_Base> baseLook;
};

TEST_F (ModSrcSnapshots, Strip)
{
    auto& p = *processor;
    setParameter ("settings_modsrc2", 1.0f);
    setParameter ("sah_onoff", 0.0f);
    const float values[] = { -0.4f, 0.6f, 0.3f, 0.8f, 0.2f, -1.0f, 0.5f, 0.7f, -0.3f, 0.9f, 0.5f, 0.25f, 1.0f,
                             0.9f, 0.4f, 0.1f, 0.0f };
    for (int i = 0; i < 17; ++i)
        p.synthGlobalData.modulationDisplay[i].store (values[i]);

    for (int theme : { 0, 5 })
    {
        Torvin_ModSrcPanel strip (p.parameters, p.lfoData, p.stepSeqData, p.sahData, p.mathData, p.synthGlobalData,
                                  p.mpeEnvTree, p.uiStateTree);
        strip.themeIndex = theme;
        strip.applyColourTheme();
        strip.setSize (1194, 82);
        strip.relabelSwitchableTiles();
        strip.updateActiveStates();
        strip.pollValues();
        for (int i = 0; i < Torvin_ModSrcPanel::numTiles; ++i)
            strip.getTile (i).updateLevelPath();

        const auto image = lookpaint::paint (strip);
        save (image, "modsrc-strip-theme" + juce::String (theme));
        const auto bar = strip.findTile ("ENV1")->levelBar.getFill().colour;
        EXPECT_GT (lookpaint::count (image, bar), 20) << theme;
    }
}
} // namespace
