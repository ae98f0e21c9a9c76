/*
 * Checks the panel that stacks four envelope units under a header strip, together with its page
 * selector and background image. The panel is built on the fixture's parameter state, so page
 * changes and resets go through real parameters. Layout depends on headerHeight, which the tests
 * set before the size. A theme change needs two steps, setting themeIndex and then calling
 * applyColourTheme, which passes the theme on to the units and the selector and repaints the
 * image.
 */
#include <gtest/gtest.h>

#include "gui/envelope/Torvin_EnvPanel.h"
#include "gui/support/ProcessorStateFixture.h"

namespace
{
using R = juce::Rectangle<int>;
using EnvPanel = torvin_test::ProcessorStateFixture;

TEST_F (EnvPanel, UnitsStackCentredUnderTheHeader)
{
    Torvin_EnvPanel panel (state());
    panel.headerHeight = 26;

    struct Case
    {
        int w, h;
        std::vector<R> units;
    };
    // The stack is centred below the header. At height 640 it takes 4 x 148 plus three gaps of 2,
    // or 598; 640 - 26 - 598 leaves 16, so it starts at 26 + 8 = 34. At height 200 it takes 166
    // and starts at 26 + 4 = 30. At 0 x 0 the units are empty, never negative.
    const Case cases[] = {
        { 300, 640, { { 4, 34, 292, 148 }, { 4, 184, 292, 148 }, { 4, 334, 292, 148 }, { 4, 484, 292, 148 } } },
        { 300, 200, { { 4, 30, 292, 40 }, { 4, 72, 292, 40 }, { 4, 114, 292, 40 }, { 4, 156, 292, 40 } } },
        { 0, 0, { { 4, 1, 0, 0 }, { 4, 3, 0, 0 }, { 4, 5, 0, 0 }, { 4, 7, 0, 0 } } },
    };
    for (const auto& c : cases)
    {
        panel.setSize (c.w, c.h);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (panel.units[i].getBounds(), c.units[(size_t) i]) << c.w << "x" << c.h << " unit " << i;
    }
    EXPECT_EQ (panel.backgroundImage.getImage().getWidth(), 1) << "a 0 x 0 section still gets a 1 x 1 image";
}

TEST_F (EnvPanel, EveryPageShowsAllFourUnits)
{
    Torvin_EnvPanel panel (state());
    panel.headerHeight = 26;
    panel.setSize (300, 640);
    for (float page : { 0.0f, 1.0f, 2.0f })
    {
        setParameter ("envdispmode", page);
        for (auto& unit : panel.units)
            EXPECT_TRUE (unit.isVisible()) << page;
        EXPECT_EQ (panel.units[3].getBounds(), R (4, 484, 292, 148)) << page;
    }
    // The selector relights on its timer tick, not when the parameter changes, so the tick is run
    // by hand.
    panel.pageSelector.timerCallback (0);
    EXPECT_TRUE (panel.pageSelector.getButton (2).getToggleState());
}

TEST_F (EnvPanel, InitializeKeepsThePage)
{
    Torvin_EnvPanel panel (state());
    setParameter ("envdispmode", 2.0f);
    setParameter ("synth_ampenv_atk", 0.9f);
    setParameter ("synth_modenv3_dec_moddep1", 0.9f);
    panel.initialiseParameters();
    EXPECT_FLOAT_EQ (value ("envdispmode"), 2.0f);
    EXPECT_FLOAT_EQ (value ("synth_ampenv_atk"), 0.0f);
    EXPECT_FLOAT_EQ (value ("synth_modenv3_dec"), 0.35f);
    EXPECT_FLOAT_EQ (value ("synth_modenv3_dec_moddep1"), 0.0f);
}

TEST_F (EnvPanel, ThemePassRecoloursEverything)
{
    Torvin_EnvPanel panel (state());
    panel.headerHeight = 20;
    panel.setSize (200, 400);
    for (int theme : { 0, 8, 11, 12 })
    {
        panel.themeIndex = theme;
        panel.applyColourTheme();
        EXPECT_EQ (panel.menuButton.findColour (juce::TextButton::textColourOffId), panel.themeColour (5));
        EXPECT_EQ (panel.pageSelector.themeIndex, theme);
        for (auto& unit : panel.units)
            EXPECT_EQ (unit.themeIndex, theme);
        const auto image = panel.backgroundImage.getImage();
        // Pixel (2, 2) lies inside the 20 px header strip, and (100, 300) lies well below it.
        EXPECT_EQ (image.getPixelAt (2, 2), panel.themeColour (4)) << "header strip, theme " << theme;
        EXPECT_EQ (image.getPixelAt (100, 300), panel.themeColour (2)) << theme;
    }
    // The panel still has theme 12, the last one in the loop.
    EXPECT_EQ (panel.pageSelector.getButton (0).findColour (juce::TextButton::textColourOffId), panel.themeColour (4).darker (0.99f));
    panel.themeIndex = 8;
    panel.applyColourTheme();
    EXPECT_EQ (panel.pageSelector.getButton (0).findColour (juce::TextButton::textColourOnId), panel.themeColour (24).brighter (0.7f));
}
} // namespace
