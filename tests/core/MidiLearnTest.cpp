/*
 * Each MidiLearn test arms learning for a parameter id, feeds controller messages through
 * processBlock and calls timerCallback by hand instead of waiting for the timers. A message that
 * arrives while learning is armed writes the map from controller to id; otherwise it goes to a
 * queue, which the timerControllerQueue callback drains into parameter values. The map reaches the
 * properties file only through a save, so storedEntry reads the file apart from the live map. The
 * last two tests need no processor: one checks the bounds of the map, the other a menu handler
 * that works from its own list of ids.
 */
#include <gtest/gtest.h>

#include "support/TemporaryHome.h"
#include "core/TorvinAudioProcessor.h"

namespace
{
// The settings file is shared by the tests and read by each new processor, so it is deleted on
// both sides of a test; a binding left behind would show up in the next one.
struct MidiLearn : public ::testing::Test
{
    void SetUp() override
    {
        // Must come before the processor is built, because construction already loads saved
        // bindings.
        PluginSettingState::getSettingsOptions().getDefaultFile().deleteFile();
        processor = std::make_unique<TorvinAudioProcessor>();
        processor->setPlayConfigDetails (0, 2, 48000.0, 256);
        processor->timerCallback (TorvinAudioProcessor::timerReady);
        processor->prepareToPlay (48000.0, 256);
    }

    void TearDown() override
    {
        // The processor goes first, so that nothing it might write while being destroyed can
        // outlive the delete. A test that has already reset it is fine, as a second reset does
        // nothing.
        processor.reset();
        PluginSettingState::getSettingsOptions().getDefaultFile().deleteFile();
    }

    // Renders one 256-sample block with the event at sample 10. Learning or queueing is done when
    // this returns, but a queued value reaches its parameter only after applyQueuedControllers.
    void sendController (int controller, int value, int channel = 1)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, controller, value), 10);
        juce::AudioBuffer<float> buffer (2, 256);
        processor->processBlock (buffer, midi);
    }

    // Runs the controller-queue timer as the message thread would after 2 ms.
    void applyQueuedControllers() { processor->timerCallback (TorvinAudioProcessor::timerControllerQueue); }

    // Opens the file afresh on each call, so it sees saved state only. Keys count from one:
    // controller 74 is stored under "midimap75". The fallback text tells an absent key from an
    // entry saved as empty.
    static juce::String storedEntry (int controller)
    {
        juce::PropertiesFile props (PluginSettingState::getSettingsOptions());
        return props.getValue ("midimap" + juce::String (controller + 1), "<missing>");
    }

    // The row found is used as an index unchecked, here and in range, so pass only ids that are in
    // the table.
    float parameter (const char* id) const { return processor->getParameterValue (processor->parameterTable.indexOf (id)); }
    juce::NormalisableRange<float> range (const char* id) const { return processor->parameterTable.ranges[processor->parameterTable.indexOf (id)]; }

    std::unique_ptr<TorvinAudioProcessor> processor;
};
} // namespace

TEST_F (MidiLearn, LearnCycleFromArmingToTheStoredKey)
{
    processor->armMidiLearn ("synth_filter1_cf");
    EXPECT_TRUE (processor->midiLearnArmed.load());
    EXPECT_TRUE (processor->isTimerRunning (TorvinAudioProcessor::timerLearnTimeout));
    EXPECT_EQ (processor->getMidiLearnCcText ("synth_filter1_cf"), "--");

    // A controller on channel 5 completes learning like one on channel 1.
    sendController (74, 64, 5);
    EXPECT_EQ (processor->getMidiCcEntry (74), "synth_filter1_cf");
    EXPECT_FALSE (processor->midiLearnArmed.load());
    EXPECT_EQ (processor->getMidiLearnCcText ("synth_filter1_cf"), "74");
    // The learning message is not applied as a value.
    EXPECT_EQ (processor->getMidiInput().getControllerQueue().getNumReady(), 0);

    // Saved by timer 19, 50 ms later.
    EXPECT_TRUE (processor->isTimerRunning (TorvinAudioProcessor::timerSaveLearn));
    // The live map already holds the binding here, while the file has no key for it until the save
    // runs.
    EXPECT_EQ (storedEntry (74), "<missing>");
    processor->timerCallback (TorvinAudioProcessor::timerSaveLearn);
    EXPECT_EQ (storedEntry (74), "synth_filter1_cf");
    // A save also writes controllers without a binding, as empty text rather than leaving the key
    // out.
    EXPECT_EQ (storedEntry (73), "");

    // A new processor reads the binding back.
    processor.reset();
    TorvinAudioProcessor reloaded;
    EXPECT_EQ (reloaded.getMidiCcEntry (74), "synth_filter1_cf");
    EXPECT_FALSE (reloaded.midiLearnArmed.load());
}

TEST_F (MidiLearn, LearnedControllerMovesItsParameterOnEveryChannel)
{
    processor->armMidiLearn ("synth_filter1_cf");
    sendController (74, 64);
    const auto r = range ("synth_filter1_cf");

    // Learned on channel 1, sent on channel 3: the binding does not depend on the channel. Value 0
    // maps to the start of the range and 127 to its end.
    sendController (74, 0, 3);
    applyQueuedControllers();
    EXPECT_FLOAT_EQ (parameter ("synth_filter1_cf"), r.start);
    EXPECT_EQ (processor->getMidiInput().getControllerQueue().getNumReady(), 0);

    sendController (74, 127);
    applyQueuedControllers();
    EXPECT_FLOAT_EQ (parameter ("synth_filter1_cf"), r.end);

    // Several values in one block: the last one wins.
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 127), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 0), 5);
    juce::AudioBuffer<float> buffer (2, 256);
    processor->processBlock (buffer, midi);
    // Both values are queued rather than merged. They are applied in order, 127 and then 0, which
    // leaves the parameter at the start of its range.
    EXPECT_EQ (processor->getMidiInput().getControllerQueue().getNumReady(), 2);
    applyQueuedControllers();
    EXPECT_FLOAT_EQ (parameter ("synth_filter1_cf"), r.start);
}

TEST_F (MidiLearn, SeveralControllersForOneParameterAndRemoval)
{
    processor->armMidiLearn ("synth_filter1_cf");
    sendController (74, 10);
    processor->armMidiLearn ("synth_filter1_cf");
    sendController (1, 10);

    EXPECT_EQ (processor->getMidiCcEntry (1), "synth_filter1_cf");
    EXPECT_EQ (processor->getMidiCcEntry (74), "synth_filter1_cf");
    // Both controllers stay bound, yet the text names only one of them.
    EXPECT_EQ (processor->getMidiLearnCcText ("synth_filter1_cf"), "1");

    // One call removes one binding, the one the text was showing, so controller 74 comes into
    // view.
    processor->clearMidiMapEntry ("synth_filter1_cf");
    EXPECT_TRUE (processor->getMidiCcEntry (1).isEmpty());
    EXPECT_EQ (processor->getMidiLearnCcText ("synth_filter1_cf"), "74");

    // A controller binds one id: learning another id replaces the entry.
    processor->armMidiLearn ("synth_mastervol");
    sendController (74, 10);
    EXPECT_EQ (processor->getMidiCcEntry (74), "synth_mastervol");
    EXPECT_EQ (processor->getMidiLearnCcText ("synth_filter1_cf"), "--");
}

TEST_F (MidiLearn, ArmingAgainReplacesTheTarget)
{
    processor->armMidiLearn ("synth_filter1_cf");
    processor->armMidiLearn ("synth_mastervol");
    sendController (7, 100);
    EXPECT_EQ (processor->getMidiCcEntry (7), "synth_mastervol");
    EXPECT_EQ (processor->getMidiLearnCcText ("synth_filter1_cf"), "--");
}

TEST_F (MidiLearn, TimeoutEndsLearningAndLeavesTheMap)
{
    // Set directly, without learning, so the loop below can tell an existing entry that survives
    // from one that was wrongly added.
    processor->setMidiCcEntry (20, "synth_mastervol");
    processor->armMidiLearn ("synth_filter1_cf");

    // Timer 17 fires 10 s after arming.
    processor->timerCallback (TorvinAudioProcessor::timerLearnTimeout);
    EXPECT_FALSE (processor->midiLearnArmed.load());
    EXPECT_FALSE (processor->isTimerRunning (TorvinAudioProcessor::timerLearnTimeout));

    sendController (20, 127);
    sendController (21, 127);
    for (int c = 0; c < PluginSettingState::numControllers; ++c)
        EXPECT_EQ (processor->getMidiCcEntry (c), c == 20 ? "synth_mastervol" : "") << c;

    // The controller went to the queue as a value instead.
    ASSERT_EQ (processor->getMidiInput().getControllerQueue().getNumReady(), 2);
    EXPECT_EQ (processor->getMidiInput().getControllerQueue().peek (0).row, processor->parameterTable.indexOf ("synth_mastervol"));
    // The queue holds normalised values: 127 becomes 1.0 here, and is turned into the end of the
    // parameter's range only when applied.
    EXPECT_FLOAT_EQ (processor->getMidiInput().getControllerQueue().peek (0).value, 1.0f);
    // An unbound controller is queued too, with row -1, so the code that drains the queue has to
    // skip such rows.
    EXPECT_EQ (processor->getMidiInput().getControllerQueue().peek (1).row, -1);
    applyQueuedControllers();
    EXPECT_FLOAT_EQ (parameter ("synth_mastervol"), range ("synth_mastervol").end);
}

TEST_F (MidiLearn, StaleIdsAreKeptButTheirValuesDropped)
{
    // The map takes the id without checking it against the table, and saving keeps it.
    processor->setMidiCcEntry (30, "no_such_parameter");
    processor->saveSettings();
    EXPECT_EQ (storedEntry (30), "no_such_parameter");

    sendController (30, 64);
    applyQueuedControllers();
    // The value is taken off the queue even though no parameter receives it, so unknown ids cannot
    // fill the queue.
    EXPECT_EQ (processor->getMidiInput().getControllerQueue().getNumReady(), 0);
    EXPECT_EQ (processor->getMidiCcEntry (30), "no_such_parameter");
}

TEST (MidiLearnMapAccess, OutOfRangeControllersAreIgnored)
{
    PluginSettingState state;
    // -1 and 128 lie just outside the valid range of 0 to 127. The loop below shows that the
    // ignored writes were not clamped onto an end entry.
    state.setMidiCcEntry (-1, "a");
    state.setMidiCcEntry (128, "a");
    EXPECT_TRUE (state.getMidiCcEntry (-1).isEmpty());
    EXPECT_TRUE (state.getMidiCcEntry (128).isEmpty());
    for (int c = 0; c < PluginSettingState::numControllers; ++c)
        EXPECT_TRUE (state.getMidiCcEntry (c).isEmpty());
}

//==============================================================================
namespace
{
// Makes the handler's inherited members public, so the test can read and set its state without
// going through the menu.
struct ExposedHandler : public VxMidiLearnHandler
{
    using VxMidiLearnHandler::handlerCcMap;
    using VxMidiLearnHandler::learnableIds;
    using VxMidiLearnHandler::learning;
    using VxMidiLearnHandler::pendingParameterId;
};

juce::MouseEvent clickOn (juce::Component& component)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, juce::Time(), {}, juce::Time(), 1, false);
}
} // namespace

TEST (VxMidiLearnHandlerTest, IgnoresControlsOutsideItsList)
{
    ExposedHandler handler;
    EXPECT_EQ (handler.handlerCcMap.size(), 128);
    // Has to stop the test here: with an empty list, learnableIds[0] would be an empty string and
    // the later comparison would prove nothing.
    ASSERT_FALSE (handler.learnableIds.isEmpty());

    juce::Component parent, child;
    parent.addAndMakeVisible (child);
    // Controls carry parameter ids, which the list never holds.
    for (auto* id : { "", "synth_filter1_cf", "synth_mastervol" })
    {
        EXPECT_FALSE (handler.learnableIds.contains (id));
        child.setComponentID (id);
        handler.openLearnMenu (clickOn (child));
        EXPECT_TRUE (handler.pendingParameterId.isEmpty()) << id;
        EXPECT_FALSE (handler.isTimerRunning());
    }

    // A listed id on the parent is found through the child.
    parent.setComponentID (handler.learnableIds[0]);
    // The child still carries "synth_mastervol" from the last pass of the loop, so the search has
    // to go on past an id that is set but not listed.
    handler.openLearnMenu (clickOn (child));
    EXPECT_EQ (handler.pendingParameterId, handler.learnableIds[0]);

    // Learning is set by hand, and a single callback must both end it and stop the repeating
    // timer.
    handler.learning = true;
    handler.startTimer (1000);
    handler.timerCallback();
    EXPECT_FALSE (handler.learning);
    EXPECT_FALSE (handler.isTimerRunning());
}
