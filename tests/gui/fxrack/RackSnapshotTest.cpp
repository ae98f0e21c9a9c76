#include "gui/fxrack/RackFxFixture.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/support/LookPainting.h"
#include "gui/support/SnapshotFile.h"

// Paints the audio-effect rack page with units plugged and leaves PNGs in the
// build folder for a look.
namespace
{
struct RackSnapshots : public torvin_test::RackFxFixture
{
    void SetUp() override
    {
        RackFxFixture::SetUp();
        juce::LookAndFeel::setDefaultLookAndFeel (&baseLook.get());
    }

    void TearDown() override
    {
        RackFxFixture::TearDown();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    static void save (const juce::Image& image, const juce::String& name) { torvin_test::saveSnapshot (image, name); }

    // Plugs every type in rack order and paints the rows in pages of `perPage`.
    void paintAllUnits (int theme)
    {
        panel->themeIndex = theme;
        panel->applyColourTheme();
        const int perPage = 5;
        for (int first = 10; first <= 34; first += perPage)
        {
            content().removeAllUnits();
            for (int type = first; type < juce::jmin (35, first + perPage); ++type)
                content().insertUnit (type, content().getNumPlugged());
            panel->resized();
            torvin_test::deliverPending();
            const auto image = lookpaint::paint (*panel);
            save (image, "audiofx-theme" + juce::String (theme) + "-" + juce::String (first));
            EXPECT_GT (lookpaint::count (image, panel->themeColour (29)), 1000);
        }
    }

    juce::SharedResourcePointer<VxCLAF_Base> baseLook;
};

TEST_F (RackSnapshots, EveryUnitInTheRack)
{
    panel->setSize (1400, 240);
    paintAllUnits (0);
}
} // namespace
