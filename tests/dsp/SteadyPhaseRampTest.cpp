#include "dsp/phase/SteadyPhaseRamp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// The ramp is the serial wrapped sum bit for bit, leaves the phase at its last
// value and writes nothing past count; the advance alone ends at that value.
TEST (SteadyPhaseRamp, WritesTheSerialSumBitForBit)
{
    struct Case { float start, step; };
    const Case cases[] = { { 0.5f, 0x1.0p-24f * 3.0f }, { 0.25f, 0x1.0p-20f }, { 0.75f, 0.0f }, { 1.0e-3f, 0x1.0p-30f * 7.0f },
                           { 0.0f, 0.05f }, { 0.9f, 3355.0f * 0x1.0p-25f }, { 0.99999994f, 0.3f },
                           { 0.49f, 0x1.0p-12f }, { 0.1f, 0.0003f }, { 0.2f, 0x1.0p-25f } };

    for (const auto& c : cases)
        for (const int count : { 0, 1, 7, 8, 9, 16, 255, 5000 })
        {
            SCOPED_TRACE (testing::Message() << "start " << c.start << ", step " << c.step << ", count " << count);
            std::vector<float> out ((size_t) count + 1, -5.0f);
            float phase = c.start;
            vxdsp::fillSteadyPhaseRamp (out.data(), c.step, phase, count);

            float expected = c.start;
            for (int j = 0; j < count; ++j)
            {
                expected += c.step;
                if (expected >= 1.0f)
                    expected -= 1.0f;
                ASSERT_EQ (std::memcmp (&expected, &out[(size_t) j], sizeof (float)), 0) << "sample " << j;
            }
            EXPECT_EQ (std::memcmp (&expected, &phase, sizeof (float)), 0);
            EXPECT_EQ (out[(size_t) count], -5.0f);

            float advanced = c.start;
            vxdsp::advanceSteadyPhaseRamp (c.step, advanced, count);
            EXPECT_EQ (std::memcmp (&expected, &advanced, sizeof (float)), 0) << "advanced without writing";
        }
}

// Over a sweep of increments and starts, with ranges whose steps end part-way
// through a group of eight, block ends inside a range and many wraps.
TEST (SteadyPhaseRamp, SweepOfIncrementsWritesTheSerialSum)
{
    for (float step = 1.0e-6f; step < 1.0f / 40.0f; step *= 1.37f)
        for (const float start : { 0.0f, 0.3f, 0.99f })
            for (const int count : { 13, 256, 1031 })
            {
                std::vector<float> out ((size_t) count + 8, -5.0f);
                float phase = start;
                vxdsp::fillSteadyPhaseRamp (out.data(), step, phase, count);

                float expected = start;
                for (int j = 0; j < count; ++j)
                {
                    expected += step;
                    if (expected >= 1.0f)
                        expected -= 1.0f;
                    ASSERT_EQ (std::memcmp (&expected, &out[(size_t) j], sizeof (float)), 0)
                        << "step " << step << " start " << start << " count " << count << " sample " << j;
                }
                EXPECT_EQ (std::memcmp (&expected, &phase, sizeof (float)), 0);
                for (size_t j = (size_t) count; j < out.size(); ++j)
                    EXPECT_EQ (out[j], -5.0f);
            }
}
