// Paints every MIDI-effect unit panel in a row, as the rack shows them, and
// leaves PNGs in the build folder for a look.

#include "gui/laf/VxCLAF_Base.h"
#include "gui/midifxunits/MidiFxUnitFixture.h"
#include "gui/support/LookPainting.h"
#include "gui/support/SnapshotFile.h"

namespace
{
// Runs the panels under the base look and feel, which is set before they are built and taken away
// after they are gone.
struct MidiFxUnitSnapshots : public torvin_test::MidiFxUnitFixture
{
    void SetUp() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&baseLook.get());
        MidiFxUnitFixture::SetUp();
    }

    void TearDown() override
    {
        MidiFxUnitFixture::TearDown();
        // The default has to be cleared before baseLook lets go of the object, or it would point
        // to a deleted look.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    juce::SharedResourcePointer<VxCLAF_Base> baseLook;
};
} // namespace

TEST_F (MidiFxUnitSnapshots, EveryUnitInARow)
{
    // Values away from the defaults make the knobs, the keys and the map show something in the
    // picture.
    setParameter ("fx_tp", 5.0f);
    setParameter ("fx_necho_repeat", 5.0f);
    setParameter ("fx_harm_pshift2", 7.0f);
    scaler->mapEditor.setMapFromText ("SCALE:0 -1 2 -1 4 5 -1 7 -1 9 -1 11");

    for (int theme : { 0, 11 })
    {
        const int rackHeight = 225;
        juce::Component row;
        int x = 0;
        for (auto& [panel, prefix] : panels())
        {
            // The row only borrows the panels; the fixture goes on owning them.
            row.addAndMakeVisible (panel);
            panel->themeIndex = theme;
            panel->applyColourTheme();
            const int w = (int) (rackHeight * panel->widthFactor);
            panel->setBounds (x, 0, w, rackHeight);
            // Leaves a gap of 4 pixels after each panel, the last one included.
            x += w + 4;
        }
        row.setSize (x, rackHeight);
        // Lets queued updates reach the controls before the picture is taken.
        torvin_test::deliverPending();
        const auto image = lookpaint::paint (row);
        torvin_test::saveSnapshot (image, "midifx-units-theme" + juce::String (theme));
        // A panel passes if more than 200 pixels within its bounds have exactly its own colour 33.
        for (auto& [panel, prefix] : panels())
            EXPECT_GT (lookpaint::count (image.getClippedImage (panel->getBounds()), panel->themeColour (33)), 200)
                << prefix << ": no well painted";
        // Takes the panels out of the row before it ends, so that they are free for the next
        // theme.
        for (auto& [panel, prefix] : panels())
            row.removeChildComponent (panel);
    }
}
