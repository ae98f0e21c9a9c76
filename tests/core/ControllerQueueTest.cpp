#include <gtest/gtest.h>

#include "core/ControllerQueue.h"

#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{
struct Applied
{
    float value;
    int row;
};

std::vector<Applied> drainAll (ControllerQueue& queue)
{
    std::vector<Applied> applied;
    queue.drain ([&] (const ControllerQueue::Entry& e) { applied.push_back ({ e.value, e.row }); });
    return applied;
}
} // namespace

TEST (ControllerQueue, AFullQueueKeepsTheLatestValueOfEachController)
{
    auto queue = std::make_unique<ControllerQueue>();
    const int fits = ControllerQueue::capacity - 1;

    // Controller 7 fills the FIFO; then 7, 74 and an unmapped 3 overflow.
    for (int i = 0; i < fits; ++i)
        queue->push (7, (float) i, 100);
    EXPECT_EQ (queue->getNumReady(), fits);
    queue->push (7, 5000.0f, 100);
    queue->push (74, 1.0f, 200);
    queue->push (3, 0.5f, -1);
    queue->push (7, 5001.0f, 100);
    queue->push (74, 2.0f, 201);
    EXPECT_EQ (queue->getNumReady(), fits);
    EXPECT_EQ (queue->getNumReplaced(), 2);

    const auto applied = drainAll (*queue);
    ASSERT_EQ ((int) applied.size(), fits + 3);
    for (int i = 0; i < fits; ++i)
        ASSERT_EQ (applied[(size_t) i].value, (float) i) << i;
    // After the FIFO's contents, in controller order, each with the row it was sent for.
    EXPECT_EQ (applied[(size_t) fits].row, -1);
    EXPECT_EQ (applied[(size_t) fits + 1].value, 5001.0f);
    EXPECT_EQ (applied[(size_t) fits + 1].row, 100);
    EXPECT_EQ (applied[(size_t) fits + 2].value, 2.0f);
    EXPECT_EQ (applied[(size_t) fits + 2].row, 201);

    // Emptied, it queues in order again.
    queue->push (7, 1.0f, 100);
    queue->push (7, 2.0f, 100);
    EXPECT_EQ (queue->peek (1).value, 2.0f);
    const auto again = drainAll (*queue);
    ASSERT_EQ (again.size(), 2u);
    EXPECT_EQ (again[0].value, 1.0f);
    EXPECT_EQ (again[1].value, 2.0f);
    EXPECT_TRUE (drainAll (*queue).empty());
}

// An audio thread pushing rising values while the message thread drains at
// its own pace: no controller ever goes back to an older value, and each ends
// at the last one sent.
TEST (ControllerQueue, ValuesNeverGoBackWhileBothThreadsRun)
{
    auto queue = std::make_unique<ControllerQueue>();
    constexpr int controllers = 4;
    constexpr int perController = 50000;
    std::atomic<bool> producing { true };

    std::thread audio ([&]
    {
        for (int i = 1; i <= perController; ++i)
            for (int c = 0; c < controllers; ++c)
                queue->push (c, (float) i, c);
        producing = false;
    });

    std::array<float, controllers> last {};
    bool backwards = false;
    auto apply = [&] (const ControllerQueue::Entry& e)
    {
        ASSERT_TRUE (juce::isPositiveAndBelow (e.row, controllers));
        backwards = backwards || e.value < last[(size_t) e.row];
        last[(size_t) e.row] = e.value;
    };
    for (int round = 0; producing.load(); ++round)
    {
        queue->drain (apply);
        if (round % 7 == 0)
            std::this_thread::yield();
    }
    audio.join();
    queue->drain (apply);

    EXPECT_FALSE (backwards);
    for (int c = 0; c < controllers; ++c)
        EXPECT_EQ (last[(size_t) c], (float) perController) << c;
}
