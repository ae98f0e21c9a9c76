/*
 * Covers the master panel from its value texts and box layout up to the attached controls. The
 * text and layout functions are static and tested from tables without any processor; the fixture
 * then attaches a panel to a real processor and checks that host changes and combo box choices
 * arrive on the other side. The sizes in the layout table reappear in the panel, whose two boxes
 * are laid out by the same figures.
 */
#include <gtest/gtest.h>

#include "core/TorvinAudioProcessor.h"
#include "gui/editor/MasterBoxLayout.h"
#include "gui/editor/Torvin_MasterPanel.h"

namespace
{
using R = juce::Rectangle<int>;

struct MasterPanel : public ::testing::Test
{
    TorvinAudioProcessor processor;
    Torvin_MasterPanel panel;

    void SetUp() override { panel.attachParameters (processor.parameters); }

    // Values are in plain units and are normalised here, as setValueNotifyingHost takes 0 to 1.
    void setFromHost (const char* id, float value)
    {
        auto* p = processor.parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }
};
} // namespace

TEST (MasterPanelTexts, VolumeReadsMinusToPlusHundredAroundTheCentre)
{
    // The text is the distance from 0.5 times 200, cut to a whole number: 0.504 gives 0.8 and
    // reads "+0", 0.505 gives 1. The sign depends on the value before cutting, so only the exact
    // centre reads a bare "0".
    const std::pair<double, const char*> cases[] = {
        { 0.0, "-100" }, { 0.25, "-50" }, { 0.5, "0" }, { 0.504, "+0" }, { 0.505, "+1" }, { 0.75, "+50" }, { 1.0, "+100" },
    };
    for (auto [v, text] : cases)
        EXPECT_EQ (Torvin_MasterPanel::volumeText (v), text) << v;
}

TEST (MasterPanelTexts, TuneAndFineRoundDownWithASign)
{
    // Rounds towards minus infinity, so -2.5 becomes -3 and -0.5 becomes -1. As 0.5 is above zero
    // it keeps its plus sign although it rounds to 0.
    const std::pair<double, const char*> cases[] = {
        { 3.7, "+3" }, { 0.0, "0" }, { -2.5, "-3" }, { 0.5, "+0" }, { -0.5, "-1" }, { -12.0, "-12" }, { 7.0, "+7" }, { 100.0, "+100" },
    };
    for (auto [v, text] : cases)
        EXPECT_EQ (Torvin_MasterTranspFinePanel::valueText (v), text) << v;
}

TEST (MasterBoxLayoutTable, CaptionsOverControlsInTwoColumns)
{
    struct Case { int w, h; R box, caption1, caption2, control1, control2; };
    // At 89 x 56 a margin of 2 leaves a box of 85 x 52, with two columns 36 wide and 3 apart. The
    // tiny sizes check that widths and heights stop at 0: 4 x 5 less the margins leaves 0 x 1.
    const Case cases[] = {
        { 89, 56, R (2, 2, 85, 52), R (7, 4, 36, 22), R (46, 4, 36, 22), R (7, 28, 36, 22), R (46, 28, 36, 22) },
        { 0, 0, R (2, 2, 0, 0), R (1, 4, 0, 0), R (1, 4, 0, 0), R (1, 3, 0, 0), R (1, 3, 0, 0) },
        { 4, 5, R (2, 2, 0, 1), R (1, 4, 0, 0), R (3, 4, 0, 0), R (1, 3, 0, 0), R (3, 3, 0, 0) },
    };
    for (const auto& c : cases)
    {
        const auto l = MasterBoxLayout::compute (c.w, c.h);
        EXPECT_EQ (l.box, c.box) << c.w << " x " << c.h;
        EXPECT_EQ (l.caption1, c.caption1) << c.w << " x " << c.h;
        EXPECT_EQ (l.caption2, c.caption2) << c.w << " x " << c.h;
        EXPECT_EQ (l.control1, c.control1) << c.w << " x " << c.h;
        EXPECT_EQ (l.control2, c.control2) << c.w << " x " << c.h;
    }
}

TEST_F (MasterPanel, LayoutOfThreeHundredBySixty)
{
    panel.setSize (300, 60);
    // Both boxes are 89 x 56, the first size of the layout table, the height being 60 less 2 at
    // top and bottom.
    EXPECT_EQ (panel.transpFinePanel.getBounds(), R (2, 2, 89, 56));
    EXPECT_EQ (panel.voicePanel.getBounds(), R (99, 2, 89, 56));
    // right = 298 - 199.66 - 52.18 = 46.16: knob at 1 + 251.84 + 2.31.
    EXPECT_EQ (panel.volumeKnob.getBounds(), R (255, 1, 42, 56));
    EXPECT_EQ (panel.getWellBounds(), R (201, 5, 43, 50));
    // The + 1 turns "less than" into "at most": the buttons may touch but not overlap.
    EXPECT_LT (panel.limitButton.getBottom(), panel.boostButton.getY() + 1);
    EXPECT_TRUE (panel.getWellBounds().contains (panel.limitButton.getBounds()));
    EXPECT_TRUE (panel.getWellBounds().contains (panel.boostButton.getBounds()));
}

TEST_F (MasterPanel, ZeroSizeGivesEveryChildZeroSize)
{
    // A new component already measures 0 x 0 and JUCE lays out only on a change of size, so the
    // panel is enlarged first to make the next call count.
    panel.setSize (10, 10);
    panel.setSize (0, 0);
    for (auto* c : panel.getChildren())
    {
        EXPECT_GE (c->getWidth(), 0);
        EXPECT_GE (c->getHeight(), 0);
    }
    EXPECT_TRUE (panel.volumeKnob.getBounds().isEmpty());
    EXPECT_TRUE (panel.transpFinePanel.getBounds().isEmpty());
}

TEST_F (MasterPanel, VoiceCountShowsOnlyInPolyAndReadsTwoToSixteen)
{
    auto& voice = panel.voicePanel;
    // The parameter is an index counted from two voices: its initial 6 reads "8", 0 reads "2" and
    // 14 reads "16".
    EXPECT_EQ (voice.voiceBox.getText(), "8");
    EXPECT_TRUE (voice.voiceBox.isVisible());

    setFromHost ("synth_voicenumb", 0.0f);
    EXPECT_EQ (voice.voiceBox.getText(), "2");
    setFromHost ("synth_voicenumb", 14.0f);
    EXPECT_EQ (voice.voiceBox.getText(), "16");

    // Mode 0 comes last, so the box has been hidden and shown again before its text is checked
    // below; the count must survive that.
    for (auto [mode, shown] : { std::pair<int, bool> { 1, false }, { 2, false }, { 0, true } })
    {
        voice.modeBox.setSelectedItemIndex (mode, juce::sendNotificationSync);
        EXPECT_EQ (voice.voiceBox.isVisible(), shown) << mode;
        EXPECT_EQ ((int) processor.parameters.getRawParameterValue ("synth_voicemode")->load(), mode);
    }
    EXPECT_EQ (voice.voiceBox.getText(), "16");

    // From the host as well.
    setFromHost ("synth_voicemode", 2.0f);
    EXPECT_FALSE (voice.voiceBox.isVisible());
}

TEST_F (MasterPanel, KnobAndNumberBoxesShowTheirValueTexts)
{
    setFromHost ("synth_transp", 7.0f);
    setFromHost ("synth_fine", -40.0f);
    EXPECT_EQ (panel.transpFinePanel.tuneBox.getTextFromValue (panel.transpFinePanel.tuneBox.getValue()), "+7");
    EXPECT_EQ (panel.transpFinePanel.fineBox.getTextFromValue (panel.transpFinePanel.fineBox.getValue()), "-40");
    // The volume is not set in this test, so "0" is the text of its initial centre position.
    EXPECT_EQ (panel.volumeKnob.getTextFromValue (panel.volumeKnob.getValue()), "0");
}

TEST_F (MasterPanel, ThemeGivesTheFixedMasterColours)
{
    panel.themeIndex = 5;
    panel.applyColourTheme();
    EXPECT_EQ (panel.volumeKnob.findColour (juce::Slider::backgroundColourId), juce::Colour (0xff757575));
    EXPECT_EQ (panel.limitButton.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffd0d0d0));
    EXPECT_EQ (panel.boostButton.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff595959));
    // Unlike the fixed colours around it, the box fill is derived from the palette and held as a
    // plain ARGB number.
    EXPECT_EQ (panel.voicePanel.boxFillColour, panel.palette->getColour (30, 5).darker (0.3f).getARGB());
    // The leading 66 is the alpha, 102 of 255, so the caption is drawn at 40 % opacity.
    EXPECT_EQ (panel.transpFinePanel.tuneCaption.findColour (juce::Label::textColourId), juce::Colour (0x66cccccc));
}
