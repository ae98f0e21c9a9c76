// The transposer's two-octave picker and the note chance's target keys.

#include "gui/midifxunits/MidiFxUnitFixture.h"

namespace
{
using MidiFxUnitPanels = torvin_test::MidiFxUnitFixture;
} // namespace

// The expected positions come from whole-pixel arithmetic at a fixed size, so a change in the
// margins, the gaps or the rounding shows up here first.
TEST_F (MidiFxUnitPanels, TwoOctavePickerLayout)
{
    myMidiKeyComp2 keys;
    keys.setSize (291, 40);
    // The keys 0 to 24 include fifteen white ones. At 17 pixels each with one-pixel gaps they take
    // 15 * 17 + 14 = 269 of the 291 pixels, which leaves 11 on either side; the second key
    // therefore starts at 11 + 17 + 1 = 29.
    EXPECT_EQ (keys.whiteKeys[0].getBounds(), juce::Rectangle<int> (11, 1, 17, 38));
    EXPECT_EQ (keys.whiteKeys[1].getX(), 29);
    EXPECT_EQ (keys.blackKeys[0].getWidth(), 13);
    // A black key sits on the right edge of the white key it follows.
    EXPECT_EQ (keys.blackKeys[0].getX(), 11 + 17 - 6);
    // 0.33 of 38 is 12.54, cut to 12, so a black key is 26 pixels high.
    EXPECT_EQ (keys.blackKeys[0].getHeight(), 38 - (int) (0.33f * 38.0f));

    myMidiKeyComp one;
    one.setSize (120, 50);
    // 0.14 of 118 is 16.52, cut to 16; seven keys of that width with six gaps come to 118 again.
    const int c = (int) (0.14f * 118.0f);
    EXPECT_EQ (one.whiteKeys[0].getWidth(), c);
    EXPECT_EQ (one.whiteKeys[1].getX() - one.whiteKeys[0].getX(), c + 1);
}

TEST_F (MidiFxUnitPanels, TransposerKeysAndKnobShowOneAmount)
{
    transp->setSize (200, 150);
    struct Case
    {
        int semitone;
        float amount;
        const char* text;
    };
    // The amount is the key's number minus 12, so key 12 in the middle stands for no
    // transposition. A positive amount is shown with its plus sign.
    for (auto c : { Case { 0, -12, "-12 st" }, Case { 12, 0, "0 st" }, Case { 24, 12, "+12 st" } })
    {
        transp->keys.keyForSemitone (c.semitone).triggerClick();
        // triggerClick only posts the click, so the checks must wait until the message queue has
        // been worked off.
        torvin_test::deliverPending();
        EXPECT_EQ (value ("fx_tp"), c.amount);
        EXPECT_EQ (transp->tpKnob.knob.getTextFromValue (transp->tpKnob.knob.getValue()), juce::String (c.text));
        EXPECT_EQ (transp->keys.getPressedKey(), c.semitone);
    }

    // A click on the pressed key writes again.
    transp->keys.keyForSemitone (24).triggerClick();
    torvin_test::deliverPending();
    EXPECT_EQ (transp->keys.getPressedKey(), 24);

    // Turning the knob presses the matching key (G above middle C for +7).
    setParameter ("fx_tp", 7.0f);
    torvin_test::deliverPending();
    EXPECT_EQ (transp->keys.getPressedKey(), 19);
    // Key 19 is the fifth white key of the upper octave, which gives the index 7 + 4 = 11.
    EXPECT_TRUE (transp->keys.whiteKeys[11].getToggleState());
}

TEST_F (MidiFxUnitPanels, TransposerKeysCatchUpWhenSwitchedBackOn)
{
    // While the unit is off the keys ignore clicks and do not follow; once it
    // is on again they show the amount, and a click on the key shown before
    // still writes.
    setParameter ("fx_tp", 2.0f);
    torvin_test::deliverPending();
    ASSERT_EQ (transp->keys.getPressedKey(), 14);

    transp->powerButton.setToggleState (false, juce::sendNotification);
    // Key 5 would write -7 if the click got through.
    transp->keys.keyForSemitone (5).triggerClick();
    torvin_test::deliverPending();
    EXPECT_EQ (value ("fx_tp"), 2.0f);

    setParameter ("fx_tp", -3.0f);
    torvin_test::deliverPending();
    // -3 belongs to key 9, but the keys go on showing 14 while the unit is off.
    EXPECT_EQ (transp->keys.getPressedKey(), 14);

    transp->powerButton.setToggleState (true, juce::sendNotification);
    torvin_test::deliverPending();
    EXPECT_EQ (transp->keys.getPressedKey(), 9);

    // Key 14 was shown before the unit went off. Keys that still took it for the current one would
    // drop this click and leave the amount at -3.
    transp->keys.keyForSemitone (14).triggerClick();
    torvin_test::deliverPending();
    EXPECT_EQ (value ("fx_tp"), 2.0f);
}

// A number outside 0 to 24 selects the nearest end key.
TEST_F (MidiFxUnitPanels, KeySelectionIsClamped)
{
    transp->keys.selectKey (99);
    torvin_test::deliverPending();
    EXPECT_EQ (transp->keys.getPressedKey(), 24);
    transp->keys.selectKey (-5);
    torvin_test::deliverPending();
    EXPECT_EQ (transp->keys.getPressedKey(), 0);
}

TEST_F (MidiFxUnitPanels, ChanceKeysToggleAndRestoreOneByOne)
{
    // The parameter ids count from 1 and the pitch classes from 0, so F sharp, class 6, is
    // tarkey7.
    auto& fSharp = chance->keys.keyForPitchClass (6);
    ASSERT_TRUE (fSharp.getToggleState());
    fSharp.triggerClick();
    torvin_test::deliverPending();
    EXPECT_EQ (value ("fx_chance_tarkey7"), 0.0f);
    EXPECT_EQ (value ("fx_chance_tarkey6"), 1.0f);

    juce::ValueTree unit ("MidiFX_Chance");
    // The values are texts, as they are after reading XML. A key without a property, such as
    // tarkey3, keeps its state.
    unit.setProperty ("fx_chance_tarkey7", "1", nullptr);
    unit.setProperty ("fx_chance_tarkey2", "0", nullptr);
    chance->loadUnitState (unit);
    EXPECT_EQ (value ("fx_chance_tarkey7"), 1.0f);
    EXPECT_EQ (value ("fx_chance_tarkey2"), 0.0f);
    EXPECT_EQ (value ("fx_chance_tarkey3"), 1.0f);

    unit = juce::ValueTree ("MidiFX_Chance");
    // A half counts as off: it neither rounds up nor leaves the 1 loaded before.
    unit.setProperty ("fx_chance_tarkey7", "0.5", nullptr);
    chance->loadUnitState (unit);
    EXPECT_EQ (value ("fx_chance_tarkey7"), 0.0f);
}

TEST_F (MidiFxUnitPanels, KeyColoursFollowTheTheme)
{
    auto& p = *transp->palette;
    transp->keys.setKeyColours (0);
    EXPECT_EQ (transp->keys.whiteKeys[0].onColour, juce::Colour (0xffe4dd43));
    transp->keys.setKeyColours (3);
    EXPECT_EQ (transp->keys.blackKeys[0].onColour, p.getColour (24, 3));
    EXPECT_EQ (transp->keys.whiteKeys[0].offColour, p.getColour (32, 3).brighter (3.0f));
    // Nothing set colours on the chance keys in this test, so they still have those of theme 0.
    EXPECT_EQ (chance->keys.blackKeys[0].backgroundColour, p.getColour (32, 0).darker (1.0f));
}
