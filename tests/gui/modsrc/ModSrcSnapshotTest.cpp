/*
 * Renders the modulation source strip, the sample and hold page and the floating window's pages
 * into images, and saves these for viewing by eye. Parameters and published values are set first,
 * then the poll and timer methods are called directly, so the pictures don't depend on timing. The
 * checks are deliberately light: they show that something was drawn, not that it looks right.
 */
#include <gtest/gtest.h>

#include "gui/laf/VxCLAF_Base.h"
#include "gui/modsrc/Torvin_ModSrcPanel.h"
#include "gui/modsrc/Torvin_SahMainPanel.h"
#include "gui/support/LookPainting.h"
#include "gui/support/ProcessorStateFixture.h"
#include "gui/support/SnapshotFile.h"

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
        // Passing null restores JUCE's own default look. Without it, the global default could
        // point at a look that is deleted along with the fixture.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        ProcessorStateFixture::TearDown();
    }

    static void save (const juce::Image& image, const juce::String& name) { torvin_test::saveSnapshot (image, name); }

    juce::SharedResourcePointer<VxCLAF_Base> baseLook;
};

TEST_F (ModSrcSnapshots, Strip)
{
    auto& p = *processor;
    setParameter ("settings_modsrc2", 1.0f);
    setParameter ("sah_onoff", 0.0f);
    // Values for the 17 display slots, positive and negative, so that bars in both directions
    // appear in the picture.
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
        // No messages are pumped before the picture is taken, so these direct calls bring the
        // tiles up to date. Polling comes before the level paths are rebuilt, so that the bars can
        // show the values stored above.
        strip.relabelSwitchableTiles();
        strip.updateActiveStates();
        strip.pollValues();
        for (int i = 0; i < Torvin_ModSrcPanel::numTiles; ++i)
            strip.getTile (i).updateLevelPath();

        const auto image = lookpaint::paint (strip);
        save (image, "modsrc-strip-theme" + juce::String (theme));
        const auto bar = strip.findTile ("ENV1")->levelBar.getFill().colour;
        // Looks for the bar's exact fill colour. More than 20 matching pixels means that a bar was
        // really painted in this theme.
        EXPECT_GT (lookpaint::count (image, bar), 20) << theme;
    }
}
TEST_F (ModSrcSnapshots, SampleAndHoldPage)
{
    const std::pair<const char*, float> values[] = {
        { "sah_onoff", 1 }, { "sah_retrig", 1 }, { "sah_rate", 0.4f }, { "sah_offset", 0.7f }, { "sah_smth", 0.3f },
        { "sah_delay", 0.2f }, { "sah_fade", 0.5f }, { "sah_lev", 0.8f }, { "sah_sync", 1 }, { "sah_bipolar", 1 },
    };
    for (const auto& [id, v] : values)
        setParameter (id, v);

    Torvin_SahMainPanel page (state(), processor->sahData);
    page.setSize (1194, 250);
    page.unit.applyPowerRule();
    // A fixed seed gives the same trace on every run, so saved pictures can be compared.
    juce::Random random (7);
    for (int i = 0; i < 90; ++i)
    {
        // A new level every sixth round gives 15 levels over the 90 rounds.
        if (i % 6 == 0)
            processor->sahData.displayValue.store (random.nextFloat());
        // The small nudge makes the value differ from the one polled in the round before, even
        // when no jump falls in this round.
        processor->sahData.displayValue.store (processor->sahData.displayValue.load() + 0.0001f);
        page.unit.display.poll();
        page.unit.display.timerCallback (VxSah_WaveDispPanel::stepTimer);
    }
    // On the bottom area's background, as in the editor.
    juce::Image image (juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
    {
        // The inner scope ends the Graphics object, and with it the drawing, before the image is
        // saved.
        juce::Graphics g (image);
        g.fillAll (page.themeColour (1));
        page.paintEntireComponent (g, false);
    }
    save (image, "modsrc-sah-page");
    EXPECT_FALSE (page.unit.display.getTracePath().isEmpty());
}
} // namespace

namespace
{
// The floating modulator window's pages at the window's default size, with a
// drawn envelope and running LFO phases.
TEST_F (ModSrcSnapshots, FloatingWindowPages)
{
    auto& p = *processor;
    for (const auto* id : { "lfo2_onoff", "stepseqmenv1_onoff", "stepseqmenv2_onoff", "stepseqmenv2_retrig",
                            "stepseqmenv2_sustainonoff" })
        setParameter (id, 1.0f);
    setParameter ("stepseqmenv2_mode", 1.0f);
    setParameter ("lfo2_wave", 2.0f);

    Torvin_ModSrcPanel strip (p.parameters, p.lfoData, p.stepSeqData, p.sahData, p.mathData, p.synthGlobalData,
                              p.mpeEnvTree, p.uiStateTree);
    auto& content = strip.getFloatingContent();
    content.setSize (700, 264);

    juce::XmlElement shape ("mpenv_unit2");
    // Columns are xfactor, yfactor and ptype. The first point lies slightly left of zero, and a
    // small yfactor means a high point.
    const double points[][3] = { { -0.0015, 0.9, 0 }, { 0.1, 0.15, 2 }, { 0.35, 0.4, 2 }, { 0.6, 0.3, 2 }, { 0.98, 0.9, 1 } };
    for (auto& pt : points)
    {
        auto* e = shape.createNewChildElement ("poinst");
        e->setAttribute ("xfactor", pt[0]);
        e->setAttribute ("yfactor", pt[1]);
        // Only the point at 0.35 gets a 0 here. Comparing doubles exactly works because both sides
        // come from the same literal.
        e->setAttribute ("breakflag", pt[0] == 0.35 ? 0 : 1);
        e->setAttribute ("ptype", (int) pt[2]);
    }
    content.getStepPage (1).envelopeEditor.loadFromState (shape);

    // The two phases go in between the begin and end calls, and the overlay polls only after the
    // block is closed. The redraw comes last so that it can use what was polled.
    p.lfoData.beginTraceBlock();
    p.lfoData.appendPhase (0, 0.3f);
    p.lfoData.appendPhase (0, 0.55f);
    p.lfoData.endTraceBlock();
    content.lfoPage.unit1.display.overlay.poll();
    content.lfoPage.unit1.display.overlay.redraw();
    torvin_test::deliverPending();

    const char* names[] = { "lfo", "sah", "stepseq1", "mpenv2" };
    const int tabs[] = { 0, 1, 2, 3 };
    for (int i = 0; i < 4; ++i)
    {
        // Tabs and names are matched by index, so a new page needs an entry in both arrays. The
        // layout is run by hand after the switch, before the picture is taken.
        content.showPage (tabs[i]);
        content.resized();
        torvin_test::deliverPending();
        const auto image = lookpaint::paint (content);
        save (image, "modsrc-floating-" + juce::String (names[i]));
        EXPECT_GT (image.getWidth(), 0);
    }
}
} // namespace
