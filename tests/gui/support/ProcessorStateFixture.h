#pragma once

#include <gtest/gtest.h>

#include "MessagePump.h"
#include "core/TorvinAudioProcessor.h"
#include "gui/support/MessagePump.h"

namespace torvin_test
{
// Whether the processor has no restore left to apply and no follow-up of an
// edit (rack order, preset mark, undo step, fade) still waiting on its timer.
inline bool processorFollowUpsDone (const TorvinAudioProcessor& p)
{
    using P = TorvinAudioProcessor;
    for (int id : { P::timerMidiFxOrder, P::timerPresetModified, P::timerUndoGroup, P::timerDeferredRestore,
                    P::timerFadeIn, P::timerUndoCommand, P::timerClearUndo })
        if (p.isTimerRunning (id))
            return false;
    return ! p.isHostStatePending();
}

// A processor whose parameter state and data models the section panels bind
// to, without an editor.
struct ProcessorStateFixture : public ::testing::Test
{
    void SetUp() override
    {
        PluginSettingState::getSettingsOptions().getDefaultFile().deleteFile();
        processor = std::make_unique<TorvinAudioProcessor>();
    }

    // The processor goes last, after the panels a derived fixture holds (their
    // parameter attachments must not outlive its parameters).
    ~ProcessorStateFixture() override
    {
        processor.reset();
        PluginSettingState::getSettingsOptions().getDefaultFile().deleteFile();
    }

    juce::AudioProcessorValueTreeState& state() { return processor->parameters; }

    // The parameter's value in its own range.
    float value (const juce::String& id) { return state().getRawParameterValue (id)->load(); }

    // Sets a parameter as the host does (from its own range).
    void setParameter (const juce::String& id, float v)
    {
        auto* p = state().getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    }

    std::unique_ptr<TorvinAudioProcessor> processor;
};

// Counts the value changes of one parameter.
struct ParameterWriteCounter : public juce::AudioProcessorParameter::Listener
{
    explicit ParameterWriteCounter (juce::RangedAudioParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ParameterWriteCounter() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override { ++writes; }
    void parameterGestureChanged (int, bool) override {}

    juce::RangedAudioParameter& parameter;
    int writes = 0;
};
} // namespace torvin_test
