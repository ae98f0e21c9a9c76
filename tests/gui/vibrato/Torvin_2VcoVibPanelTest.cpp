/*
 * Checks the vibrato panel's box layout, painted tab, value texts, caption colours and parameter
 * binding. The layout and background tests set oscillatorTypeIndex before setSize, because the
 * results they read are produced by the resize. The text and caption checks call static functions
 * and need no panel. The last test takes a processor state from the fixture and changes parameters
 * to see the knobs follow.
 */
#include <gtest/gtest.h>

#include "gui/support/ProcessorStateFixture.h"
#include "gui/vibrato/Torvin_2VcoVibPanel.h"

namespace
{
using R = juce::Rectangle<int>;
using VibratoPanel = torvin_test::ProcessorStateFixture;

TEST (Torvin_2VcoVibPanel, LayoutByOscillatorType)
{
    struct Case
    {
        int type, w, h;
        std::vector<R> boxes;
    };
    // Boxes sit 85 pixels apart: at type 0 box 4 starts at 78 + 4 * 85 = 418 and ends at 496 of
    // 500. Type -1 gives the same layout as 0, and type 4 shows seven boxes of 75 pixels instead
    // of five of 78.
    const Case cases[] = {
        { 0, 500, 60, { { 78, 6, 78, 49 }, { 163, 6, 78, 49 }, { 248, 6, 78, 49 }, { 333, 6, 78, 49 }, { 418, 6, 78, 49 } } },
        { -1, 500, 60, { { 78, 6, 78, 49 }, { 163, 6, 78, 49 }, { 248, 6, 78, 49 }, { 333, 6, 78, 49 }, { 418, 6, 78, 49 } } },
        { 4, 700, 60,
          { { 99, 6, 75, 49 }, { 184, 6, 75, 49 }, { 269, 6, 75, 49 }, { 354, 6, 75, 49 }, { 439, 6, 75, 49 }, { 524, 6, 75, 49 }, { 609, 6, 75, 49 } } },
    };
    for (const auto& c : cases)
    {
        Torvin_2VcoVibPanel panel;
        panel.oscillatorTypeIndex = c.type;
        panel.setSize (c.w, c.h);
        // Bounded by the expected list, so for the five-box types the bounds of osc3 and osc4 are
        // not compared, just their visibility.
        for (size_t k = 0; k < c.boxes.size(); ++k)
            EXPECT_EQ (panel.boxes[k]->getBounds(), c.boxes[k]) << "type " << c.type << " box " << k;
        EXPECT_EQ (panel.osc3.isVisible(), c.type == 4);
        EXPECT_EQ (panel.osc4.isVisible(), c.type == 4);
    }

    Torvin_2VcoVibPanel empty;
    empty.setSize (10, 10);
    // A new component is already 0 x 0, so it has to get a real size first for this call to
    // trigger a resize.
    empty.setSize (0, 0);
    for (auto* box : empty.boxes)
        EXPECT_TRUE (box->getBounds().isEmpty());
    EXPECT_EQ (empty.backgroundImage.getImage().getWidth(), 1);
}

TEST (Torvin_2VcoVibPanel, TabWidthByType)
{
    for (auto [type, fraction] : { std::pair { 0, 0.148f }, { 2, 0.12f }, { 4, 0.12f } })
    {
        Torvin_2VcoVibPanel panel;
        panel.oscillatorTypeIndex = type;
        panel.setSize (500, 60);
        const auto image = panel.backgroundImage.getImage();
        const auto tab = panel.themeColour (4);
        // Probes two pixels to either side of the tab's edge: for type 0 that edge is 500 * 0.148
        // = 74, probed at 72 and 76.
        const int inside = (int) (500.0f * fraction) - 2;
        const int outside = (int) (500.0f * fraction) + 2;
        EXPECT_EQ (image.getPixelAt (inside, 3), tab) << type;
        EXPECT_NE (image.getPixelAt (outside, 3), tab) << type;
        EXPECT_EQ (image.getPixelAt (inside, 40), panel.themeColour (2)) << "the tab fills the upper half only";
    }
}

TEST (Torvin_2VcoVibPanel, ValueTexts)
{
    // The scale is not linear: the middle reads 1 Hz, the geometric mean of 0.05 and 20. Trailing
    // zeros are dropped, as 11 Hz beside 14.83 Hz shows.
    const std::pair<double, const char*> rates[] = { { 0.0, "0.05 Hz" }, { 0.5, "1 Hz" }, { 1.0, "20 Hz" }, { 0.9, "11 Hz" }, { 0.95, "14.83 Hz" } };
    for (const auto& [v, text] : rates)
        EXPECT_EQ (Torvin_2VcoVibPanel::rateText (v), text) << v;

    const std::pair<double, const char*> times[] = { { 0.0, "0 ms" }, { 0.5, "145.8 ms" }, { 1.0, "10 sec" } };
    for (const auto& [v, text] : times)
        EXPECT_EQ (Torvin_2VcoVibPanel::timeText (v), text) << v;

    EXPECT_EQ (Torvin_2VcoVibPanel::percentText (0.333), "33 %");
    EXPECT_EQ (Torvin_2VcoVibPanel::percentText (0.5), "50 %");
}

TEST (Torvin_2VcoVibPanel, CaptionColoursByTheme)
{
    // A blue unlike the fixed greys in the table, so a result derived from this role would stand
    // out. Of the themes tried, 11 is the one that uses it.
    const juce::Colour role24 (0xff3080c0);
    const std::pair<int, juce::uint32> table[] = { { 0, 0xff303030 }, { 2, 0xffa7a7a7 }, { 4, 0xff262626 }, { 13, 0xffc0c0c0 },
                                                   { 9, 0xffb9b9b9 }, { 10, 0xffa5a5a5 }, { 17, 0xff303030 } };
    for (const auto& [theme, colour] : table)
        EXPECT_EQ (Torvin_2VcoVibPanel::captionColour (theme, role24).getARGB(), colour) << theme;
    EXPECT_EQ (Torvin_2VcoVibPanel::captionColour (11, role24), role24.darker (0.2f));
}

TEST_F (VibratoPanel, BindsEveryBoxAndItsSlots)
{
    Torvin_2VcoVibPanel panel;
    panel.attachParameters (state());
    const char* const ids[] = { "synth_vib_rate", "synth_vib_delay", "synth_vib_fade", "synth_vib_osc1dep",
                                "synth_vib_osc2dep", "synth_vib_osc3dep", "synth_vib_osc4dep" };
    for (int k = 0; k < Torvin_2VcoVibPanel::numBoxes; ++k)
        EXPECT_EQ (panel.boxes[k]->mainKnob.getParameterId(), ids[k]);

    setParameter ("synth_vib_osc4dep", 0.25f);
    EXPECT_NEAR (panel.osc4.mainKnob.getValue(), 0.25, 1e-6) << "hidden boxes stay bound";
    EXPECT_EQ (panel.osc4.mainKnob.getTextFromValue (0.25), "25 %");
    // Parameter names count slots from 1, the array from 0.
    setParameter ("synth_vib_rate_moddep1", 0.5f);
    EXPECT_NEAR (panel.rate.slots[0].amountKnob.getValue(), 0.5, 1e-6) << "the rate box binds its unseen slots";
    // Without a parent the slot is bound but not shown, unlike the delay box's slot checked next.
    EXPECT_EQ (panel.rate.slots[0].getParentComponent(), nullptr);
    EXPECT_EQ (panel.delay.slots[0].getParentComponent(), &panel.delay);
    EXPECT_EQ (panel.delay.mainKnob.getTextFromValue (1.0), "10 sec");

    panel.themeIndex = 4;
    panel.applyColourTheme();
    EXPECT_EQ (panel.osc1.caption.findColour (juce::Label::textColourId).getARGB(), 0xff262626u);
    EXPECT_EQ (panel.fade.mainKnob.findColour (juce::Slider::trackColourId), panel.themeColour (22));
}
} // namespace
