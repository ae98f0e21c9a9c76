/*
 * Tests the two math panels, which show the same parameters in different hosts, together with the
 * strip's output meters. A choice in one panel writes a parameter, and the other panel follows
 * once messages are delivered. The meters work differently: the strip reads output values that are
 * published as atomics in the math data, and polls them only while it is visible. The tests store
 * those values by hand in place of the audio side.
 */
#include <gtest/gtest.h>

#include "gui/modsrc/Torvin_MathPanel.h"
#include "gui/modsrc/Torvin_MathPanel2.h"
#include "gui/support/ProcessorStateFixture.h"

namespace
{
using torvin_test::ProcessorStateFixture;

struct MathPanels : public ProcessorStateFixture
{
    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        // Only the strip is given the math data, because it draws the meters. It has to be
        // destroyed before the processor that owns that data.
        strip = std::make_unique<Torvin_MathPanel2> (&processor->mathData);
        strip->setSize (238, 78);
        strip->attachParameters (state());
        amp = std::make_unique<Torvin_MathPanel>();
        amp->setSize (200, 90);
        amp->attachParameters (state());
    }

    void TearDown() override
    {
        strip.reset();
        amp.reset();
        ProcessorStateFixture::TearDown();
    }

    std::unique_ptr<Torvin_MathPanel2> strip;
    std::unique_ptr<Torvin_MathPanel> amp;
};

TEST_F (MathPanels, FreshUnitsShowNoSourceAndMultiply)
{
    for (auto* units : { strip->units, amp->units })
        for (int u = 0; u < 2; ++u)
        {
            EXPECT_EQ (units[u].menu1.getText(), "----");
            EXPECT_EQ (units[u].menu2.getText(), "----");
            EXPECT_TRUE (units[u].opButton.getButton (0).getToggleState());
            EXPECT_EQ (units[u].handle.getShortName(), u == 0 ? "MATH1" : "MATH2");
        }
}

TEST_F (MathPanels, SourceMenusMapItemsToParameterValues)
{
    struct Case { int unit; int menu; int itemId; const char* id; float value; };
    // Menu item ids start at 1, since JUCE uses 0 for "nothing selected", so the parameter value
    // is the id minus one. The last row returns the menu from the first row to "----", which makes
    // the write of 0 a real change.
    const Case cases[] = {
        { 0, 1, 16, "math1_src1", 15.0f },  // "Env2"
        { 1, 2, 21, "math2_src2", 20.0f },  // "Macro3"
        { 0, 2, 2, "math1_src2", 1.0f },    // "PitchBend"
        { 0, 1, 1, "math1_src1", 0.0f },    // "----"
    };
    for (const auto& c : cases)
    {
        strip->units[c.unit].getSourceMenu (c.menu).setSelectedId (c.itemId, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (value (c.id), c.value) << c.id << " item " << c.itemId;
        // The other host panel's copy follows through the parameter.
        torvin_test::deliverPending();
        EXPECT_EQ (amp->units[c.unit].getSourceMenu (c.menu).getSelectedId(), c.itemId) << c.id;
    }

    // Here the parameter leads and the menu follows: value 19 selects item 20, "Macro2", just
    // before the "Macro3" item used above.
    const std::pair<float, const char*> shown[] = { { 11.0f, "SEQ/MEnv1" }, { 19.0f, "Macro2" }, { 3.0f, "CP(ArpMod1)" } };
    for (const auto& [v, text] : shown)
    {
        setParameter ("math2_src1", v);
        torvin_test::deliverPending();
        EXPECT_EQ (strip->units[1].menu1.getText(), text) << v;
        EXPECT_EQ (strip->units[1].menu1.getParameterId(), "math2_src1");
    }
}

TEST_F (MathPanels, OperationButtonsWriteOnceAndFollowAutomation)
{
    auto& op = strip->units[0].opButton;
    torvin_test::ParameterWriteCounter writes (*state().getParameter ("math1_op"));

    // triggerClick() only posts the click, so nothing is written until the messages are delivered.
    op.getButton (1).triggerClick();
    torvin_test::deliverPending();
    EXPECT_FLOAT_EQ (value ("math1_op"), 1.0f);
    EXPECT_EQ (writes.writes, 1);

    // A click on the operation that is already selected must not write again, which would give the
    // host a needless change.
    op.getButton (1).triggerClick(); // already on
    torvin_test::deliverPending();
    EXPECT_EQ (writes.writes, 1);

    setParameter ("math1_op", 2.0f);
    // Taken after the host's change, so that write is not counted against the selector. Any later
    // rise would mean the selector echoed the value back.
    const int afterHost = writes.writes;
    EXPECT_TRUE (torvin_test::pumpUntil ([&] { return op.getButton (2).getToggleState(); }, 10000));
    torvin_test::deliverPending();
    EXPECT_FALSE (op.getButton (1).getToggleState());
    EXPECT_EQ (writes.writes, afterHost) << "the selector wrote the host's value back";
    EXPECT_EQ (op.getButton (2).getParameterId(), "math1_op");
    EXPECT_TRUE (torvin_test::pumpUntil ([&] { return ! op.isTimerRunning (0); }, 10000)) << "one tick per change, none while idle";
}

TEST (MathMeter, BarsGrowFromTheCentre)
{
    const juce::Rectangle<float> meter (10.0f, 70.0f, 80.0f, 2.0f);
    struct Case { float a; juce::Rectangle<float> expected; };
    // The centre is x 50 and a full bar is half the meter, 40 pixels. So 0.5 gives 20 pixels to
    // the right of 50, and -0.25 gives 10 pixels starting at 40. Zero keeps its place with no
    // width, while a value that isn't a number gives an empty rectangle.
    const Case cases[] = {
        { 0.5f, { 50.0f, 70.0f, 20.0f, 2.0f } },
        { -1.0f, { 10.0f, 70.0f, 40.0f, 2.0f } },
        { -0.25f, { 40.0f, 70.0f, 10.0f, 2.0f } },
        { 0.0f, { 50.0f, 70.0f, 0.0f, 2.0f } },
        { std::numeric_limits<float>::quiet_NaN(), {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Torvin_MathPanel2::meterBar (c.a, meter), c.expected) << c.a;
}

TEST_F (MathPanels, MetersFollowThePublishedOutputs)
{
    processor->mathData.mathUnits[0].displayValue.store (0.5f);
    strip->updateMeters();
    auto bounds = strip->bars.getPath().getBounds();
    EXPECT_NEAR (bounds.getX(), strip->meters[0].getCentreX(), 0.01f);
    // An output of 0.5 fills half of the right half, which is a quarter of the whole meter width.
    EXPECT_NEAR (bounds.getRight(), strip->meters[0].getCentreX() + 0.25f * strip->meters[0].getWidth(), 0.01f);

    // One path holds the bars of both units, and its bounds span them together. The first output
    // is therefore set to zero before the second is measured.
    processor->mathData.mathUnits[0].displayValue.store (0.0f);
    processor->mathData.mathUnits[1].displayValue.store (-1.0f);
    strip->updateMeters();
    bounds = strip->bars.getPath().getBounds();
    EXPECT_NEAR (bounds.getX(), strip->meters[1].getX(), 0.01f);
    EXPECT_NEAR (bounds.getRight(), strip->meters[1].getCentreX(), 0.01f);
    // Meters leave the handle column free.
    for (int k = 0; k < 2; ++k)
        EXPECT_LT (strip->meters[k].getRight(), (float) (strip->units[k].getX() + strip->units[k].handle.getX()) + 1.0f) << k;

    processor->mathData.mathUnits[0].displayValue.store (0.0f);
    processor->mathData.mathUnits[1].displayValue.store (0.0f);
    strip->updateMeters();
    EXPECT_TRUE (strip->bars.getPath().getBounds().isEmpty());
}

// The meters poll only while the strip can be seen, and read the outputs as
// soon as it is shown again.
TEST_F (MathPanels, MetersPollOnlyWhileShown)
{
    juce::Component parent;
    parent.setSize (238, 78);
    parent.setVisible (true);
    // addChildComponent() leaves the strip hidden, which gives the first check its state. The
    // parent never gets a window, so isShowing() stays false throughout and metering has to go by
    // the visibility flags of the strip and its parent.
    parent.addChildComponent (*strip);
    EXPECT_FALSE (strip->isMetering()) << "not visible";

    processor->mathData.mathUnits[0].displayValue.store (0.5f);
    strip->setVisible (true);
    EXPECT_TRUE (strip->isMetering());
    EXPECT_FALSE (strip->bars.getPath().getBounds().isEmpty()) << "read when shown";

    parent.setVisible (false);
    EXPECT_FALSE (strip->isMetering()) << "a hidden parent hides it";
    parent.setVisible (true);
    EXPECT_TRUE (strip->isMetering());
    // A JUCE parent doesn't own its children. The strip is detached before the local parent goes,
    // and lives on until TearDown().
    parent.removeChildComponent (strip.get());
}

TEST_F (MathPanels, UnitLayout)
{
    MathUnitPanel unit (0);
    unit.setSize (100, 70);
    // m = 1, body 100 x 68, handle column 19, control area 79 x 66.
    EXPECT_EQ (unit.menu1.getBounds(), juce::Rectangle<int> (1, 2, 79, 23));
    EXPECT_EQ (unit.menu2.getBounds(), juce::Rectangle<int> (1, 45, 79, 23));
    EXPECT_EQ (unit.opButton.getBounds(), juce::Rectangle<int> (3, 28, 75, 14));
    EXPECT_EQ (unit.handle.getBounds(), juce::Rectangle<int> (83, 4, 17, 62));

    // Neither size has room for the 19 pixel handle column, so subtracting it from the width goes
    // below zero before any limit is applied.
    for (const auto& size : { juce::Point<int> (0, 0), juce::Point<int> (2, 1) })
    {
        unit.setSize (size.x, size.y);
        for (auto* c : std::initializer_list<juce::Component*> { &unit.menu1, &unit.menu2, &unit.opButton, &unit.handle })
        {
            EXPECT_GE (c->getWidth(), 0);
            EXPECT_GE (c->getHeight(), 0);
        }
    }
}
} // namespace
