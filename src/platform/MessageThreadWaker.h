#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

// Wakes the message thread from any thread, the audio thread included, with
// one write to an event descriptor that the framework's event loop watches:
// no lock, no allocation. The callback runs on the message thread, once for
// any number of wakes since it last ran. Destroy it on the message thread or
// while holding the message manager's lock.
class MessageThreadWaker
{
public:
    explicit MessageThreadWaker (std::function<void()> onWake);
    ~MessageThreadWaker();

    // False when the system gave no descriptor; wake() then does nothing.
    bool isValid() const noexcept;

    // Any thread.
    void wake() noexcept;

private:
    struct Channel;
    std::shared_ptr<Channel> channel;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadWaker)
};
