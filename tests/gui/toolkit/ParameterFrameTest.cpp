/*
 * Checks how parameter changes reach a slider, a toggle and a menu through their attachments. A
 * change made on the message thread shows in the control at once. Changes from another thread wait
 * for the next pass of the shared ParameterFrame, which delivers the latest value, so a flood of
 * them costs a control one update per pass at most. In the other direction a control sets its
 * parameter immediately. The tests play the host with a second thread and compare update counts
 * with the frame's pass counter.
 */
#include <gtest/gtest.h>

#include "gui/support/ProcessorStateFixture.h"
#include "gui/toolkit/VxButtonAttachment.h"
#include "gui/toolkit/VxComboBoxAttachment.h"
#include "gui/toolkit/VxSliderAttachment.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
// A slider, a toggle and a menu bound to parameters, counting what reaches them.
struct BoundControls : public torvin_test::ProcessorStateFixture,
                       private juce::Slider::Listener,
                       private juce::Button::Listener,
                       private juce::ComboBox::Listener
{
    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        // The items must exist before the menu is attached, or there would be nothing to select.
        // Ids start at 1 because a combo box uses 0 for no selection.
        for (int i = 0; i < 8; ++i)
            menu.addItem (juce::String (i), i + 1);

        sliderAttachment = std::make_unique<VxSliderAttachment> (state(), "synth_mastervol", slider);
        buttonAttachment = std::make_unique<VxButtonAttachment> (state(), "lfo2_onoff", button);
        menuAttachment = std::make_unique<VxComboBoxAttachment> (state(), "oscmode", menu);
        // Listening starts after the attachments are made, so updates sent while attaching are not
        // counted.
        slider.addListener (this);
        button.addListener (this);
        menu.addListener (this);
    }

    void TearDown() override
    {
        // An attachment links the state with a control, so it is dropped while both still exist.
        sliderAttachment.reset();
        buttonAttachment.reset();
        menuAttachment.reset();
    }

    void sliderValueChanged (juce::Slider*) override { ++sliderUpdates; }
    // Toggles are counted through onStateChange in the test that needs them, so these two
    // callbacks stay empty.
    void buttonClicked (juce::Button*) override {}
    void buttonStateChanged (juce::Button*) override {}
    void comboBoxChanged (juce::ComboBox*) override { ++menuUpdates; }

    // 1 000 changes of each parameter, ending at the given values; a host
    // paces them with `pause` in between.
    void setManyTimes (float volume, bool on, int mode, std::chrono::microseconds pause = {})
    {
        // 999 turns plus the final values make 1 000. Within the loop every turn differs from the
        // one before in all three parameters, so none of these sets is a repeat.
        for (int i = 0; i < 999; ++i)
        {
            setParameter ("synth_mastervol", (float) (i % 100) / 100.0f);
            setParameter ("lfo2_onoff", (float) (i % 2));
            setParameter ("oscmode", (float) (i % 8));
            if (pause.count() > 0)
                std::this_thread::sleep_for (pause);
        }
        setParameter ("synth_mastervol", volume);
        setParameter ("lfo2_onoff", on ? 1.0f : 0.0f);
        setParameter ("oscmode", (float) mode);
    }

    // True when all three controls show the given values. The slider is compared with a tolerance
    // because a float has passed into a double.
    bool reached (float volume, bool on, int mode) const
    {
        return std::abs (slider.getValue() - volume) < 1.0e-6 && button.getToggleState() == on
               && menu.getSelectedItemIndex() == mode;
    }

    juce::Slider slider;
    juce::ToggleButton button;
    juce::ComboBox menu;
    std::unique_ptr<VxSliderAttachment> sliderAttachment;
    std::unique_ptr<VxButtonAttachment> buttonAttachment;
    std::unique_ptr<VxComboBoxAttachment> menuAttachment;
    // Shares the process-wide instance with any other holder, which lets the tests read the pass
    // counter of the frame that serves the attachments.
    juce::SharedResourcePointer<ParameterFrame> frame;
    int sliderUpdates = 0;
    int menuUpdates = 0;
};

TEST_F (BoundControls, ChangesFromAnotherThreadReachEachControlAtMostOncePerFrame)
{
    // Updates left over from the set-up are delivered first, so the counters below start from a
    // settled state.
    ASSERT_TRUE (torvin_test::deliverPending());
    ASSERT_TRUE (reached (0.5f, true, 0));
    sliderUpdates = menuUpdates = 0;
    int toggles = 0;
    button.onStateChange = [&] { ++toggles; };
    const auto passes = frame->getNumPasses();

    // A host's automation thread: 1 000 changes of each parameter, spread
    // over several frames, while the message loop runs.
    std::atomic<bool> finished { false };
    std::thread host ([&]
    {
        setManyTimes (0.75f, false, 6, std::chrono::microseconds (100));
        finished.store (true);
    });
    // Waits for the values as well as the flag, since the last change may still be pending when
    // the thread has finished.
    const auto done = torvin_test::pumpUntil ([&] { return finished.load() && reached (0.75f, false, 6); }, 10000);
    // Joined before the assertion: a failing ASSERT returns from the test, and destroying a thread
    // that is still joinable ends the program.
    host.join();
    ASSERT_TRUE (done);
    ASSERT_TRUE (torvin_test::deliverPending());

    const auto frames = frame->getNumPasses() - passes;
    // At least one pass must have run, otherwise the upper limits below would say nothing about
    // frames.
    EXPECT_GE (frames, 1);
    EXPECT_LE (sliderUpdates, frames);
    EXPECT_LE (menuUpdates, frames);
    EXPECT_LE (toggles, frames);
    EXPECT_EQ (slider.getTextFromValue (slider.getValue()), state().getParameter ("synth_mastervol")->getCurrentValueAsText());
}

TEST_F (BoundControls, ChangesOnTheMessageThreadReachTheControlsAtOnce)
{
    setParameter ("synth_mastervol", 0.25f);
    setParameter ("lfo2_onoff", 0.0f);
    setParameter ("oscmode", 3.0f);
    // Nothing pumps the message loop between setting and checking, so the controls must have
    // followed within the calls.
    EXPECT_TRUE (reached (0.25f, false, 3));
}

TEST_F (BoundControls, ControlsStillSetTheirParametersAtOnce)
{
    slider.setValue (0.125, juce::sendNotificationSync);
    button.setToggleState (false, juce::sendNotificationSync);
    menu.setSelectedItemIndex (5, juce::sendNotificationSync);

    EXPECT_FLOAT_EQ (value ("synth_mastervol"), 0.125f);
    EXPECT_FLOAT_EQ (value ("lfo2_onoff"), 0.0f);
    EXPECT_FLOAT_EQ (value ("oscmode"), 5.0f);
    // The controls still hold what was set, so the parameter's answer does not push them back.
    EXPECT_TRUE (reached (0.125f, false, 5));
}

TEST_F (BoundControls, AControlGoneBeforeItsFrameIsNotTouched)
{
    ASSERT_TRUE (torvin_test::deliverPending());
    std::thread host ([this] { setManyTimes (0.25f, false, 3); });
    // The message thread is blocked here until the host is done, so no pass can run and the
    // changes are still waiting when the slider's attachment goes.
    host.join();
    sliderAttachment.reset();
    const auto passes = frame->getNumPasses();
    ASSERT_TRUE (torvin_test::pumpUntil ([&] { return frame->getNumPasses() > passes; }));
    // The button took its new value, which proves that the pass did deliver. The slider lost its
    // attachment first and keeps its starting value of 0.5.
    EXPECT_TRUE (button.getToggleState() == false);
    EXPECT_DOUBLE_EQ (slider.getValue(), 0.5);
}
} // namespace
