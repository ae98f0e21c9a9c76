/*
 * Checks the tremolo/pan rack unit: its rate texts, its layout inside a fixed body, the wave
 * curves and the loading of a state without selector keys. The fixture supplies the processor, the
 * rack content and setParameter. The curve checks write parameters first and then call
 * rebuildCurves themselves, because they compare the display's paths straight afterwards.
 */
#include "gui/fxrack/RackFxFixture.h"

#include "engine/fx/models/FxTrePanData.h"
#include "gui/fxrack/VxRackFx_TrePanPanel.h"

namespace
{
using Tp = VxRackFx_TrePanPanel;

TEST (RackTrePanTexts, QuotedExamples)
{
    // The second argument is the sync choice: 0 and -1 both give a free rate in Hz, while 1, 2 and
    // 3 give a note value, bare, with T or with D. With choice 1 the note gets shorter as the
    // value rises, from 8/1 to 1/128.
    EXPECT_EQ (Tp::rateToText (0.5, 0), "1 Hz");
    EXPECT_EQ (Tp::rateToText (0.75, 0), "4.49 Hz");
    EXPECT_EQ (Tp::rateToText (0.5, -1), "1 Hz");
    EXPECT_EQ (Tp::rateToText (0.5, 1), "1/4");
    EXPECT_EQ (Tp::rateToText (0.5, 2), "1/4T");
    EXPECT_EQ (Tp::rateToText (0.5, 3), "1/4D");
    EXPECT_EQ (Tp::rateToText (1.0, 1), "1/128");
    EXPECT_EQ (Tp::rateToText (0.0, 1), "8/1");
}

struct RackTrePanPanel : public torvin_test::RackFxFixture
{
    Tp& trePan() { return *dynamic_cast<Tp*> (content().getUnit (23)); }
};

// The worked example: a body of 240 x 300 at (30, 4).
TEST_F (RackTrePanPanel, WorkedLayoutExample)
{
    auto& t = trePan();
    // The body is set before layoutBody runs, so the expected bounds belong to this area. The
    // number boxes share one size and a column step of 73: x is 44, 117 and 190.
    t.bodyArea = { 30.0f, 4.0f, 240.0f, 300.0f };
    t.layoutBody();
    EXPECT_EQ (t.display.getBounds(), juce::Rectangle<int> (36, 10, 229, 92));
    EXPECT_EQ (t.bodyShape.getBounds().toNearestInt(), juce::Rectangle<int> (37, 108, 227, 189));
    EXPECT_EQ (t.rateBox.getBounds(), juce::Rectangle<int> (117, 116, 66, 83));
    EXPECT_EQ (t.depthBox.getBounds(), juce::Rectangle<int> (190, 116, 66, 83));
    EXPECT_EQ (t.startBox.getBounds(), juce::Rectangle<int> (44, 207, 66, 83));
    EXPECT_EQ (t.waveBox.getBounds(), juce::Rectangle<int> (45, 123, 64, 30));
    EXPECT_EQ (t.syncBox.getBounds(), juce::Rectangle<int> (45, 163, 64, 29));
}

// The curves follow the parameters the model holds: depth scales them around
// the middle, phase moves only the right channel.
TEST_F (RackTrePanPanel, WaveCurvesFollowDepthAndPhase)
{
    auto& display = trePan().display;
    display.setBounds (0, 0, 256, 100);
    setParameter ("fx_trepan_depth", 1.0f);
    setParameter ("fx_trepan_ph", 0.0f);
    display.rebuildCurves();
    const auto full = display.curves[1].getBounds();
    EXPECT_EQ (display.curves[0].getBounds(), full);
    // At full depth the curve fills the plot height less 2 pixels; this height is the reference
    // for the half-depth check.
    EXPECT_NEAR (full.getHeight(), display.plotArea.getHeight() - 2.0f, 0.01f);

    setParameter ("fx_trepan_depth", 0.5f);
    display.rebuildCurves();
    const auto half = display.curves[1].getBounds();
    EXPECT_NEAR (half.getHeight(), full.getHeight() * 0.5f, 0.01f);
    EXPECT_NEAR (half.getCentreY(), full.getCentreY(), 0.01f);

    setParameter ("fx_trepan_ph", 0.25f);
    display.rebuildCurves();
    EXPECT_NEAR (processor->fxModels.trePan.mod[FxTrePanData::PhaseOffset].value.load(), 0.25f, 1.0e-6f);
    EXPECT_NE (display.curves[0].toString(), display.curves[1].toString());

    EXPECT_NEAR (TrePanWaveDispPanel::waveAt (0, 0.25f), 1.0f, 0.01f);
    EXPECT_NEAR (TrePanWaveDispPanel::waveAt (1, 0.5f), 1.0f, 0.02f); // 128-point table
    EXPECT_FALSE (std::isnan (TrePanWaveDispPanel::waveAt (2, std::numeric_limits<float>::quiet_NaN())));
}

TEST_F (RackTrePanPanel, MissingSelectorKeysSelectTheFirstItem)
{
    setParameter ("fx_trepan_wave", 2.0f);
    setParameter ("fx_trepan_sync", 3.0f);
    torvin_test::deliverPending();
    // The tree has a type but no properties, so both selectors must drop from 2 and 3 to 0 instead
    // of keeping their values.
    trePan().loadUnitState (juce::ValueTree ("AudioFX_TrePan"));
    EXPECT_EQ (value ("fx_trepan_wave"), 0.0f);
    EXPECT_EQ (value ("fx_trepan_sync"), 0.0f);
}
} // namespace
