#include <gtest/gtest.h>

#include "gui/support/MessagePump.h"
#include "gui/toolkit/WatchTick.h"

#include <memory>


// Every registered check runs on the one clock, which runs only while a check
// is registered; a check that removes another on the tick leaves it unrun.
TEST (WatchTick, ChecksShareOneClockThatRunsWhileAnyIsRegistered)
{
    EXPECT_FALSE (WatchTick::isClockRunning());

    int firstRuns = 0, secondRuns = 0;
    std::unique_ptr<WatchTick> second;
    auto first = std::make_unique<WatchTick> ([&]
    {
        ++firstRuns;
        second.reset();
    });
    second = std::make_unique<WatchTick> ([&] { ++secondRuns; });
    EXPECT_TRUE (WatchTick::isClockRunning());

    ASSERT_TRUE (torvin_test::pumpUntil ([&] { return firstRuns > 0; }));
    EXPECT_EQ (firstRuns, 1);
    EXPECT_EQ (secondRuns, 0) << "removed by the first check on the same tick";
    EXPECT_TRUE (WatchTick::isClockRunning());

    first.reset();
    EXPECT_FALSE (WatchTick::isClockRunning());
}
