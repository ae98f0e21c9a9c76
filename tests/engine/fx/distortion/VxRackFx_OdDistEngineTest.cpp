/*
 * Checks the overdrive and distortion engine from its parts to its output. The shaping curve and
 * the drive law are compared with fixed numbers, and the filters before and after the shaper are
 * read back from the engine after one block. The remaining tests render silence or sines through
 * the rig and judge level, bias and bounds at the output, where filters, drive and curve act
 * together.
 */
#include <gtest/gtest.h>

#include "engine/fx/FxUnitRig.h"
#include "engine/fx/distortion/VxRackFx_OdDistEngine.h"
#include "engine/fx/models/FxOdDistData.h"

#include <cmath>

namespace
{
using OdRig = FxUnitRig<FxOdDistData, VxRackFx_OdDistEngine>;

TEST (VxRackFx_OdDistEngineTest, OverdriveCurveAndDriveGains)
{
    // The curve is not centred: silence gives 0.02999, and the equal and opposite limits at 0.35
    // and -0.41 lie symmetrically around -0.03, not around 0.
    struct Case { float x, expected; };
    for (const auto c : { Case { 0.0f, 0.02999f }, Case { 0.35f, 0.36189f }, Case { 1.0f, 0.36189f },
                          Case { -0.41f, -0.36189f }, Case { -5.0f, -0.36189f } })
        EXPECT_NEAR (VxRackFx_OdDistEngine::shapeOverdrive (c.x), c.expected, 1.0e-5f) << c.x;

    // Mode 0 follows 1 + 5 d^2.1 and mode 1 follows 0.13 + 7.87 d^3, so half drive in mode 1 gives
    // 0.13 + 7.87 * 0.125 = 1.114. Mode 1 therefore attenuates at low drive.
    struct Drive { float drive; int mode; float gain; };
    for (const auto d : { Drive { 0.0f, 0, 1.0f }, Drive { 1.0f, 0, 6.0f }, Drive { 0.5f, 0, 1.0f + 5.0f * std::pow (0.5f, 2.1f) },
                          Drive { 0.0f, 1, 0.13f }, Drive { 1.0f, 1, 8.0f }, Drive { 0.5f, 1, 0.13f + 7.87f * 0.125f } })
        EXPECT_NEAR (VxRackFx_OdDistEngine::driveGain (d.drive, d.mode), d.gain, 1.0e-5f) << d.drive << " " << d.mode;
}

TEST (VxRackFx_OdDistEngineTest, TiltFiltersFollowTheirPositionsFromTheFirstBlock)
{
    // At 0.5 both filters are open. Above it only the high-pass rises, below it only the low-pass
    // falls, both on a logarithmic scale: 0.75 gives sqrt (25 * 1500) = 194 Hz and 0.25 gives sqrt
    // (300 * 19000) = 2387 Hz.
    struct Case { float tilt; float highPass; float lowPassAt48k; };
    for (const auto c : { Case { 0.5f, 20.0f, 19000.0f }, Case { 1.0f, 1500.0f, 19000.0f }, Case { 0.0f, 20.0f, 300.0f },
                          Case { 0.75f, std::sqrt (25.0f * 1500.0f), 19000.0f }, Case { 0.25f, 20.0f, std::sqrt (300.0f * 19000.0f) } })
    {
        for (const double rate : { 32000.0, 48000.0 })
        {
            OdRig r (rate, 128);
            r.set ("fx_oddist_prefilt", c.tilt);
            r.set ("fx_oddist_postfilt", c.tilt);
            r.start();
            // Exactly one block of 128 samples: the cutoffs must start at their targets, not glide
            // there.
            r.runConstant (128.0 / rate, 0.0f, 0.0f);

            // At 32 kHz the limit is 0.4999 * 32000 = 15997 Hz, which caps the open low-pass of
            // 19000 Hz.
            const float lowPass = juce::jmin (c.lowPassAt48k, (float) (0.4999 * rate));
            for (const auto* f : { &r.engine->getPreFilter(), &r.engine->getPostFilter() })
            {
                EXPECT_NEAR (f->cutoff[0], c.highPass, c.highPass * 0.002f) << c.tilt << " " << rate;
                EXPECT_NEAR (f->cutoff[1], lowPass, lowPass * 0.002f) << c.tilt << " " << rate;
            }
        }
    }
}

TEST (VxRackFx_OdDistEngineTest, OverdriveBiasIsRemovedByThePostHighPass)
{
    OdRig r;
    r.start();
    // Silence still leaves the curve at its 0.02999 offset, so only the filter after it can bring
    // the output to zero, and it needs time to settle.
    auto out = r.runConstant (1.0, 0.0f, 0.0f);
    EXPECT_LT (std::abs (out.getSample (0, out.getNumSamples() - 1)), 1.0e-3f);
    EXPECT_LT (std::abs (out.getSample (1, out.getNumSamples() - 1)), 1.0e-3f);
}

TEST (VxRackFx_OdDistEngineTest, OutputGainScalesTheShapedSignal)
{
    auto render = [] (float outValue, int mode)
    {
        OdRig r;
        r.set ("fx_oddist_out", outValue);
        r.set ("fx_oddist_mode", (float) mode);
        r.set ("fx_oddist_drive", 0.6f);
        r.start();
        auto b = r.make (0.5, [] (int, int i) { return 0.3f * std::sin (0.05f * (float) i); });
        r.run (b);
        // Only the second half is measured, which keeps the filters' start out of the ratio.
        return FxEngineRig::rms (b, 0, b.getNumSamples() / 2, b.getNumSamples() / 2);
    };

    for (const int mode : { 0, 1 })
    {
        const double base = render (0.0f, mode);
        // Guards the divisions below: a silent render would make the ratios meaningless.
        EXPECT_GT (base, 0.01) << mode;
        EXPECT_NEAR (render (-1.0f, mode) / base, std::pow (10.0, -12.0 / 20.0), 0.003) << mode;
        EXPECT_NEAR (render (1.0f, mode) / base, std::pow (10.0, 12.0 / 20.0), 0.01) << mode;
    }
}

TEST (VxRackFx_OdDistEngineTest, ShapedOutputStaysBoundedInBothModes)
{
    for (const int mode : { 0, 1 })
    {
        OdRig r;
        r.set ("fx_oddist_mode", (float) mode);
        r.set ("fx_oddist_drive", 1.0f);
        r.start();
        auto b = r.make (0.3, [] (int ch, int i) { return 2.0f * std::sin (0.02f * (float) i + (float) ch); });
        r.run (b);
        EXPECT_LT (b.getMagnitude (0, b.getNumSamples()), 0.6f) << mode;
        // The lower bound keeps a muted output from passing the limit above.
        EXPECT_GT (FxEngineRig::rms (b, 1, 4800, 4800), 0.05) << mode;
    }
}
} // namespace
