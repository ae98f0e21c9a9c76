/*
 * Checks the upper panel's geometry and how it reacts to the oscillator type. The geometry tests
 * call the static computeLayout() with plain sizes and need no panel; the others build a panel on
 * a processor and look at its children. Type 4 hides the mixer and widens the oscillator column
 * over it, while type 5 disables the vibrato strip and leaves the columns alone.
 */
#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"
#include "gui/editor/Torvin_UpperPanel.h"
#include "gui/support/MessagePump.h"

namespace
{
using R = juce::Rectangle<int>;

struct UpperPanel : public ::testing::Test
{
    TorvinAudioProcessor processor;
    Torvin_UpperPanel panel { processor.parameters, processor.synthGlobalData, processor.oscData, processor.filterData,
                             processor.uiStateTree, processor.vecBookmarksTree };

    void layOut (int type, int w = 1200, int h = 397)
    {
        panel.oscillatorType = type;
        panel.oscillatorTypeChanged();
        panel.setBounds (0, 0, w, h);
        // setBounds() calls resized() only when the size changes, so a second layOut() of the same
        // size would keep the old columns without this call.
        panel.resized();
    }
};
} // namespace

TEST (UpperPanelLayout, GapAndHeaderFollowTheWidth)
{
    struct Case { int width, gap, header; };
    // The pairs 1001/1002 and 3335/3336 lie on either side of a step in the gap, which stays
    // within 2 to 10. The header is 2.2 % of the width without the fraction: 1200 gives 26.4, so
    // 26.
    const Case cases[] = {
        { 100, 2, 2 }, { 1000, 2, 22 }, { 1001, 2, 22 }, { 1002, 3, 22 }, { 1200, 3, 26 },
        { 3335, 9, 73 }, { 3336, 10, 73 }, { 5000, 10, 110 },
    };
    for (const auto& c : cases)
    {
        const auto l = Torvin_UpperPanel::computeLayout (c.width, 400, 0);
        EXPECT_EQ (l.gap, c.gap) << c.width;
        EXPECT_EQ (l.header, c.header) << c.width;
    }
}

TEST (UpperPanelLayout, ColumnsFollowTheOscillatorType)
{
    struct Case { int type; R oscillator, vibrato, mixer; bool mixerShown; };
    // The columns are 3 apart: 1 + 431 + 3 = 435 for the mixer, 435 + 128 + 3 = 566 for the
    // filter. With type 4 the oscillator takes over the mixer and its gap, 431 + 3 + 128 = 562, so
    // the filter stays where it was.
    const Case cases[] = {
        { 0, R (1, 1, 431, 346), R (1, 350, 431, 46), R (435, 1, 128, 395), true },
        { -1, R (1, 1, 431, 346), R (1, 350, 431, 46), R (435, 1, 128, 395), true },
        { 5, R (1, 1, 431, 346), R (1, 350, 431, 46), R (435, 1, 128, 395), true },
        { 4, R (1, 1, 562, 346), R (1, 350, 562, 46), R(), false },
    };
    for (const auto& c : cases)
    {
        const auto l = Torvin_UpperPanel::computeLayout (1200, 397, c.type);
        EXPECT_EQ (l.oscillator, c.oscillator) << c.type;
        EXPECT_EQ (l.vibrato, c.vibrato) << c.type;
        EXPECT_EQ (l.mixerShown, c.mixerShown) << c.type;
        if (c.mixerShown)
        {
            EXPECT_EQ (l.mixer, c.mixer) << c.type;
        }
        EXPECT_EQ (l.filter, R (566, 1, 307, 395)) << c.type;
        EXPECT_EQ (l.envelope, R (876, 1, 323, 395)) << c.type;
    }
}

TEST (UpperPanelLayout, NothingNegativeDownToZeroSize)
{
    for (auto [w, h] : { std::pair<int, int> { 0, 0 }, { 1, 1 }, { 2, 2 }, { 5, 3 }, { 30, 10 } })
        for (int type : { -1, 0, 4, 5 })
        {
            const auto l = Torvin_UpperPanel::computeLayout (w, h, type);
            for (auto r : { l.oscillator, l.vibrato, l.mixer, l.filter, l.envelope })
            {
                EXPECT_GE (r.getWidth(), 0) << w << " x " << h << " type " << type;
                EXPECT_GE (r.getHeight(), 0) << w << " x " << h << " type " << type;
            }
        }
}

TEST_F (UpperPanel, VecOscHidesAndDisablesTheMixerUntilAnotherTypeIsChosen)
{
    layOut (4);
    EXPECT_FALSE (panel.mixer.isVisible());
    EXPECT_FALSE (panel.mixer.isEnabled());
    EXPECT_EQ (panel.oscillatorSection.getBounds(), R (1, 1, 562, 346));

    layOut (0);
    EXPECT_TRUE (panel.mixer.isVisible());
    EXPECT_TRUE (panel.mixer.isEnabled());
    EXPECT_EQ (panel.mixer.getBounds(), R (435, 1, 128, 395));
}

TEST_F (UpperPanel, TheVecOscPanelIsMadeWhenItsModeIsFirstShown)
{
    EXPECT_EQ (panel.findVecOscPanel(), nullptr);
    panel.setValuePopupEnabled (true);
    // Applied while there is no panel yet, so the theme of 3 found at the end has to be handed
    // over when the panel is made.
    panel.themeIndex = 3;
    panel.applyColourTheme();

    processor.parameters.getParameter ("oscmode")->setValueNotifyingHost (
        processor.parameters.getParameterRange ("oscmode").convertTo0to1 (4.0f));
    ASSERT_TRUE (torvin_test::pumpUntil ([this] { return panel.findVecOscPanel() != nullptr; }));
    auto* vec = panel.findVecOscPanel();
    EXPECT_EQ (panel.oscillatorSection.vecOscSlot.getContent(), vec);
    EXPECT_EQ (vec->themeIndex, 3);
}

TEST_F (UpperPanel, PluckOscDisablesTheVibratoStripInPlace)
{
    layOut (5);
    EXPECT_TRUE (panel.vibratoPanel.isVisible());
    // Unlike the mixer under type 4, the strip stays visible and keeps its place.
    EXPECT_FALSE (panel.vibratoPanel.isEnabled());
    EXPECT_EQ (panel.vibratoPanel.getBounds(), R (1, 350, 431, 46));
    EXPECT_EQ (panel.oscillatorSection.getBounds(), R (1, 1, 431, 346));

    layOut (0);
    EXPECT_TRUE (panel.vibratoPanel.isEnabled());
}

TEST_F (UpperPanel, AmpSectionIsBuiltAndBoundButNeverPlaced)
{
    layOut (0);
    EXPECT_EQ (panel.ampSection.getParentComponent(), &panel);
    // A child without a size draws nothing, although it exists.
    EXPECT_TRUE (panel.ampSection.getBounds().isEmpty());
    EXPECT_EQ (panel.getHeaderHeight(), 26);
    EXPECT_EQ (panel.background.getBounds(), panel.getLocalBounds());
}
