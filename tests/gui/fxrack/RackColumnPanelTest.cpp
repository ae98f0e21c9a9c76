/*
 * Tests the units that stack three boxes in a column, types 31 and 33, through their value texts
 * and their geometry. The texts are static calls; the layout is computed from a body rectangle set
 * by hand and compared with worked pixel values.
 */
#include "gui/fxrack/RackFxFixture.h"

#include "gui/fxrack/VxRackFx_ColumnPanel.h"
#include "gui/fxrack/VxRackFx_PanelHelpers.h"
#include "gui/fxrack/VxRackFx_UtilityPanel.h"

namespace
{
using Col = VxRackFx_ColumnPanel;
using Ut = VxRackFx_UtilityPanel;

TEST (RackColumnTexts, QuotedExamples)
{
    struct Case
    {
        juce::String text;
        const char* expected;
    };
    // The sign comes from the exact value and the digits from the shortened one: 0.504 is 0.8
    // above the centre and reads +0, while 0.5 itself reads 0. Dry and wet still add up to 100
    // when the value falls on a half, as 0.125 does with 88 / 12.
    const Case cases[] = {
        { Col::signedHundredToText (0.0), "-100" }, { Col::signedHundredToText (0.2), "-60" },
        { Col::signedHundredToText (0.5), "0" },    { Col::signedHundredToText (0.75), "+50" },
        { Col::signedHundredToText (1.0), "+100" }, { Col::signedHundredToText (0.504), "+0" },
        { Ut::gainToText (0.0), "-12 dB" },         { Ut::gainToText (0.5), "0 dB" },
        { Ut::gainToText (0.75), "+6 dB" },         { Ut::gainToText (1.0), "+12 dB" },
        { Ut::gainToText (0.5041), "+0 dB" },       { Ut::widthToText (0.0), "0 %" },
        { Ut::widthToText (0.5), "100 %" },         { Ut::widthToText (1.0), "200 %" },
        { Ut::widthToText (0.0625), "12 %" },       { VxRackFx_PanelHelpers::dryWetToText (0.125), "88 / 12" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.text, juce::String (c.expected));
}

using RackColumnPanels = torvin_test::RackFxFixture;

TEST_F (RackColumnPanels, WorkedLayoutExamples)
{
    struct Case
    {
        juce::Rectangle<float> body;
        juce::Rectangle<int> plate;
        int x, w, h;
        int ys[3];
    };
    // In the first case the boxes are 91 apart and 83 high, which leaves gaps of 8, and they sit
    // 19 inside the plate on both sides (39 to 58, 203 to 222).
    const Case cases[] = {
        { { 30.0f, 4.0f, 200.0f, 300.0f }, { 39, 11, 183, 286 }, 58, 145, 83, { 22, 113, 204 } },
        { { 0.0f, 0.0f, 1000.0f, 1000.0f }, { 12, 11, 977, 978 }, 118, 765, 282, { 50, 359, 668 } },
    };
    for (int type : { 31, 33 })
        for (const auto& c : cases)
        {
            auto& unit = *dynamic_cast<Col*> (content().getUnit (type));
            // Setting the body directly and calling layoutBody keeps the component's own size out
            // of the numbers.
            unit.bodyArea = c.body;
            unit.layoutBody();
            EXPECT_EQ (unit.bodyShape.getBounds().toNearestInt(), c.plate) << type;
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ (unit.boxes[i]->getBounds(), juce::Rectangle<int> (c.x, c.ys[i], c.w, c.h)) << type << " " << i;
        }
}
} // namespace
