/*
 * Checks the overdrive/distortion unit's texts, mode switch and layout, then the mode selector
 * buttons that several rack units share. A mode can change by a button click, by the host's
 * parameter or by a restored tree, and the tests compare the lit button with the parameter value
 * after such changes. The button's index is the parameter's value, so button 1 stands for 1.0.
 * Changes that travel as messages are delivered before the result is read.
 */
#include "gui/fxrack/RackFxFixture.h"

#include "gui/fxrack/ModeSelectorButtons.h"
#include "gui/fxrack/VxRackFx_OdDistPanel.h"
#include "gui/fxrack/VxRackFx_PanelHelpers.h"

namespace
{
using O = VxRackFx_OdDistPanel;

TEST (RackOdDistTexts, QuotedExamples)
{
    struct Case
    {
        juce::String text;
        const char* expected;
    };
    // The filter knob is off at its centre, low-pass below it and high-pass above it. The two
    // sides are not exact mirrors: 0.25 reads LP 50 but 0.75 reads HP 51. NaN must give the text
    // of the centre position.
    const Case cases[] = {
        { O::filterToText (0.5), "OFF" },     { O::filterToText (0.0), "LP 100" }, { O::filterToText (0.25), "LP 50" },
        { O::filterToText (0.75), "HP 51" },  { O::filterToText (1.0), "HP 101" }, { O::outGainToText (0.5), "+6 dB" },
        { O::outGainToText (-0.5), "-6 dB" }, { O::outGainToText (0.0), "0 dB" },  { O::driveToText (0.5), "50" },
        { VxRackFx_PanelHelpers::dryWetToText (0.0), "100 / 0" },
        { O::filterToText (std::nan ("")), "OFF" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.text, juce::String (c.expected));
}

struct RackOdDistPanel : public torvin_test::RackFxFixture
{
    O& od() { return *dynamic_cast<O*> (content().getUnit (28)); }
};

TEST_F (RackOdDistPanel, TwoModesFromClicksTheHostAndTheTree)
{
    auto& o = od();
    EXPECT_EQ (o.modeSelector.numButtons, 2);
    EXPECT_EQ (o.modeSelector.buttons[1].getButtonText(), "Dist");
    EXPECT_EQ (o.modeSelector.buttons[2].getParentComponent(), nullptr) << "no third button";
    o.modeSelector.buttons[1].setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (value ("fx_oddist_mode"), 1.0f);
    // The mode is 1 at this point, so reading 0 afterwards shows that the load resets a missing
    // key instead of keeping the current value.
    o.loadUnitState (juce::ValueTree ("AudioFX_OdDist"));
    EXPECT_EQ (value ("fx_oddist_mode"), 0.0f) << "a tree without the mode selects OD";
    EXPECT_TRUE (o.modeSelector.buttons[0].getToggleState());
}

TEST_F (RackOdDistPanel, ThreeRowsOfTwo)
{
    auto& o = od();
    o.setSize (192, 200);
    // The body is read after setSize because the new size determines it.
    const auto body = o.bodyArea.toNearestInt();
    juce::Component* left[] = { &o.modeSelector, &o.preFilterBox, &o.outGainBox };
    juce::Component* right[] = { &o.driveBox, &o.postFilterBox, &o.dryWetBox };
    for (int r = 0; r < 3; ++r)
    {
        EXPECT_TRUE (body.contains (left[r]->getBounds()));
        EXPECT_TRUE (body.contains (right[r]->getBounds()));
        EXPECT_FALSE (right[r]->getBounds().isEmpty());
        EXPECT_LT (left[r]->getRight(), right[r]->getX());
        // The row order is compared in the right column; the left column is checked for staying
        // inside the body and ending before its right neighbour.
        if (r > 0)
        {
            EXPECT_LT (right[r - 1]->getBottom(), right[r]->getY());
        }
    }
    const auto& b0 = o.modeSelector.buttons[0].getBounds();
    EXPECT_LT (b0.getBottom(), o.modeSelector.buttons[1].getY());
}
} // namespace
namespace
{
using RackModeSelectors = torvin_test::RackFxFixture;

// A click lights its button and puts out the one lit before; that button's
// own turn-off notice must not light it again.
TEST_F (RackModeSelectors, ExactlyOneButtonIsLitAfterClicksAndAutomation)
{
    for (int type : { 15, 16, 26, 28 })
    {
        ModeSelectorButtons* selector = nullptr;
        // The selector is found by its class among the unit's direct children, so one loop serves
        // panels of different types.
        for (auto* child : content().getUnit (type)->getChildren())
            if (auto* s = dynamic_cast<ModeSelectorButtons*> (child))
                selector = s;
        ASSERT_NE (selector, nullptr) << type;
        const auto id = selector->buttons[0].getParameterId();
        // Lists the indices of the lit buttons as text: two lit at once would give "01" and none
        // an empty string, so one comparison catches both.
        auto lit = [selector]
        {
            juce::String on;
            for (int i = 0; i < selector->numButtons; ++i)
                if (selector->buttons[i].getToggleState())
                    on << i;
            return on;
        };
        const int last = selector->numButtons - 1;
        // triggerClick posts the click as a message, so nothing has changed until the pending
        // messages are delivered.
        selector->buttons[last].triggerClick();
        torvin_test::deliverPending();
        EXPECT_EQ (lit(), juce::String (last)) << type;
        EXPECT_EQ (value (id), (float) last) << type;

        // With two buttons, as in type 28, button 1 is also the last one and already lit; setting
        // it again must leave it lit.
        selector->buttons[1].setToggleState (true, juce::sendNotification);
        EXPECT_EQ (lit(), "1") << type;
        EXPECT_EQ (value (id), 1.0f) << type;

        setParameter (id, 0.0f);
        torvin_test::deliverPending();
        EXPECT_EQ (lit(), "0") << type << ": the host's value alone is lit";
    }
}
} // namespace
