#pragma once

#include <juce_events/juce_events.h>

#include "platform/MessageThreadWaker.h"

#include <atomic>
#include <vector>

// The editor's controls follow changes from other threads (a host's
// automation) once per frame: such a change only marks its control, and one
// pass on the message thread brings every marked control up to date, however
// often its parameter changed since the last pass. Shared by every open
// editor of the process.
class ParameterFrame : private juce::AsyncUpdater,
                       private juce::Timer
{
public:
    static constexpr int frameIntervalMs = 33;

    // Something that follows a parameter; `pending` belongs to the frame.
    struct Client
    {
        virtual ~Client() = default;
        virtual void applyPendingChange() = 0;
        std::atomic<bool> pending { false };
    };

    ParameterFrame() = default;
    ~ParameterFrame() override;

    // Message thread.
    void add (Client& client);
    void remove (Client& client);

    // Any thread, the audio thread included: the client's next pass is due;
    // no lock, no allocation, one wake of the message thread per frame.
    void markPending (Client& client) noexcept;

    // Message thread: the passes run so far.
    int getNumPasses() const noexcept { return numPasses; }

private:
    void handleAsyncUpdate() override;
    void woken();
    void timerCallback() override;
    void runPass();

    // Posting a message would allocate on the audio thread: the message
    // thread is woken through a descriptor of its own (a posted update only
    // where the system gave none).
    MessageThreadWaker waker { [this] { woken(); } };
    std::vector<Client*> clients;
    std::atomic<bool> scheduled { false };
    juce::uint32 lastPassMs = 0;
    int numPasses = 0;
    int passDepth = 0;
    bool clientsRemoved = false;

    JUCE_DECLARE_NON_COPYABLE (ParameterFrame)
};
