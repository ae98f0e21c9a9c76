/*
 * Exercises two rows of choice buttons bound to processor parameters, one for direction and one
 * for mode. A click travels from button to parameter, and a parameter change travels back to light
 * another button without a second write. Both pass through the message queue, so the tests deliver
 * messages before they look. The fixture gathers the mode reports in a list.
 */
#include <gtest/gtest.h>

#include "gui/modsrc/SeqDirButton.h"
#include "gui/modsrc/StepMpeSlfoModeButton.h"
#include "gui/support/ProcessorStateFixture.h"
#include "gui/toolkit/MappableButton.h"

namespace
{
using torvin_test::ProcessorStateFixture;

struct StepSeqSelectors : public ProcessorStateFixture
{
    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        dir.attachParameter (state(), "stepseqmenv2_dir");
        mode.attachParameter (state(), "stepseqmenv2_mode");
        // Set after the attach, so nothing reported during attachParameter itself can land in the
        // list.
        mode.onModeChange = [this] (int m) { modes.add (m); };
    }

    SeqDirButton dir;
    StepMpeSlfoModeButton mode;
    juce::Array<int> modes;
};

TEST_F (StepSeqSelectors, TextsAndTooltips)
{
    const juce::StringArray dirTexts { ">", "<", "><1", "><2", "R1", "R2" };
    ASSERT_EQ (dir.getNumButtons(), 6);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (dir.getButton (i).getButtonText(), dirTexts[i]);
        EXPECT_EQ (dir.getButton (i).getTooltip(), "Selects the running direction");
        EXPECT_EQ (dynamic_cast<MappableButton&> (dir.getButton (i)).getParameterId(), "stepseqmenv2_dir");
    }
    const juce::StringArray modeTexts { "StpSEQ", "MPenv", "----" };
    ASSERT_EQ (mode.getNumButtons(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (mode.getButton (i).getButtonText(), modeTexts[i]);
}

TEST_F (StepSeqSelectors, ClicksWriteAndHostChangesRelightWithoutWritingBack)
{
    struct Case { ChoiceButtonBase* selector; const char* id; int clicked; int automated; };
    const Case cases[] = { { &dir, "stepseqmenv2_dir", 4, 3 }, { &mode, "stepseqmenv2_mode", 1, 2 } };
    for (const auto& c : cases)
    {
        c.selector->getButton (c.clicked).triggerClick();
        torvin_test::deliverPending();
        EXPECT_FLOAT_EQ (value (c.id), (float) c.clicked) << c.id;

        // Created after the click has been delivered, so it counts from the host's change on. A
        // selector that wrote the value back would bring it to 2.
        torvin_test::ParameterWriteCounter writes (*state().getParameter (c.id));
        setParameter (c.id, (float) c.automated);
        EXPECT_TRUE (torvin_test::pumpUntil ([&] { return c.selector->getButton (c.automated).getToggleState(); }, 10000)) << c.id;
        torvin_test::deliverPending();
        EXPECT_FALSE (c.selector->getButton (c.clicked).getToggleState()) << c.id;
        EXPECT_EQ (writes.writes, 1) << c.id << ": only the host's own write";
    }
}

TEST_F (StepSeqSelectors, ModeChangesAreReported)
{
    mode.getButton (1).triggerClick();
    torvin_test::deliverPending();
    setParameter ("stepseqmenv2_mode", 2.0f);
    torvin_test::deliverPending();
    EXPECT_EQ (modes, juce::Array<int> ({ 1, 2 }));
    EXPECT_EQ (mode.getSelectedIndex(), 2);
}

TEST (StepSeqModeIndex, ClampsOutOfRangeValues)
{
    StepMpeSlfoModeButton unbound;
    const std::pair<double, int> cases[] = { { -3.0, 0 }, { 0.0, 0 }, { 1.7, 1 }, { 9.0, 2 } };
    // A slider limits values to its own range, so it is widened here to let -3 and 9 reach the
    // index clamp. 1.7 must give 1, which shows truncation, not rounding.
    unbound.hiddenSlider.setRange (-10.0, 10.0);
    for (const auto& [v, index] : cases)
    {
        unbound.hiddenSlider.setValue (v, juce::dontSendNotification);
        EXPECT_EQ (unbound.getSelectedIndex(), index) << v;
    }
}

TEST_F (StepSeqSelectors, CentredRowLayout)
{
    // w' = 148: direction buttons trunc(0.16 x 148) = 23 wide from x 6; mode
    // buttons 48 wide from x 3.
    dir.setSize (150, 20);
    mode.setSize (150, 20);
    // Six buttons of 23 take 138 of the 148; half of the remaining 10 plus the margin of 1 gives x
    // 6. Three of 48 take 144, so 2 + 1 gives x 3.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (dir.getButton (i).getBounds(), juce::Rectangle<int> (6 + 23 * i, 1, 23, 18)) << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (mode.getButton (i).getBounds(), juce::Rectangle<int> (3 + 48 * i, 1, 48, 18)) << i;

    // With the margins taken off, 1 pixel leaves -1, and widths must still not turn negative.
    dir.setSize (1, 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_GE (dir.getButton (i).getWidth(), 0);
}
} // namespace
