/*
 * Binds a mixer panel to a processor's state and checks both directions between knobs and
 * parameters, then the reset, the rows and the background. Changes arrive within the call, so
 * nothing here waits for messages.
 */
#include "gui/osc/OscSectionFixture.h"

// The mixer: bindings, "Initialize", layout and its background image.
namespace
{
struct MixerFixture : public torvin_test::ProcessorStateFixture
{
    void SetUp() override
    {
        ProcessorStateFixture::SetUp();
        // The title height is set before the size because the layout that follows the resize reads
        // it.
        mixer.titleHeight = 26;
        mixer.setSize (150, 346);
        mixer.attachParameters (state());
    }

    Torvin_MixerPanel mixer;
};

TEST_F (MixerFixture, KnobsMoveTheirParametersAndInitializeRestoresTheDefaults)
{
    const char* levelIds[] = { "synth_mixer_osc1", "synth_mixer_osc2", "synth_mixer_osc3", "synth_mixer_noise" };
    const char* panIds[] = { "synth_mixer_osc1pan", "synth_mixer_osc2pan", "synth_mixer_osc3pan", "synth_mixer_noisepan" };
    for (int i = 0; i < Torvin_MixerPanel::numRows; ++i)
    {
        // The synchronous notification writes the parameter before the next line. Setting the
        // parameter further down tests the way back to the knob.
        mixer.levels[i].mainKnob.setValue (0.3, juce::sendNotificationSync);
        mixer.pans[i].mainKnob.setValue (0.9, juce::sendNotificationSync);
        mixer.pans[i].slots[1].setDepth (0.5);
        EXPECT_NEAR (value (levelIds[i]), 0.3f, 1.0e-4);
        EXPECT_NEAR (value (panIds[i]), 0.9f, 1.0e-4);
        EXPECT_NEAR (value (juce::String (panIds[i]) + "_moddep2"), 0.5f, 1.0e-4);
        setParameter (levelIds[i], 0.6f);
        EXPECT_NEAR (mixer.levels[i].mainKnob.getValue(), 0.6, 1.0e-4);
    }
    mixer.initialiseParameters();
    // After the reset only the first oscillator is heard: its level is 1 and the others are 0,
    // with the pans in the middle at 0.5.
    const float levels[] = { 1, 0, 0, 0 };
    for (int i = 0; i < Torvin_MixerPanel::numRows; ++i)
    {
        EXPECT_NEAR (value (levelIds[i]), levels[i], 1.0e-4);
        EXPECT_NEAR (value (panIds[i]), 0.5f, 1.0e-4);
        EXPECT_NEAR (value (juce::String (panIds[i]) + "_moddep2"), 0.0f, 1.0e-4);
    }
}

TEST_F (MixerFixture, RowsAreCentredBelowTheTitle)
{
    // c = 71, m = 3, kw = 65; Hc = 312, kh = 71, g = 4, y0 = 30 + (312 - 284 - 12) / 2.
    for (int i = 0; i < Torvin_MixerPanel::numRows; ++i)
    {
        EXPECT_EQ (mixer.levels[i].getBounds(), juce::Rectangle<int> (7, 38 + i * 75, 65, 71)) << i;
        EXPECT_EQ (mixer.pans[i].getBounds(), juce::Rectangle<int> (78, 38 + i * 75, 65, 71)) << i;
    }
    // A title taller than the panel leaves no room, and the rows must end at height 0, not below.
    // The field alone triggers no layout, hence the direct call.
    mixer.titleHeight = 500;
    mixer.resized();
    EXPECT_EQ (mixer.levels[0].getHeight(), 0);
}

TEST_F (MixerFixture, BackgroundIsOnePanelSizedImage)
{
    mixer.applyColourTheme();
    auto* drawable = mixer.backgroundImage.getImage().getWidth() > 0 ? &mixer.backgroundImage : nullptr;
    ASSERT_NE (drawable, nullptr);
    const float s = mixer.displayScale;
    // The image is made in display pixels, so a scale of 2 would give 300 for the 150 wide panel.
    EXPECT_EQ (mixer.backgroundImage.getImage().getWidth(), juce::roundToInt (150 * s));
    mixer.setSize (0, 0);
    // Even a panel of size zero keeps an image one pixel wide.
    EXPECT_EQ (mixer.backgroundImage.getImage().getWidth(), 1);
}
} // namespace
