/*
 * Tests one step sequencer and envelope unit: the layout of its control strip, the widgets each
 * mode shows, the edits on the steps and the lights that follow playback. The page is built for
 * unit index 1, whose parameters carry the prefix stepseqmenv2_. Tests set parameters or click
 * widgets, deliver the pending messages and read back the other side. Step indices in the editor
 * and the range parameters start at 0, whereas the stepval parameter names start at 1, so index 4
 * belongs to stepval5.
 */
#include <gtest/gtest.h>

#include "gui/modsrc/Torvin_StepSeqUnitPanel.h"
#include "gui/support/ProcessorStateFixture.h"
#include "models/StepSeqData.h"

namespace
{
using torvin_test::ProcessorStateFixture;

// Builds the page for the second unit on the processor's sequencer data and envelope tree. As in
// the other fixtures, the page must be gone before the base class tears the processor down.
struct StepSeqPage : public ProcessorStateFixture
{
    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        page = std::make_unique<Torvin_StepSeqUnitPanel> (&processor->stepSeqData, processor->mpeEnvTree, 1);
        // Separate from construction, so a test that builds a page without this call, as the
        // lights test does, has one that was never attached to the parameters.
        page->attachParameters (state());
        page->setSize (1200, 220);
        // Unit 2 starts switched off.
        setParameter ("stepseqmenv2_onoff", 1.0f);
    }

    void TearDown() override
    {
        page.reset();
        ProcessorStateFixture::TearDown();
    }

    Torvin_StepSeqCtrlPanel& ctrl() { return page->controlPanel; }
    std::unique_ptr<Torvin_StepSeqUnitPanel> page;
};

TEST_F (StepSeqPage, ControlStripLayout)
{
    auto& c = ctrl();
    c.setSize (1146, 82);
    // Some rectangles overlap on purpose, because the modes take turns: menuButton covers part of
    // the rndButton position used here, but it is shown only in mode 1.
    const std::pair<juce::Component*, juce::Rectangle<int>> cases[] = {
        { &c.power, { 2, 10, 24, 24 } },        { &c.modeSelector, { 48, 11, 216, 22 } },
        { &c.sustain, { 266, 12, 76, 20 } },    { &c.helpLabel, { 1, 38, 343, 41 } },
        { &c.dirSelector, { 1, 43, 343, 27 } }, { &c.triggerMenu, { 361, 2, 78, 18 } },
        { &c.bipolar, { 441, 2, 61, 18 } },     { &c.syncMenu, { 361, 22, 141, 18 } },
        { &c.retrig, { 361, 42, 141, 18 } },    { &c.oneShot, { 361, 62, 141, 18 } },
        { &c.speed, { 529, 1, 87, 80 } },       { &c.smooth, { 937, 1, 87, 80 } },
        { &c.menuButton, { 1071, 1, 52, 36 } }, { &c.rndButton, { 1058, 9, 39, 19 } },
        { &c.up, { 1059, 37, 84, 11 } },        { &c.left, { 1059, 48, 41, 18 } },
        { &c.right, { 1102, 48, 41, 18 } },     { &c.down, { 1059, 66, 84, 11 } },
    };
    for (const auto& [comp, bounds] : cases)
        EXPECT_EQ (comp->getBounds(), bounds) << comp->getName() << " " << comp->getBounds().toString();

    c.modeSelector.getButton (1).triggerClick();
    // Changing the mode moves rndButton directly below menuButton: 1 + 36 + 1 = 38. The click
    // arrives as a message, so the test pumps until the new bounds appear or the limit is reached.
    torvin_test::pumpUntil ([&] { return c.rndButton.getBounds() == juce::Rectangle<int> (1071, 38, 52, 36); }, 10000);
    EXPECT_EQ (c.rndButton.getBounds(), juce::Rectangle<int> (1071, 38, 52, 36));

    // With no width at all the power button keeps its bounds, so its place cannot depend on the
    // width.
    c.setSize (0, 82);
    EXPECT_EQ (c.power.getBounds(), juce::Rectangle<int> (2, 10, 24, 24));
    c.setSize (0, 0);
    for (auto* child : c.getChildren())
        EXPECT_TRUE (child->getWidth() >= 0 && child->getHeight() >= 0);
}

TEST_F (StepSeqPage, ValueTexts)
{
    auto& c = ctrl();
    struct Case { FxKnob* knob; int sync; int mode; double v; const char* text; };
    // The speed text depends on both sync and mode: unsynced, a full turn in mode 1 reads 9.01 Hz,
    // and with sync the same knob shows note lengths. Shuffle is centred, so 0.5 gives 0 and the
    // ends give -100 and +100.
    const Case cases[] = {
        { &c.speed, 0, 0, 0.0, "0    Hz" },  { &c.speed, 0, 1, 1.0, "9.01 Hz" }, { &c.speed, 2, 0, 0.5, "1/2T" },
        { &c.speed, 1, 0, 1.0, "1/64" },     { &c.delay, 0, 0, 1.0, "10 sec" },  { &c.delay, 0, 0, 0.0, "0 ms" },
        { &c.shuffle, 0, 0, 0.5, "0" },      { &c.shuffle, 0, 0, 1.0, "+100" },  { &c.shuffle, 0, 0, 0.0, "-100" },
        { &c.smooth, 0, 0, 0.5, "50%" },
    };
    for (const auto& k : cases)
    {
        setParameter ("stepseqmenv2_mode", (float) k.mode);
        c.syncMenu.setSelectedItemIndex (k.sync, juce::sendNotificationSync);
        EXPECT_EQ (k.knob->getTextFromValue (k.v), k.text) << k.knob->getName() << " " << k.v;
    }
}

// Which widgets each mode shows and enables, power on and off.
TEST_F (StepSeqPage, ModeAndPowerRules)
{
    struct Case { int mode; bool power; bool stepsShown, stepsOn, envShown, envOn; };
    // Visibility follows the mode alone, while enabling needs the power as well. Mode 2 shows
    // neither the step widgets nor the envelope widgets.
    const Case cases[] = {
        { 0, true, true, true, false, false },   { 1, true, false, false, true, true },
        { 2, true, false, false, false, false }, { 0, false, true, false, false, false },
        { 1, false, false, false, true, false },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (juce::String (k.mode) + (k.power ? " on" : " off"));
        setParameter ("stepseqmenv2_onoff", k.power ? 1.0f : 0.0f);
        // Calls the click handler directly, so the power rule runs although the button was not
        // clicked.
        ctrl().power.onClick();
        setParameter ("stepseqmenv2_mode", (float) k.mode);
        torvin_test::deliverPending();
        for (auto* w : std::initializer_list<juce::Component*> { &page->stepEditor, &page->rangeSlider, &page->stepLights })
        {
            EXPECT_EQ (w->isVisible(), k.stepsShown);
            EXPECT_EQ (w->isEnabled(), k.stepsOn);
        }
        for (auto* w : std::initializer_list<juce::Component*> { &page->envelopeEditor, &page->envelopeLights, &page->grid })
        {
            EXPECT_EQ (w->isVisible(), k.envShown);
            EXPECT_EQ (w->isEnabled(), k.envOn);
        }
        EXPECT_TRUE (ctrl().isVisible());
        // Shuffle belongs to the steps, so it is disabled in modes 1 and 2 even with the power on.
        EXPECT_EQ (ctrl().shuffle.isEnabled(), k.mode == 0 && k.power);
        EXPECT_EQ (ctrl().menuButton.isVisible(), k.mode == 1);
        EXPECT_EQ (ctrl().dirSelector.isVisible(), k.mode == 0);
    }
}

TEST_F (StepSeqPage, RetriggerSustainAndOneShot)
{
    setParameter ("stepseqmenv2_mode", 1.0f);
    torvin_test::deliverPending();
    auto& c = ctrl();
    c.retrig.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (c.sustain.isVisible());
    c.sustain.setToggleState (true, juce::sendNotificationSync);
    // Sustain and One Shot exclude each other: turning Sustain on hides One Shot.
    EXPECT_FALSE (c.oneShot.isVisible());
    EXPECT_EQ (value ("stepseqmenv2_sustainonoff"), 1.0f);

    // Turning Retrig off does more than hide Sustain. It also writes 0 to the Sustain parameter,
    // which lets One Shot show again.
    c.retrig.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (value ("stepseqmenv2_sustainonoff"), 0.0f);
    EXPECT_FALSE (c.sustain.isVisible());
    EXPECT_TRUE (c.oneShot.isVisible());
    EXPECT_FALSE (c.delay.isEnabled());
}

TEST_F (StepSeqPage, RangeEnablesStepsAndStepEditsActOnIt)
{
    auto& steps = page->stepEditor;
    // The default range covers indices 0 to 15, the first half of the 32 steps.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (steps.getStep (i).isEnabled(), i < 16) << i;

    // Both ends are zero-based and inclusive, so 4 to 7 enables four steps, stored in stepval5 to
    // stepval8.
    setParameter ("stepseqmenv2_strt", 4.0f);
    setParameter ("stepseqmenv2_end", 7.0f);
    torvin_test::deliverPending();
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (steps.getStep (i).isEnabled(), i >= 4 && i <= 7) << i;

    for (int i = 0; i < 8; ++i)
        setParameter ("stepseqmenv2_stepval" + juce::String (i + 1), 0.1f * (float) i);
    torvin_test::deliverPending();

    // The range holds 0.4, 0.5, 0.6, 0.7. A shift to the left gives 0.5, 0.6, 0.7, 0.4: the first
    // value wraps round to the end of the range and stepval4 keeps its 0.3.
    ctrl().left.triggerClick();
    torvin_test::deliverPending();
    EXPECT_NEAR (value ("stepseqmenv2_stepval5"), 0.5f, 1.0e-4f);
    EXPECT_NEAR (value ("stepseqmenv2_stepval8"), 0.4f, 1.0e-4f);
    EXPECT_NEAR (value ("stepseqmenv2_stepval4"), 0.3f, 1.0e-4f) << "outside the range";
    // The opposite shift must restore all four values, so nothing is lost in the wrap.
    ctrl().right.triggerClick();
    torvin_test::deliverPending();
    for (int i = 4; i < 8; ++i)
        EXPECT_NEAR (value ("stepseqmenv2_stepval" + juce::String (i + 1)), 0.1f * (float) i, 1.0e-4f);

    // Up at 1 stays 1; down at 0 stays 0.
    setParameter ("stepseqmenv2_stepval5", 1.0f);
    setParameter ("stepseqmenv2_stepval6", 0.0f);
    torvin_test::deliverPending();
    ctrl().up.triggerClick();
    torvin_test::deliverPending();
    EXPECT_EQ (value ("stepseqmenv2_stepval5"), 1.0f);
    // The up click also raised stepval6 from 0, so down is sent twice to push it against the lower
    // limit.
    ctrl().down.triggerClick();
    ctrl().down.triggerClick();
    torvin_test::deliverPending();
    EXPECT_EQ (value ("stepseqmenv2_stepval6"), 0.0f);
}

// One stroke across the bars draws into each step it crosses and keeps
// drawing into the edge step when it leaves the range.
TEST_F (StepSeqPage, StrokeDrawsAcrossTheBars)
{
    auto& editor = page->stepEditor;
    const auto rects = editor.getStepRects();
    const auto& src = juce::Desktop::getInstance().getMainMouseSource();
    // Builds a left button event by hand. The editor is both the event component and the original
    // one, so p is in the editor's own coordinates, as are the step rectangles.
    auto event = [&] (juce::Point<int> p)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (src, p.toFloat(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &editor, &editor, now,
                                 p.toFloat(), now, 1, false);
    };
    setParameter ("stepseqmenv2_stepval17", 0.0f);
    // A quarter of the way down from the top stands for a level of about 0.75, comfortably above
    // the 0.6 checked below.
    const int y = rects[0].getY() + rects[0].getHeight() / 4;
    editor.mouseDown (event ({ rects[0].getCentreX(), y }));
    // Indices 16 to 19 lie beyond the default range. The stroke crosses them, but stepval17 has to
    // keep the 0 set above.
    for (int i = 1; i < 20; ++i)
        editor.mouseDrag (event ({ rects[i].getCentreX(), y }));
    editor.mouseUp (event ({ rects[19].getCentreX(), y }));
    torvin_test::deliverPending();

    for (int i = 1; i <= 16; ++i)
        EXPECT_GT (value ("stepseqmenv2_stepval" + juce::String (i)), 0.6f) << i;
    EXPECT_EQ (value ("stepseqmenv2_stepval17"), 0.0f);
}

// The lights of all three units show the same published block, whichever
// reads first.
TEST_F (StepSeqPage, LightsOfEveryUnitSeeTheirSteps)
{
    Torvin_StepSeqUnitPanel other (&processor->stepSeqData, processor->mpeEnvTree, 0);
    auto& data = processor->stepSeqData;
    // The first argument of appendStep is the unit and the second the step. The steps are added
    // between begin and end, so both units' lights read one complete block.
    data.beginTraceBlock();
    data.appendStep (0, 3);
    data.appendStep (1, 5);
    data.endTraceBlock();

    // Both polls have to report news: reading by the first unit must not use up the block for the
    // second.
    ASSERT_TRUE (other.stepLights.poll());
    ASSERT_TRUE (page->stepLights.poll());
    EXPECT_EQ (other.stepLights.getShownSteps(), juce::Array<int> ({ 3 }));
    EXPECT_EQ (page->stepLights.getShownSteps(), juce::Array<int> ({ 5 }));
}

TEST_F (StepSeqPage, RandomiseAndResetOnlyTouchEnabledSteps)
{
    // 0.2 differs from the reset value of 0.5, so a step that was touched by mistake would show.
    for (int i = 1; i <= 32; ++i)
        setParameter ("stepseqmenv2_stepval" + juce::String (i), 0.2f);
    // The handler is called directly, so the flag that tells a right click from a left one is set
    // by hand. A right click resets the enabled steps to 0.5, and a left one randomises them.
    ctrl().rndButton.rightClicked = true;
    ctrl().rndButton.onClick();
    torvin_test::deliverPending();
    EXPECT_EQ (value ("stepseqmenv2_stepval1"), 0.5f);
    EXPECT_EQ (value ("stepseqmenv2_stepval16"), 0.5f);
    EXPECT_NEAR (value ("stepseqmenv2_stepval17"), 0.2f, 1.0e-6f);

    ctrl().rndButton.rightClicked = false;
    ctrl().rndButton.onClick();
    torvin_test::deliverPending();
    // Random results cannot be compared with a fixed value, so the check is on stepval17, the
    // first step outside the default range.
    EXPECT_NEAR (value ("stepseqmenv2_stepval17"), 0.2f, 1.0e-6f);
}
} // namespace
