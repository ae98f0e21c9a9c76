/*
 * Drives a two-thumb slider and its pair of parameters from either side and checks the other:
 * thumb moves are written to the parameters, and parameter changes move the thumbs. A change made
 * on the message thread shows at once, while one from another thread is held as a last value until
 * pending messages are delivered. Each test starts with the attachment already built on a fresh
 * processor state, and several count parameter writes to catch echoes.
 */
#include <gtest/gtest.h>

#include "gui/modsrc/TwoValueSliderAttachment.h"
#include "gui/support/EditorFixture.h"
#include "gui/support/ProcessorStateFixture.h"

#include "support/AllocationCounter.h"

#include <thread>

namespace
{
using torvin_test::ProcessorStateFixture;

struct StepRange : public ProcessorStateFixture
{
    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        // The style comes first because JUCE asserts when the minimum or maximum thumb of a slider
        // without a multi-thumb style is set.
        slider.setSliderStyle (juce::Slider::TwoValueHorizontal);
        attachment = std::make_unique<TwoValueSliderAttachment> (state(), "stepseqmenv1_strt", "stepseqmenv1_end", slider);
    }

    void TearDown() override
    {
        // The modifiers are a static of JUCE, so a button left held by one test would still be
        // held in the next.
        juce::ModifierKeys::currentModifiers = {};
        // The attachment was built on the state and the slider, so it goes before the base fixture
        // tears the state down.
        attachment.reset();
        ProcessorStateFixture::TearDown();
    }

    juce::Slider slider;
    std::unique_ptr<TwoValueSliderAttachment> attachment;
};

TEST_F (StepRange, ThumbsStartAtTheParameterValues)
{
    EXPECT_DOUBLE_EQ (slider.getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ (slider.getMaximum(), 31.0);
    EXPECT_DOUBLE_EQ (slider.getInterval(), 1.0);
    EXPECT_DOUBLE_EQ (slider.getMinValue(), 0.0);
    EXPECT_DOUBLE_EQ (slider.getMaxValue(), 15.0);
}

TEST_F (StepRange, EitherThumbWritesBothParametersOnlyWhenTheyDiffer)
{
    torvin_test::ParameterWriteCounter lowWrites (*state().getParameter ("stepseqmenv1_strt"));
    torvin_test::ParameterWriteCounter highWrites (*state().getParameter ("stepseqmenv1_end"));

    // Only the upper thumb moves, from 15 to 20. The lower one still equals its parameter, so its
    // counter must stay at 0.
    slider.setMaxValue (20.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (value ("stepseqmenv1_end"), 20.0f);
    EXPECT_EQ (highWrites.writes, 1);
    EXPECT_EQ (lowWrites.writes, 0);

    slider.setMinValue (4.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (value ("stepseqmenv1_strt"), 4.0f);
    EXPECT_EQ (lowWrites.writes, 1);
    EXPECT_EQ (highWrites.writes, 1);
}

TEST_F (StepRange, HostChangesMoveTheThumbsWithoutWritingBack)
{
    torvin_test::ParameterWriteCounter highWrites (*state().getParameter ("stepseqmenv1_end"));
    // 25 lies above the upper thumb at 15, and the slider keeps its lower value at or below its
    // upper one, so both thumbs end at 25.
    setParameter ("stepseqmenv1_strt", 25.0f);
    EXPECT_DOUBLE_EQ (slider.getMinValue(), 25.0);
    EXPECT_DOUBLE_EQ (slider.getMaxValue(), 25.0) << "the upper thumb is pushed along";
    EXPECT_FLOAT_EQ (value ("stepseqmenv1_end"), 15.0f) << "but its parameter keeps its value";
    EXPECT_EQ (highWrites.writes, 0);
}

TEST_F (StepRange, ChangesFromAnotherThreadAreAppliedOnceWithTheLastValues)
{
    int changes = 0;
    slider.onValueChange = [&] { ++changes; };
    std::thread automation ([this]
    {
        // The host call takes normalised values, so on the range 0 to 31 a step v is sent as v /
        // 31.
        for (float v : { 3.0f, 5.0f, 7.0f })
            state().getParameter ("stepseqmenv1_strt")->setValueNotifyingHost (v / 31.0f);
        state().getParameter ("stepseqmenv1_end")->setValueNotifyingHost (9.0f / 31.0f);
    });
    // This thread blocks here without running messages, so all four changes are stored but still
    // undelivered at the next check.
    automation.join();
    EXPECT_DOUBLE_EQ (slider.getMinValue(), 0.0) << "not applied off the message thread";
    torvin_test::deliverPending();
    EXPECT_DOUBLE_EQ (slider.getMinValue(), 7.0);
    EXPECT_DOUBLE_EQ (slider.getMaxValue(), 9.0);
    // Four parameter writes may cause at most one slider change per thumb; showing 3 and 5 on the
    // way to 7 would give more.
    EXPECT_LE (changes, 2);
}

// Records what reaches the control.
struct RecordingControl : public MultiValueAttachedControlBase
{
    using MultiValueAttachedControlBase::MultiValueAttachedControlBase;
    // Listeners are removed while this class still exists; after this body a late callback would
    // reach an array that is already destroyed.
    ~RecordingControl() override { removeListeners(); }
    void setValue (const juce::String& id, float v) override { applied.add (id + "=" + juce::String (v)); }
    juce::StringArray applied;
};

TEST_F (StepRange, AutomationThreadNeitherAllocatesNorTouchesTheControl)
{
    RecordingControl control (state(), { "stepseqmenv3_strt", "stepseqmenv3_end" });
    // Starts at -1, so the check for 0 cannot pass unless the thread has stored its count.
    std::atomic<int> allocations { -1 };
    // The ids as the parameter state hands them over: already built.
    const juce::String low ("stepseqmenv3_strt"), high ("stepseqmenv3_end");
    std::thread automation ([&]
    {
        control.parameterChanged (low, 1.0f); // the first post may size the message queue
        AllocationCounter::start();
        for (int i = 0; i < 50; ++i)
        {
            control.parameterChanged (low, (float) i);
            control.parameterChanged (high, 30.0f);
        }
        allocations = AllocationCounter::stop();
    });
    automation.join();
    EXPECT_EQ (allocations.load(), 0);
    EXPECT_TRUE (control.applied.isEmpty());
    // The last value can be read before delivery: the loop ends with i at 49.
    EXPECT_FLOAT_EQ (control.getLastValue ("stepseqmenv3_strt"), 49.0f);

    torvin_test::deliverPending();
    // The 101 posted changes collapse into one entry per id, each with its last value.
    EXPECT_EQ (control.applied, juce::StringArray ({ "stepseqmenv3_strt=49", "stepseqmenv3_end=30" }));
}

TEST_F (StepRange, RightButtonDragsWriteNothing)
{
    // With the right button held, the slider's change is not passed on, so the parameter keeps 15
    // although 28 was set.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    slider.setMaxValue (28.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (value ("stepseqmenv1_end"), 15.0f);
}

TEST_F (StepRange, DragsAreOneGesturePerParameter)
{
    struct Gestures : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }
        int begins = 0, ends = 0;
    } low, high;
    auto* lowParameter = state().getParameter ("stepseqmenv1_strt");
    auto* highParameter = state().getParameter ("stepseqmenv1_end");
    lowParameter->addListener (&low);
    highParameter->addListener (&high);

    slider.setBounds (0, 0, 200, 20);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    // One press and release must open and close exactly one gesture on both parameters, whichever
    // thumb is nearer.
    slider.mouseDown (torvin_test::EditorFixture::pressOn (slider, left, { -80.0f, 0.0f }));
    slider.mouseUp (torvin_test::EditorFixture::pressOn (slider, {}, { -80.0f, 0.0f }));

    lowParameter->removeListener (&low);
    highParameter->removeListener (&high);
    EXPECT_EQ (low.begins, 1);
    EXPECT_EQ (low.ends, 1);
    EXPECT_EQ (high.begins, 1);
    EXPECT_EQ (high.ends, 1);
}

TEST_F (StepRange, UnknownIdsFallBackAndStayQuiet)
{
    juce::Slider other;
    other.setSliderStyle (juce::Slider::TwoValueHorizontal);
    // Declared after its slider, so it is destroyed first. The missing id must neither break the
    // range nor redirect the write to the valid parameter.
    TwoValueSliderAttachment loose (state(), "no_such_low", "stepseqmenv1_end", other);
    EXPECT_DOUBLE_EQ (other.getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ (other.getMaximum(), 31.0);
    other.setMinValue (3.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (value ("stepseqmenv1_end"), 15.0f);
}
} // namespace
