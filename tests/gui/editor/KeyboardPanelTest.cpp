/*
 * Drives the keyboard page at the bottom of a real editor and checks it from both ends: the bounds
 * and pixels it shows, and the MIDI values that reach the processor. A wheel move made with
 * synchronous notification goes into a queue, one processed block turns the queue into MIDI, and
 * the processor's wheel display values show what arrived. The opposite direction starts at those
 * display values and a pending flag, which command 0 of the editor carries to the wheels. Layout
 * and painting tests size the page first, since bounds and line positions depend on it.
 */
#include <gtest/gtest.h>

#include "gui/editor/Torvin_MainPanel.h"
#include "gui/support/EditorFixture.h"
#include "gui/support/LookPainting.h"

namespace
{
using torvin_test::EditorFixture;
using R = juce::Rectangle<int>;

// Both accessors walk down from the current editor at each call, so the references they return
// hold only as long as that editor lives.
struct KeyboardPage : public EditorFixture
{
    KeyboardPbPortPanel& page() { return editor->getMainPanel()->bottomPanel.keyboardPage; }
    KeyboardPanel& keys() { return page().keyboardPanel; }

    // Runs one block so the wheel queues turn into MIDI, as read back by the
    // processor's own wheel display values.
    void runBlock()
    {
        // The processor is prepared for 64 samples before the block runs, and the buffer below has
        // the same length. The ready timer is called by hand between the two, so the test need not
        // wait for a message loop.
        processor->prepareToPlay (44100.0, 64);
        processor->timerCallback (TorvinAudioProcessor::timerReady);
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }
};

TEST_F (KeyboardPage, LayoutAtThePageSize)
{
    // Setting the size lays the children out at once, so the bounds can be read straight away.
    // They are relative to the direct parent: the keyboard panel ends at 111 + 997 = 1108, two
    // pixels short of the page's 1110, while the wheels and keys are placed inside that panel.
    page().setSize (1110, 223);
    EXPECT_EQ (keys().getBounds(), R (111, 2, 997, 219));
    EXPECT_EQ (page().pbRangePortPanel.getBounds(), R (15, 24, 95, 175));
    // Notes 36 to 96 are five octaves and a closing C, 5 * 7 + 1 = 36 white keys. The keyboard is
    // 864 wide, and 864 / 36 = 24, just below the expected key width.
    EXPECT_NEAR (keys().keyboard.getKeyWidth(), 24.01f, 0.01f);
    EXPECT_EQ (keys().masterPanel.getBounds(), R (114, 10, 401, 50));
    EXPECT_EQ (keys().keyboard.getBounds(), R (114, 70, 864, 136));
    EXPECT_EQ (keys().pbCaption.getBounds(), R (12, 11, 37, 17));
    EXPECT_EQ (keys().mwCaption.getBounds(), R (58, 11, 37, 17));
    EXPECT_EQ (keys().pitchWheel.getBounds(), R (12, 31, 37, 168));
    EXPECT_EQ (keys().modWheel.getBounds(), R (58, 31, 37, 168));
}

TEST_F (KeyboardPage, CompactFormBesideTheBottomRightPanel)
{
    // The compact flag goes in before the size, so the layout that the new size sets off already
    // uses it. At 339 pixels and 23.57 per key, about 14 white keys are visible, a little over two
    // octaves from note 36.
    page().setCompactKeyboard (true);
    page().setSize (570, 223);
    EXPECT_NEAR (keys().keyboard.getKeyWidth(), 23.57f, 0.01f);
    EXPECT_EQ (keys().masterPanel.getBounds(), R (114, 10, 335, 50));
    EXPECT_EQ (keys().keyboard.getBounds(), R (114, 70, 339, 136));
    EXPECT_EQ (keys().keyboard.getLowestVisibleKey(), 36);

    // Through the main panel: shown, then hidden again.
    auto& main = *editor->getMainPanel();
    main.showBottomModPanel (0);
    EXPECT_TRUE (keys().compactKeyboard);
    EXPECT_EQ (keys().keyboard.getLowestVisibleKey(), 36);
    main.hideBottomModPanel();
    EXPECT_FALSE (keys().compactKeyboard);
    EXPECT_EQ (keys().keyboard.getRangeStart(), 36);
    EXPECT_EQ (keys().keyboard.getRangeEnd(), 96);
    // Back in the full form, the 36 white keys must fill the width again; a key width left over
    // from the compact form would fail here.
    EXPECT_NEAR (keys().keyboard.getKeyWidth() * 36.0f, (float) keys().keyboard.getWidth(), 1.0f);
}

TEST (KeyboardWheels, QueueValuesAreLimited)
{
    // The wheel's centre is the MIDI centre 8192; the ends are 0 and 16383.
    const std::pair<double, float> bends[] = { { 0.0, 0.0f },     { 0.25, 4096.0f },  { 0.5, 8192.0f },
                                               { 1.0, 16383.0f }, { 2.0, 16383.0f },  { -1.0, 0.0f },
                                               { std::numeric_limits<double>::quiet_NaN(), 8192.0f } };
    // Positions beyond either end take the value of that end, so 2.0 gives 16383, the largest
    // 14-bit number. NaN compares false with both limits and would slip through a plain clamp; it
    // has to come out as 8192, which is no bend at all.
    for (const auto& [wheel, value] : bends)
        EXPECT_FLOAT_EQ (KeyboardPanel::pitchBendQueueValue (wheel), value) << "wheel " << wheel;
    // The modulation wheel has a 7-bit range, 0 to 127, and is limited at its ends in the same
    // way.
    EXPECT_FLOAT_EQ (KeyboardPanel::modWheelQueueValue (1.0), 127.0f);
    EXPECT_FLOAT_EQ (KeyboardPanel::modWheelQueueValue (-0.5), 0.0f);
}

TEST_F (KeyboardPage, WheelsReachTheProcessorAndThePitchWheelSpringsBack)
{
    // The notification is synchronous so that the value is queued before the block runs. An
    // asynchronous one would wait for the message loop, and the block would find nothing.
    keys().pitchWheel.setValue (1.0, juce::sendNotificationSync);
    runBlock();
    EXPECT_EQ (processor->getMidiInput().pitchWheelDisplayValue.load(), 16383);

    // Releasing the mouse puts the wheel back to 0.5, and that move has to be queued too. Without
    // it the display value would stay at 16383 and the notes would remain bent after the release.
    keys().pitchWheel.mouseUp (pressOn (keys().pitchWheel, leftButton()));
    EXPECT_DOUBLE_EQ (keys().pitchWheel.getValue(), 0.5);
    runBlock();
    EXPECT_EQ (processor->getMidiInput().pitchWheelDisplayValue.load(), 8192);

    keys().modWheel.setValue (1.0, juce::sendNotificationSync);
    runBlock();
    EXPECT_EQ (processor->getMidiInput().modWheelDisplayValue.load(), 127);
    // The wheel is released at 0.0, away from the middle, so a spring back to 0.5 like the pitch
    // wheel's would show up both in the slider and in the display value.
    keys().modWheel.setValue (0.0, juce::sendNotificationSync);
    keys().modWheel.mouseUp (pressOn (keys().modWheel, leftButton()));
    EXPECT_DOUBLE_EQ (keys().modWheel.getValue(), 0.0);
    runBlock();
    EXPECT_EQ (processor->getMidiInput().modWheelDisplayValue.load(), 0);
}

// A bend that comes in as MIDI may move the slider but must not be sent out again by it, or the
// display would feed its own input.
TEST_F (KeyboardPage, IncomingBendMovesTheWheelWithoutQueueingItBack)
{
    processor->getMidiInput().pitchWheelDisplayValue = 16383;
    processor->getMidiInput().pitchWheelDisplayPending = true;
    editor->handleCommandMessage (0);
    EXPECT_DOUBLE_EQ (keys().pitchWheel.getValue(), 1.0);

    // The display value is reset to 0 as a marker while the slider still stands at 1.0. Had the
    // slider queued its move, the next block would write 16383 over the marker and raise the
    // pending flag again.
    processor->getMidiInput().pitchWheelDisplayValue = 0;
    processor->getMidiInput().pitchWheelDisplayPending = false;
    runBlock();
    EXPECT_FALSE (processor->getMidiInput().pitchWheelDisplayPending.load());
    EXPECT_EQ (processor->getMidiInput().pitchWheelDisplayValue.load(), 0);
}

TEST_F (KeyboardPage, KeyboardCoversNotes36To96AndIgnoresTheComputerKeyboard)
{
    auto& k = keys().keyboard;
    EXPECT_EQ (k.getRangeStart(), 36);
    EXPECT_EQ (k.getRangeEnd(), 96);
    EXPECT_FALSE (k.getWantsKeyboardFocus());
    // The letter a is among the note keys the framework's keyboard component maps by default, so a
    // false result shows that this mapping is not in effect and that the key press travels on.
    EXPECT_FALSE (k.keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (keys().pitchWheel.getTooltip(), "Pitchbend");
    EXPECT_EQ (keys().modWheel.getTooltip(), "Modulation Wheel");
}

TEST_F (KeyboardPage, WheelsDrawTheirPositionLineAtEveryValue)
{
    // This gives both wheels their 37 by 168 bounds, from which the expected rows below are worked
    // out.
    page().setSize (1110, 223);
    const struct
    {
        juce::Slider* wheel;
        double value;
    } cases[] = { { &keys().modWheel, 0.0 }, { &keys().modWheel, 0.5 }, { &keys().modWheel, 1.0 },
                  { &keys().pitchWheel, 0.5 }, { &keys().pitchWheel, 0.0 }, { &keys().pitchWheel, 1.0 } };

    for (const auto& c : cases)
    {
        auto& wheel = *c.wheel;
        wheel.setValue (c.value, juce::dontSendNotification);
        const auto image = lookpaint::paint (wheel);

        // The brightest row inside the frame is the position line.
        int lineRow = -1;
        // Starting below zero lets the first scanned row win, and the strict comparison further
        // down keeps the topmost of equally bright rows.
        float lineBrightness = -1.0f;
        for (int y = 1; y < image.getHeight() - 1; ++y)
        {
            float sum = 0.0f;
            // Three columns are skipped on either side to keep the frame out of the mean.
            // Weighting by alpha makes transparent pixels count as dark.
            for (int x = 3; x < image.getWidth() - 3; ++x)
                sum += image.getPixelAt (x, y).getPerceivedBrightness() * image.getPixelAt (x, y).getFloatAlpha();
            const float mean = sum / (float) (image.getWidth() - 6);
            if (mean > lineBrightness)
            {
                lineBrightness = mean;
                lineRow = y;
            }
        }

        // Value 1 is at the top and value 0 at the bottom, inside a one pixel frame. For a height
        // of 168, value 0.5 gives 1 + 166 * 0.5 = 84 and value 0 gives 167, one past the last
        // scanned row, which the tolerance of 2 allows for.
        const float expectedRow = 1.0f + (float) (wheel.getHeight() - 2) * (1.0f - (float) c.value);
        EXPECT_NEAR ((float) lineRow, expectedRow, 2.0f) << wheel.getName() << " at " << c.value;
        // Even a wheel without a line has some brightest row, so the row found must also stand out
        // clearly from the background colour.
        EXPECT_GT (lineBrightness, wheel.findColour (juce::Slider::backgroundColourId).getPerceivedBrightness() + 0.3f)
            << wheel.getName() << " at " << c.value;
    }
}

// The keys look at the keyboard state on the displays' shared frame, and only
// while the keyboard can be seen; the framework's own timer stays stopped.
TEST (KeyboardKeys, FollowTheStateOnlyWhileShown)
{
    // The state and the parent are declared ahead of the keyboard, so they are destroyed after it.
    juce::MidiKeyboardState state;
    juce::Component parent;
    parent.setVisible (true);
    CustomKeyComp keyboard (state);
    EXPECT_FALSE (keyboard.keyStateTimer().isTimerRunning());
    EXPECT_FALSE (keyboard.isWatchingKeys()) << "not visible";

    // The parent is never put on the desktop, so watching depends on the visible flags and on
    // having a parent, not on a real window being on screen.
    parent.addAndMakeVisible (keyboard);
    EXPECT_TRUE (keyboard.isWatchingKeys());
    EXPECT_TRUE (SharedTick::isClockRunning (SharedTick::displayFrameMs));
    keyboard.setVisible (false);
    EXPECT_FALSE (keyboard.isWatchingKeys());
    EXPECT_FALSE (keyboard.keyStateTimer().isTimerRunning());
}

TEST_F (KeyboardPage, KeysDrawTheirBodiesOverTheSeparator)
{
    auto& k = keys().keyboard;
    juce::Image image (juce::Image::ARGB, 40, 100, true);
    {
        juce::Graphics g (image);
        // The colours handed in are default ones, which are transparent, so the opaque pixels
        // checked below come from the drawing methods themselves. The graphics context ends with
        // the inner block, before the pixels are read.
        k.drawWhiteNote (60, g, { 0.0f, 0.0f, 20.0f, 100.0f }, false, false, {}, {});
        k.drawBlackNote (61, g, { 20.0f, 0.0f, 20.0f, 100.0f }, false, false, {});
    }
    EXPECT_EQ (image.getPixelAt (10, 50).getARGB(), 0xffeeeeeeu);
    EXPECT_EQ (image.getPixelAt (0, 50).getARGB(), 0xff040404u);
    EXPECT_EQ (image.getPixelAt (30, 50).getARGB(), 0xff454545u);
    // An up black key is 0.9 of its full length.
    EXPECT_EQ (image.getPixelAt (30, 95).getARGB(), 0xff040404u);
}
} // namespace
