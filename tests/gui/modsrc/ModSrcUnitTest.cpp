#include <gtest/gtest.h>

#include "gui/modsrc/ModSrcUnit.h"
#include "gui/support/MessagePump.h"

// The tile's first bar waits until the tile is on screen, then is drawn once;
// nothing keeps ticking after that.
TEST (ModSrcUnitOnDesktop, FirstDrawWaitsForTheScreenThenStops)
{
    ModSrcUnit tile ("LFO1", juce::Colour (0xff30a080), "LFO1", false, 0, ModSrcUnit::unipolar, 0);
    tile.setBounds (0, 0, 80, 30);
    tile.setValue (0.5f);
    ASSERT_TRUE (tile.isTimerRunning (ModSrcUnit::firstDrawTimer));

    // Off screen it keeps waiting.
    tile.timerCallback (ModSrcUnit::firstDrawTimer);
    EXPECT_TRUE (tile.isTimerRunning (ModSrcUnit::firstDrawTimer));

    tile.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    tile.setVisible (true);
    ASSERT_TRUE (torvin_test::pumpUntil ([&] { return tile.isShowing(); }, 10000));
    torvin_test::pumpUntil ([&] { return ! tile.isTimerRunning (ModSrcUnit::firstDrawTimer); }, 10000);
    EXPECT_FALSE (tile.isTimerRunning (ModSrcUnit::firstDrawTimer));
    EXPECT_FALSE (tile.getLevelPath().isEmpty());
    tile.removeFromDesktop();
}
