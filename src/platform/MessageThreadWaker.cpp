/*
 * Turns a write to an eventfd into a callback run by the event loop. wake() adds to the
 * descriptor's counter, the loop finds it readable and calls dispatch(), which drains it and runs
 * the callback.
 */
#include "platform/MessageThreadWaker.h"

#include <atomic>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

// Shared with the event loop's copy of the callback, which may outlive the
// waker by one dispatch: the descriptor closes only when both are done.
struct MessageThreadWaker::Channel
{
    explicit Channel (std::function<void()> onWake)
        : fd (eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC)), callback (std::move (onWake)) {}

    ~Channel()
    {
        if (fd >= 0)
            close (fd);
    }

    void dispatch()
    {
        // One read takes the whole count and resets it, so three wakes lead to one callback.
        // Draining comes first, so a wake arriving during the callback causes another dispatch.
        std::uint64_t count = 0;
        [[maybe_unused]] const auto bytes = read (fd, &count, sizeof (count));

        if (open.load (std::memory_order_acquire) && callback)
            callback();
    }

    const int fd;
    const std::function<void()> callback;
    std::atomic<bool> open { true };
};

MessageThreadWaker::MessageThreadWaker (std::function<void()> onWake)
    : channel (std::make_shared<Channel> (std::move (onWake)))
{
    if (isValid())
        juce::LinuxEventLoop::registerFdCallback (channel->fd, [shared = channel] (int) { shared->dispatch(); });
}

MessageThreadWaker::~MessageThreadWaker()
{
    // Cleared before unregistering, so a dispatch that starts later drains the counter without
    // calling back.
    channel->open.store (false, std::memory_order_release);

    if (isValid())
        juce::LinuxEventLoop::unregisterFdCallback (channel->fd);
}

bool MessageThreadWaker::isValid() const noexcept
{
    return channel->fd >= 0;
}

void MessageThreadWaker::wake() noexcept
{
    if (! isValid())
        return;

    const std::uint64_t one = 1;
    [[maybe_unused]] const auto bytes = write (channel->fd, &one, sizeof (one));
}
