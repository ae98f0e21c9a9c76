/*
 * Renders the filter, envelope and vibrato sections off screen and judges them by counting pixels
 * in expected colours, so small drawing changes do not fail the tests. Each test sets parameters
 * through the fixture, then builds, sizes and themes a panel, paints it and saves the image before
 * checking it. Displays that normally refresh themselves are updated by hand before painting.
 */
#include <gtest/gtest.h>

#include "gui/envelope/Torvin_EnvPanel.h"
#include "gui/filter/Torvin_FilterPanel.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/support/LookPainting.h"
#include "gui/support/ProcessorStateFixture.h"
#include "gui/vibrato/Torvin_2VcoVibPanel.h"
#include "gui/support/SnapshotFile.h"

// Paints the three sections at their design sizes with some non-default
// values and leaves PNGs in the build folder for a look.
namespace
{
struct SectionSnapshots : public torvin_test::ProcessorStateFixture
{
    void SetUp() override
    {
        // The base fixture goes first here and last in TearDown, so the look is installed only
        // while the processor state exists.
        ProcessorStateFixture::SetUp();
        juce::LookAndFeel::setDefaultLookAndFeel (&baseLook.get());
    }

    void TearDown() override
    {
        // JUCE keeps the default look as a plain pointer and does not own it. Clearing it here,
        // while baseLook still holds the object, avoids leaving it dangling for later tests.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        ProcessorStateFixture::TearDown();
    }

    static void save (const juce::Image& image, const juce::String& name) { torvin_test::saveSnapshot (image, name); }

    juce::SharedResourcePointer<VxCLAF_Base> baseLook;
};

TEST_F (SectionSnapshots, FilterSection)
{
    // Both filter types are non-zero and the route is 1, so the picture shows both units enabled,
    // with the parallel controls and filter 2's inputs.
    const std::pair<const char*, float> values[] = {
        { "synth_filter1_type", 1 }, { "synth_filter1_pole", 1 }, { "synth_filter1_cf", 0.55f }, { "synth_filter1_reso", 0.45f },
        { "synth_filter1_cf_moddep1", 0.4f }, { "synth_filter1_drive", 0.3f }, { "synth_filter1_key", 0.5f },
        { "synth_filter2_type", 3 }, { "synth_filter2_cf", 0.3f }, { "synth_filter2_reso", 0.7f }, { "synth_filter_route", 1 },
        { "synth_filter_parabal", 0.35f }, { "synth_filter1_modenv", 0.4f }, { "synth_filter2_modenv", -0.25f },
        { "synth_filter2_envsrc", 2 }, { "synth_filter2_osc3in", 0 }, { "synth_filter_cflink", 0.1f },
    };
    for (const auto& [id, v] : values)
        setParameter (id, v);

    for (int theme : { 0, 5 })
    {
        auto& data = processor->filterData;
        Torvin_FilterPanel panel (data);
        // Set before setSize, because JUCE runs the layout when the size changes and not when this
        // field does.
        panel.headerHeight = 26;
        panel.setSize (300, 480);
        panel.attachParameters (state());
        panel.themeIndex = theme;
        panel.applyColourTheme();

        // The middle two numbers repeat each unit's reso and cutoff from the table above, so the
        // curves agree with the knobs in the picture.
        FilterDisplayValues one { 0, 0.45f, 0.55f, 2 }, two { 1, 0.7f, 0.3f, 7 };
        data.setDisplayValues (one, 0);
        data.setDisplayValues (two, 1);
        panel.display.runUpdateCycle();

        const auto image = lookpaint::paint (panel);
        save (image, "filter-theme" + juce::String (theme));
        EXPECT_GT (lookpaint::countNear (image, panel.display.curveColour (0), 6), 100) << theme;
        EXPECT_GT (lookpaint::countNear (image, panel.display.curveColour (1), 6), 100) << theme;
        // The threshold equals 20 full rows of 300 px, while the header has 26 rows. The
        // difference leaves room for the title and the menu button drawn on it.
        EXPECT_GT (lookpaint::count (image, panel.themeColour (4)), 300 * 20) << "header strip";
    }
}

TEST_F (SectionSnapshots, EnvelopeSection)
{
    const std::pair<const char*, float> values[] = {
        { "synth_ampenv_atk", 0.2f }, { "synth_ampenv_dec", 0.5f }, { "synth_ampenv_sus", 0.6f }, { "synth_ampenv_rel", 0.4f },
        { "synth_modenv1_atk", 0.6f }, { "synth_modenv1_ashape", 0.1f }, { "synth_modenv1_sus", 0.0f },
        { "synth_modenv2_dec", 0.8f }, { "synth_modenv2_drshape", 0.9f }, { "synth_modenv3_vel", 0.7f },
        { "synth_ampenv_atk_moddep1", 0.5f },
    };
    for (const auto& [id, v] : values)
        setParameter (id, v);

    Torvin_EnvPanel panel (state());
    panel.headerHeight = 26;
    panel.setSize (260, 480);
    panel.applyColourTheme();
    // Runs each unit's timer step directly, since no message loop runs between building the panel
    // and painting it, then rebuilds the curve from the result.
    for (auto& unit : panel.units)
    {
        unit.timerCallback();
        unit.graph.updateCurve();
    }

    const auto image = lookpaint::paint (panel);
    save (image, "envelope");
    EXPECT_GT (lookpaint::countNear (image, juce::Colour (panel.units[0].graph.curveColour), 6), 400);
}

TEST_F (SectionSnapshots, VibratoStrip)
{
    setParameter ("synth_vib_rate", 0.6f);
    setParameter ("synth_vib_delay", 0.3f);
    setParameter ("synth_vib_osc1dep", 0.25f);

    // Type 4 gets a wider strip, 760 px against 560. A fresh panel per pass keeps one type's
    // layout from leaking into the next, and the type is set before sizing and binding.
    for (int type : { 0, 4 })
    {
        Torvin_2VcoVibPanel panel;
        panel.oscillatorTypeIndex = type;
        panel.setSize (type == 4 ? 760 : 560, 44);
        panel.attachParameters (state());
        panel.applyColourTheme();
        const auto image = lookpaint::paint (panel);
        save (image, "vibrato-type" + juce::String (type));
        EXPECT_GT (lookpaint::count (image, panel.themeColour (4)), 100);
    }
}
} // namespace
