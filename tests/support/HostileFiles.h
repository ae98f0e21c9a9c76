#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace torvin_test
{
// Files a careless user may leave in a preset folder.
inline bool makeFifo (const juce::File& file) { return ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0; }

inline bool linkTo (const juce::File& link, const char* target)
{
    return ::symlink (target, link.getFullPathName().toRawUTF8()) == 0;
}

// An XML text `depth` elements deep below a `rootTag` element.
inline juce::String deeplyNested (const juce::String& rootTag, int depth)
{
    return "<?xml version=\"1.0\"?>\n<" + rootTag + ">" + juce::String::repeatedString ("<a>", depth)
         + juce::String::repeatedString ("</a>", depth) + "</" + rootTag + ">\n";
}

// Runs `call` and reports whether it returned without anyone writing to the
// FIFO. Should the call still run once `patienceMs` has passed, a watchdog
// opens and closes the FIFO's writing end, again and again until the call
// returns: that ends each blocked open or read with an end of file, so the
// test finishes and fails instead of hanging.
template <typename Call>
bool returnsWithoutWriter (const juce::File& fifo, Call&& call, int patienceMs = 10000)
{
    std::mutex mutex;
    std::condition_variable returned;
    bool done = false, released = false;

    std::thread watchdog ([&]
    {
        std::unique_lock<std::mutex> lock (mutex);
        if (returned.wait_for (lock, std::chrono::milliseconds (patienceMs), [&] { return done; }))
            return;

        released = true;
        while (! done)
        {
            lock.unlock();
            const int fd = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close (fd);
            lock.lock();
            returned.wait_for (lock, std::chrono::milliseconds (20), [&] { return done; });
        }
    });

    call();
    {
        const std::lock_guard<std::mutex> lock (mutex);
        done = true;
    }
    returned.notify_all();
    watchdog.join();
    return ! released;
}
} // namespace torvin_test
