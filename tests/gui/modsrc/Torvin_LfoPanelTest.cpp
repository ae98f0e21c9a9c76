/*
 * Tests a page of two LFO units on a live processor: layout, value texts, parameter writes, enable
 * rules, the curve and the phase trace. Changes sent to a control with a synchronous notification
 * can be read back at once, while the waveform button's click and relight pass through the message
 * queue, which has to be emptied first. Refreshing the curve and polling the phase overlay are
 * called by hand, so the tests need not wait for them.
 */
#include <gtest/gtest.h>

#include "gui/modsrc/Torvin_LfoPanel.h"
#include "gui/support/ProcessorStateFixture.h"
#include "models/LfoData.h"

namespace
{
using torvin_test::ProcessorStateFixture;

struct LfoPage : public ProcessorStateFixture
{
    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        page = std::make_unique<Torvin_LfoPanel> (state(), &processor->lfoData);
        page->setSize (800, 200);
    }

    void TearDown() override
    {
        // The page was given a pointer to the processor's lfoData, so it goes before the fixture
        // tears down.
        page.reset();
        ProcessorStateFixture::TearDown();
    }

    Torvin_LfoUnitPanel& unit() { return page->unit1; }

    // The curve's levels (0 bottom .. 1 top of the plot) after a refresh.
    std::vector<float> curveLevels()
    {
        unit().timerCallback (Torvin_LfoUnitPanel::refreshTimer);
        const auto plot = unit().display.getPlotArea();
        std::vector<float> levels;
        // y grows downwards, so the height is turned over: with a plot at y 10 and 80 high, a
        // point at y 30 gives 1 - 20 / 80 = 0.75.
        for (juce::Path::Iterator it (unit().display.getCurvePath()); it.next();)
            levels.push_back (1.0f - (it.y1 - plot.getY()) / plot.getHeight());
        return levels;
    }

    std::unique_ptr<Torvin_LfoPanel> page;
};

TEST_F (LfoPage, UnitLayout)
{
    EXPECT_EQ (page->unit1.getBounds(), juce::Rectangle<int> (2, 2, 396, 196));
    EXPECT_EQ (page->unit2.getBounds(), juce::Rectangle<int> (402, 2, 396, 196));

    auto& u = unit();
    // The table below is for 400 x 200, not the 396 x 196 that the page gives the unit. The knobs
    // stand 67 apart from x 63, so the fifth is at 63 + 4 x 67 = 331.
    u.setSize (400, 200);
    const std::pair<juce::Component*, juce::Rectangle<int>> cases[] = {
        { &u.waveform, { 130, 3, 230, 18 } },   { &u.display, { 130, 24, 230, 87 } },
        { &u.level, { 366, 24, 25, 87 } },      { &u.power, { 20, 3, 17, 17 } },
        { &u.title, { 54, 3, 60, 17 } },        { &u.triggerMenu, { 15, 26, 103, 18 } },
        { &u.bipolar, { 15, 48, 103, 18 } },    { &u.retrig, { 15, 70, 103, 18 } },
        { &u.oneShot, { 15, 92, 103, 18 } },    { &u.rate, { 63, 119, 58, 79 } },
        { &u.phase, { 130, 119, 58, 79 } },     { &u.offset, { 197, 119, 58, 79 } },
        { &u.delay, { 264, 119, 58, 79 } },     { &u.fade, { 331, 119, 58, 79 } },
        { &u.syncMenu, { 9, 119, 45, 18 } },    { &u.invert, { 9, 139, 45, 18 } },
        { &u.square, { 9, 159, 45, 18 } },      { &u.saturate, { 9, 179, 45, 18 } },
    };
    for (const auto& [c, bounds] : cases)
        EXPECT_EQ (c->getBounds(), bounds) << c->getName() << " " << c->getBounds().toString();

    u.setSize (0, 0);
    for (auto* c : u.getChildren())
        EXPECT_TRUE (c->getWidth() >= 0 && c->getHeight() >= 0);
}

TEST_F (LfoPage, ValueTexts)
{
    auto& u = unit();
    struct Case { FxKnob* knob; int sync; double x; const char* text; };
    // Offset is centred on 0.5: 0.75 reads (0.75 - 0.5) x 200 = +50.
    const Case cases[] = {
        { &u.rate, 0, 0.0, "0.01 Hz" },  { &u.rate, 2, 0.5, "1/2T" },  { &u.rate, 3, 1.0, "1/64D" },
        { &u.phase, 0, 0.5, "50%" },     { &u.offset, 0, 0.75, "+50" }, { &u.offset, 0, 0.25, "-50" },
        { &u.level, 0, 1.0, "100" },     { &u.delay, 0, 1.0, "10 sec" },
    };
    for (const auto& c : cases)
    {
        // The sync choice comes first, as the rate text depends on it: Hz at item 0, note lengths
        // at items 2 and 3.
        u.syncMenu.setSelectedItemIndex (c.sync, juce::sendNotificationSync);
        EXPECT_EQ (c.knob->getTextFromValue (c.x), c.text) << c.knob->getName();
    }
}

TEST_F (LfoPage, CurveFollowsLevelOffsetAndBipolar)
{
    // Level 0.5 halves the swing and offset 0.5 adds nothing. Bipolar then spans 0.5 plus or minus
    // 0.25, that is 0.25 to 0.75, and unipolar 0 to 0.5.
    setParameter ("lfo1_lev", 0.5f);
    setParameter ("lfo1_offset", 0.5f);
    for (const bool bipolar : { true, false })
    {
        unit().bipolar.setToggleState (bipolar, juce::sendNotificationSync);
        const auto levels = curveLevels();
        ASSERT_EQ (levels.size(), 128u);
        for (auto v : levels)
        {
            ASSERT_FALSE (std::isnan (v));
            EXPECT_GE (v, (bipolar ? 0.25f : 0.0f) - 1.0e-4f);
            EXPECT_LE (v, (bipolar ? 0.75f : 0.5f) + 1.0e-4f);
        }
    }
}

TEST_F (LfoPage, ControlsMoveTheirParameters)
{
    struct Case { juce::Component* control; const char* id; };
    auto& u = page->unit2;
    const Case cases[] = { { &u.rate, "lfo2_rate" }, { &u.level, "lfo2_lev" }, { &u.bipolar, "lfo2_bipolar" },
                           { &u.saturate, "lfo2_sat" }, { &u.syncMenu, "lfo2_sync" } };
    for (const auto& c : cases)
    {
        const float before = value (c.id);
        // The new value is at least 0.4 from the old one, so the parameter has to change: above
        // 0.5 goes to 0.1, the rest to 0.9.
        if (auto* s = dynamic_cast<juce::Slider*> (c.control))
            s->setValue (s->getValue() > 0.5 ? 0.1 : 0.9, juce::sendNotificationSync);
        else if (auto* b = dynamic_cast<juce::Button*> (c.control))
            b->setToggleState (! b->getToggleState(), juce::sendNotificationSync);
        else if (auto* m = dynamic_cast<juce::ComboBox*> (c.control))
            m->setSelectedItemIndex (2, juce::sendNotificationSync);
        EXPECT_NE (value (c.id), before) << c.id;
    }

    // A waveform click writes the wave; a host change relights the button.
    u.waveform.getButton (5).triggerClick();
    torvin_test::deliverPending();
    EXPECT_EQ ((int) value ("lfo2_wave"), 5);
    setParameter ("lfo2_wave", 2.0f);
    torvin_test::deliverPending();
    EXPECT_TRUE (u.waveform.getButton (2).getToggleState());
    EXPECT_EQ (u.waveform.getSelectedIndex(), 2);
}

TEST_F (LfoPage, PowerAndRetriggerRules)
{
    auto& u = unit();
    // Retrigger starts off, so that delay and one-shot are still disabled once power returns;
    // delay needs both switches on.
    u.retrig.setToggleState (false, juce::sendNotificationSync);
    u.power.setToggleState (false, juce::sendNotificationSync);
    for (auto* c : std::initializer_list<juce::Component*> { &u.display, &u.waveform, &u.level, &u.rate, &u.invert, &u.syncMenu })
        EXPECT_FALSE (c->isEnabled());
    EXPECT_TRUE (u.title.isEnabled());
    EXPECT_FALSE (u.display.overlay.isVisible());

    u.power.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (u.rate.isEnabled());
    EXPECT_FALSE (u.delay.isEnabled());
    EXPECT_FALSE (u.oneShot.isEnabled());
    u.retrig.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (u.delay.isEnabled());
    EXPECT_TRUE (u.fade.isEnabled());
}

// The phase lines follow what the engine published; negative phases draw
// nothing; both copies of the page see the same trace.
TEST_F (LfoPage, PhaseLinesShowThePublishedPhases)
{
    // Both pages read one lfoData. poll must succeed on the second overlay too, so the first
    // reader may not use the trace up.
    Torvin_LfoPanel second (state(), &processor->lfoData);
    second.setSize (800, 200);
    auto& lfo = processor->lfoData;
    lfo.beginTraceBlock();
    lfo.appendPhase (0, 0.5f);
    lfo.appendPhase (0, -1.0f);
    lfo.endTraceBlock();

    for (auto* overlay : { &unit().display.overlay, &second.unit1.display.overlay })
    {
        ASSERT_TRUE (overlay->poll());
        overlay->redraw();
        const auto bounds = overlay->getLinePath().getBounds();
        EXPECT_NEAR (bounds.getX(), 0.5f * (float) overlay->getWidth(), 0.01f);
        // The bounds are those of a single line, 0.5 wide. A line drawn for the phase -1 would
        // stretch them to the left.
        EXPECT_NEAR (bounds.getWidth(), 0.5f, 0.01f);
    }
}
} // namespace
