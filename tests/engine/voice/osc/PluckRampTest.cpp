#include "engine/voice/osc/PluckRamp.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cstring>

// The ramp gives, bit for bit, what the framework's linear SmoothedValue
// gives, one value at a time and four at a time, through ramps that end
// within a group of four, on a group's edge and long after, and ramps of no
// steps.
TEST (PluckRamp, StepsAsTheFrameworksLinearSmoothedValue)
{
    struct Case { int steps; float from, to; };
    const Case cases[] = {
        { 0, 1.0f, 0.0f }, { 1, 1.0f, 0.0f }, { 3, 1.0f, 0.0f }, { 4, 1.0f, 0.0f }, { 5, 1.0f, 0.0f },
        { 8, 0.3f, -0.7f }, { 480, 1.0f, 0.0f }, { 9601, 1.0f, 0.0f }, { 7, 2.0f, 2.0f },
    };

    for (const auto& c : cases)
        for (const bool inFours : { false, true })
        {
            SCOPED_TRACE (testing::Message() << c.steps << " steps, " << (inFours ? "four at a time" : "one at a time"));
            juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> expected;
            PluckRamp ramp;
            expected.reset (c.steps);
            ramp.reset (c.steps);
            expected.setCurrentAndTargetValue (c.from);
            ramp.setCurrentAndTargetValue (c.from);
            expected.setTargetValue (c.to);
            ramp.setTargetValue (c.to);

            for (int i = 0; i < c.steps + 12; i += 4)
            {
                ASSERT_EQ (ramp.isSmoothing(), expected.isSmoothing()) << i;
                float got[4];
                if (inFours)
                    ramp.nextFour (got[0], got[1], got[2], got[3]);
                else
                    for (auto& g : got)
                        g = ramp.getNextValue();

                for (int k = 0; k < 4; ++k)
                {
                    const float want = expected.getNextValue();
                    ASSERT_EQ (std::memcmp (&got[k], &want, sizeof (float)), 0) << "value " << i + k << ": " << got[k] << " for " << want;
                }
            }
            EXPECT_EQ (ramp.getCurrentValue(), expected.getCurrentValue());
            EXPECT_EQ (ramp.getTargetValue(), expected.getTargetValue());
        }
}
