#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <atomic>
#include <functional>
#include <initializer_list>

// Between the processor and its editor: the values the editor listens to, the
// command messages posted to the open editor, and the processor's timers,
// which run on the message thread whatever the processor defers or repeats.
class EditorBridge : public juce::MultiTimer,
                     private juce::AsyncUpdater
{
public:
    // The display-change flags of the modulator models, set by the audio thread.
    using DisplayFlags = std::array<std::atomic<bool>*, 3>;
    using TimerHandler = std::function<void (int timerId)>;

    // Every firing timer goes to the handler, on the message thread.
    EditorBridge (juce::AudioProcessor& processor, DisplayFlags displayFlags, TimerHandler handler);
    ~EditorBridge() override;

    // Creates each timer id once, so that starting one later (also from the
    // audio thread) finds it in place.
    void createTimers (std::initializer_list<int> timerIds);

    // Posts a command message to the active editor; dropped when none is open.
    void postEditorCommand (int commandId);

    // Sets displayPulse to 1 minus its value read as an int.
    void toggleDisplayPulse();
    // When a display flag is set: clears all of them and toggles displayPulse.
    void pollDisplayFlags();

    // Message thread: refreshCounter + 1, modulo 9000.
    void stepRefreshCounter();
    // Any thread: the step is applied on the message thread, at once when
    // called there.
    void raiseRefreshCounter();

    juce::Value displayPulse;
    juce::Value refreshCounter;
    juce::Value editorSharedValue;
    // Short name of the modulation source under the pointer, "off" when none.
    juce::Value highlightedSource { juce::var ("off") };

private:
    void timerCallback (int timerId) override;
    void handleAsyncUpdate() override;
    void addRefreshSteps (int steps);

    juce::AudioProcessor& processor;
    DisplayFlags displayFlags;
    TimerHandler handler;
    std::atomic<int> pendingRefreshSteps { 0 };

    JUCE_DECLARE_NON_COPYABLE (EditorBridge)
};
