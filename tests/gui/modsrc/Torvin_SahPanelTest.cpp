/*
 * Tests the sample and hold page: where its widgets go, how they follow the sah_ parameters in
 * both directions, when they are enabled and which texts they show. Each test gets a fresh page
 * built on the processor's state. Widget changes are sent synchronously or as clicks, and
 * parameter changes come the other way; deliverPending has to run before a widget is read after a
 * parameter change or a parameter after a click. The value text functions are tested as plain
 * calls first and then through the knobs that use them.
 */
#include <gtest/gtest.h>

#include "gui/modsrc/ModulatorValueTexts.h"
#include "gui/modsrc/Torvin_SahMainPanel.h"
#include "gui/support/ProcessorStateFixture.h"

namespace
{
using torvin_test::ProcessorStateFixture;

// Owns the page under test. The page is built from the processor's state and sahData, so it is
// created after the base SetUp and released before the base TearDown.
struct SahPage : public ProcessorStateFixture
{
    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        page = std::make_unique<Torvin_SahMainPanel> (state(), processor->sahData);
    }

    void TearDown() override
    {
        page.reset();
        ProcessorStateFixture::TearDown();
    }

    Torvin_SahPanel& unit() { return page->unit; }
    std::unique_ptr<Torvin_SahMainPanel> page;
};

TEST_F (SahPage, PageCentresTheUnit)
{
    // The unit is 596 wide and centred: (1200 - 596) / 2 = 302. Its height is the page's 250 less
    // 2 pixels at the top and bottom.
    page->setSize (1200, 250);
    EXPECT_EQ (unit().getBounds(), juce::Rectangle<int> (302, 2, 596, 246));
}

TEST_F (SahPage, UnitLayout)
{
    // Sizes the unit directly, so these figures do not depend on how the page places it. The five
    // knobs are 62 wide and start 66 apart, from 65 to 329, and the last one ends at 391, 9 pixels
    // before the edge.
    unit().setSize (400, 200);
    auto& u = unit();
    const std::pair<juce::Component*, juce::Rectangle<int>> cases[] = {
        { &u.display, { 9, 9, 252, 102 } },   { &u.level, { 267, 9, 23, 102 } },
        { &u.power, { 302, 3, 17, 17 } },     { &u.title, { 333, 3, 54, 17 } },
        { &u.triggerMenu, { 298, 26, 92, 18 } }, { &u.bipolar, { 298, 48, 92, 18 } },
        { &u.retrig, { 298, 70, 92, 18 } },   { &u.oneShot, { 298, 92, 92, 18 } },
        { &u.rate, { 65, 119, 62, 79 } },     { &u.offset, { 131, 119, 62, 79 } },
        { &u.smooth, { 197, 119, 62, 79 } },  { &u.delay, { 263, 119, 62, 79 } },
        { &u.fade, { 329, 119, 62, 79 } },    { &u.syncMenu, { 9, 119, 49, 18 } },
        { &u.mode, { 11, 148, 45, 42 } },
    };
    for (const auto& [c, bounds] : cases)
        EXPECT_EQ (c->getBounds(), bounds) << c->getName() << " " << c->getBounds().toString();

    for (const auto& size : { juce::Point<int> (0, 0), juce::Point<int> (5, 3) })
    {
        u.setSize (size.x, size.y);
        // Walks through all children, so widgets missing from the table above are covered as well.
        for (auto* c : u.getChildren())
        {
            EXPECT_GE (c->getWidth(), 0);
            EXPECT_GE (c->getHeight(), 0);
        }
    }
}

TEST_F (SahPage, ControlsAreBoundBothWays)
{
    auto& u = unit();
    const std::pair<juce::Slider*, const char*> knobs[] = {
        { &u.rate, "sah_rate" }, { &u.offset, "sah_offset" }, { &u.smooth, "sah_smth" },
        { &u.delay, "sah_delay" }, { &u.fade, "sah_fade" }, { &u.level, "sah_lev" },
    };
    for (const auto& [k, id] : knobs)
    {
        // The synchronous notification writes the parameter before setValue returns, so no
        // messages need delivering until the opposite direction is tried.
        k->setValue (0.3, juce::sendNotificationSync);
        EXPECT_NEAR (value (id), 0.3f, 1.0e-5f) << id;
        setParameter (id, 0.8f);
        torvin_test::deliverPending();
        EXPECT_NEAR (k->getValue(), 0.8, 1.0e-5) << id;
    }

    setParameter ("sah_onoff", 1.0f);   // the other toggles take clicks only while the unit is on
    setParameter ("sah_retrig", 1.0f);  // One Shot only with Retrig on
    torvin_test::deliverPending();
    // The order matters little because each value is put back before the next button, so One Shot
    // is clicked with both power and Retrig still on.
    const std::pair<juce::Button*, const char*> buttons[] = {
        { &u.bipolar, "sah_bipolar" }, { &u.oneShot, "sah_oneshot" }, { &u.mode, "sah_mode" },
        { &u.retrig, "sah_retrig" }, { &u.power, "sah_onoff" },
    };
    for (const auto& [b, id] : buttons)
    {
        const float before = value (id);
        b->triggerClick();
        torvin_test::deliverPending();
        EXPECT_FLOAT_EQ (value (id), 1.0f - before) << id;
        setParameter (id, before);
        torvin_test::deliverPending();
        EXPECT_EQ (b->getToggleState(), before > 0.5f) << id;
    }

    // Item ids start at 1 and parameter values at 0: id 4 of the sync menu stores 3, and a
    // parameter value of 1 selects id 2.
    const std::tuple<juce::ComboBox*, const char*, int> menus[] = {
        { &u.triggerMenu, "sah_trig", 2 }, { &u.syncMenu, "sah_sync", 4 }, { &u.sourceMenu, "sah_source", 7 },
    };
    for (const auto& [menu, id, itemId] : menus)
    {
        menu->setSelectedId (itemId, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (value (id), (float) (itemId - 1)) << id;
        setParameter (id, 1.0f);
        torvin_test::deliverPending();
        EXPECT_EQ (menu->getSelectedId(), 2) << id;
    }
    EXPECT_EQ (u.rate.getParameterId(), "sah_rate");
    EXPECT_EQ (u.sourceMenu.getParameterId(), "") << "the source menu has no MIDI learn";
}

TEST_F (SahPage, PowerAndRetriggerRules)
{
    auto& u = unit();
    struct Case { bool power; bool retrig; };
    // The middle case separates the two rules: with power on and Retrig off the rate knob is
    // enabled, while delay, fade and One Shot are not.
    for (const auto& c : { Case { false, true }, Case { true, false }, Case { true, true } })
    {
        setParameter ("sah_onoff", c.power ? 1.0f : 0.0f);
        setParameter ("sah_retrig", c.retrig ? 1.0f : 0.0f);
        torvin_test::deliverPending();
        EXPECT_EQ (u.mode.isVisible(), c.power) << "host changes run the rules";
        for (auto* comp : std::initializer_list<juce::Component*> { &u.display, &u.level, &u.triggerMenu, &u.bipolar,
                                                                    &u.retrig, &u.syncMenu, &u.rate, &u.offset, &u.smooth })
            EXPECT_EQ (comp->isEnabled(), c.power) << comp->getName();
        // These three need both switches, since power alone leaves them disabled.
        for (auto* comp : std::initializer_list<juce::Component*> { &u.delay, &u.fade, &u.oneShot })
            EXPECT_EQ (comp->isEnabled(), c.power && c.retrig) << comp->getName();
        // These stay enabled in all three cases; a disabled power button could not switch the unit
        // on again.
        EXPECT_TRUE (u.power.isEnabled());
        EXPECT_TRUE (u.sourceMenu.isEnabled());
        EXPECT_TRUE (u.title.isEnabled());
    }
}

TEST_F (SahPage, PowerClickRunsThePowerRule)
{
    auto& u = unit();
    ASSERT_FALSE (u.power.getToggleState()) << "the S&H starts off";
    EXPECT_FALSE (u.mode.isVisible());
    // The test above changes the parameter from outside, whereas this one goes through the button
    // itself and has to end in the same rule.
    u.power.triggerClick();
    torvin_test::deliverPending();
    EXPECT_TRUE (u.mode.isVisible());
    EXPECT_TRUE (u.rate.isEnabled());
}

TEST (ModulatorValueTexts, Table)
{
    // The second argument of rate selects the unit: 0 gives Hz, 1 plain note lengths, 2 triplets
    // (T) and 3 dotted ones (D). Offsets are centred, so 0.75 gives (0.75 - 0.5) x 200 = +50 and
    // the middle shows 0 without a sign. "20   Hz" is padded to the seven characters of "0.01 Hz".
    // NaN shows the text of the lowest rate.
    const std::pair<juce::String, juce::String> cases[] = {
        { ModulatorValueTexts::rate (0.0, 0), "0.01 Hz" },
        { ModulatorValueTexts::rate (1.0, 0), "20   Hz" },
        { ModulatorValueTexts::rate (0.5, 2), "1/2T" },
        { ModulatorValueTexts::rate (1.0, 3), "1/64D" },
        { ModulatorValueTexts::rate (0.0, 1), "16/1" },
        { ModulatorValueTexts::percent (0.5), "50%" },
        { ModulatorValueTexts::percent (0.25), "25%" },
        { ModulatorValueTexts::offset (0.75), "+50" },
        { ModulatorValueTexts::offset (0.25), "-50" },
        { ModulatorValueTexts::offset (0.5), "0" },
        { ModulatorValueTexts::level (1.0), "100" },
        { ModulatorValueTexts::time (1.0), "10 sec" },
        { ModulatorValueTexts::time (0.0), "0 ms" },
        { ModulatorValueTexts::rate (std::numeric_limits<double>::quiet_NaN(), 0), "0.01 Hz" },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (text, expected);
}

TEST_F (SahPage, KnobsShowTheirValueTexts)
{
    auto& u = unit();
    setParameter ("sah_smth", 0.25f);
    // The rate text depends on the sync setting: with sync at 2, a knob value of 0.5 reads as a
    // triplet length and not in Hz.
    setParameter ("sah_sync", 2.0f);
    setParameter ("sah_rate", 0.5f);
    torvin_test::deliverPending();
    EXPECT_EQ (u.smooth.getTextFromValue (u.smooth.getValue()), "25%");
    EXPECT_EQ (u.rate.getTextFromValue (u.rate.getValue()), "1/2T");
}
} // namespace
