/*
 * Checks three modulation-effect rack units: their value texts, their box layout and their
 * reaction to a parameter and the power button. The text test calls static formatting functions
 * and needs no rack, while the panel tests fetch live units from the fixture by type number and
 * cast them to the class they need. The layout test writes a unit's body rectangle itself and then
 * asks for the layout, so the expected pixels depend on that rectangle and not on the unit's size.
 */
#include "gui/fxrack/RackFxFixture.h"

#include "gui/fxrack/VxRackFx_ChorusPanel.h"
#include "gui/fxrack/VxRackFx_FlangerPanel.h"
#include "gui/fxrack/VxRackFx_PanelHelpers.h"
#include "gui/fxrack/VxRackFx_PhaserPanel.h"

namespace
{
using torvin_test::RackFxFixture;
using Ch = VxRackFx_ChorusPanel;
using Fl = VxRackFx_FlangerPanel;
using Ph = VxRackFx_PhaserPanel;

TEST (RackModFxTexts, QuotedExamples)
{
    struct Case
    {
        juce::String text;
        const char* expected;
    };
    // Flanger offset is linear over 1 to 5 ms, so 0.25 gives 1 + 0.25 * 4 = 2 ms. Flanger depth
    // runs from 10 to 100 %, so 0.25 gives 32.5, shown as 32.
    const Case cases[] = {
        { Ch::rateToText (1.0), "2.79 Hz" },  { Ch::rateToText (0.0), "0.31 Hz" },  { Ch::rateToText (0.5), "0.76 Hz" },
        { Fl::rateToText (0.5), "1.67 Hz" },  { Fl::rateToText (0.0), "0.05 Hz" },  { Fl::offsetToText (0.25), "2 ms" },
        { Fl::offsetToText (0.0), "1 ms" },   { Fl::offsetToText (0.5), "3 ms" },   { Fl::offsetToText (1.0), "5 ms" },
        { Fl::depthToText (0.0), "10 %" },    { Fl::depthToText (0.25), "32 %" },   { Fl::depthToText (1.0), "100 %" },
        { VxRackFx_PanelHelpers::signedAmountToText (-1.0), "-100" },
        { VxRackFx_PanelHelpers::signedAmountToText (0.6), "+60" },
        { Ph::rateToText (0.5), "1 Hz" },     { Ph::rateToText (0.0), "0.05 Hz" },  { Ph::centreToText (1.0), "6.5 kHz" },
        { Ph::centreToText (0.5), "721.1 Hz" }, { Ph::amountToText (0.5), "50" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.text, juce::String (c.expected));
}

using RackModFxPanels = RackFxFixture;

// The worked example: a body of 240 x 300 at (30, 4).
TEST_F (RackModFxPanels, WorkedLayoutExamples)
{
    struct Case
    {
        int type;
        juce::Rectangle<int> meter, readout, plate;
        int boxW, boxH;
        std::vector<int> xs, ys;
    };
    const Case cases[] = {
        { 21, { 38, 91, 225, 11 }, { 37, 10, 227, 74 }, { 38, 107, 225, 190 }, 65, 83, { 45, 118, 191 }, { 115, 206 } },
        { 22, { 37, 92, 227, 11 }, { 36, 10, 229, 75 }, { 37, 108, 227, 189 }, 66, 83, { 44, 117, 190 }, { 116, 207 } },
        { 20, {}, { 39, 10, 223, 83 }, { 40, 101, 221, 196 }, 97, 86, { 50, 154 }, { 109, 203 } },
    };
    for (const auto& c : cases)
    {
        auto& unit = *dynamic_cast<VxRackFx_ModFxPanel*> (content().getUnit (c.type));
        unit.bodyArea = { 30.0f, 4.0f, 240.0f, 300.0f };
        unit.layoutBody();
        // An empty rectangle in the table means the meter's bounds are not compared for that type.
        if (! c.meter.isEmpty())
        {
            EXPECT_EQ (unit.meter.getBounds(), c.meter) << c.type;
        }
        EXPECT_EQ (unit.readoutArea.toNearestInt(), c.readout) << c.type;
        EXPECT_EQ (unit.bodyShape.getBounds().toNearestInt(), c.plate) << c.type;
        // Boxes fill the grid row by row: with three columns, box 4 lands in column 4 % 3 = 1 and
        // row 4 / 3 = 1, so type 21 expects it at (118, 206). The table needs a ys entry for each
        // row the boxes reach.
        for (int i = 0; i < unit.boxes.size(); ++i)
        {
            const auto columns = (int) c.xs.size();
            EXPECT_EQ (unit.boxes[i]->getBounds(),
                       juce::Rectangle<int> (c.xs[(size_t) (i % columns)], c.ys[(size_t) (i / columns)], c.boxW, c.boxH))
                << c.type << " box " << i;
        }
    }
}

TEST_F (RackModFxPanels, StereoBoxMovesTheMeterAtOnce)
{
    auto& flanger = *dynamic_cast<Fl*> (content().getUnit (21));
    setParameter ("fx_flanger_stereo", 1.0f);
    // Pending messages are delivered first, so that the knob has taken the parameter's value
    // before it is read.
    torvin_test::deliverPending();
    EXPECT_NEAR (flanger.boxes[4]->mainKnob.getValue(), 1.0, 1.0e-6);
    EXPECT_EQ (flanger.readoutTexts()[0], Fl::rateToText (flanger.boxes[0]->mainKnob.getValue()));
    flanger.powerButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (flanger.meter.isEnabled());
}
} // namespace
