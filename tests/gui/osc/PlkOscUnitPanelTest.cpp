#include <gtest/gtest.h>

#include "OscSectionFixture.h"

// The string knobs of the Pluck OSC units at the editor's size: their
// modulation slots are large enough for the add icon and the source names to
// read, side by side inside the knob and clear of the decay row below.
namespace torvin_test
{
TEST_F (OscSectionFixture, PluckStringKnobSlotsReadAtFullSize)
{
    constexpr int smallestSlot = 12;
    showMode (5);
    for (auto& unit : section->pluckPanel().units)
    {
        ASSERT_FALSE (unit.getBounds().isEmpty());
        for (auto* knob : { &unit.treble, &unit.position, &unit.body })
        {
            const auto first = knob->slots[0].getBounds(), second = knob->slots[1].getBounds();
            const auto caption = knob->mainKnob.getName();
            for (auto slot : { first, second })
            {
                EXPECT_GE (juce::jmin (slot.getWidth(), slot.getHeight()), smallestSlot) << caption << " " << slot.toString();
                EXPECT_TRUE (knob->getLocalBounds().contains (slot)) << caption;
                EXPECT_LE (knob->getBounds().getBottom(), unit.decayLabel.getY()) << caption;
            }
            EXPECT_FALSE (first.intersects (second)) << caption;
        }
    }
}
} // namespace torvin_test
