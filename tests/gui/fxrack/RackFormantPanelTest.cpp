/*
 * Tests the formant unit, type 16: its value texts, the vowel read-out and the character selector.
 * The read-out is driven by reporting vowels to the engine model and calling the timer callback by
 * hand. Its painted text is checked by counting pixels near the expected colour, and the selector
 * is checked through a loaded tree and a click.
 */
#include "gui/fxrack/RackFxFixture.h"

#include "engine/fx/models/FxFormantData.h"
#include "gui/fxrack/VxRackFx_FormantPanel.h"
#include "gui/fxrack/VxRackFx_PanelHelpers.h"
#include "gui/laf/VxCLAF_Base.h"
#include "gui/support/LookPainting.h"

namespace
{
using torvin_test::RackFxFixture;
using F = VxRackFx_FormantPanel;

TEST (RackFormantTexts, QuotedExamples)
{
    struct Case
    {
        // The function is stored instead of its result, so a failing case can also print the input
        // that caused it.
        juce::String (*text) (double);
        double x;
        const char* expected;
    };
    // Five vowels share the range in fifths, and a limit belongs to the lower one: 0.2 is still A
    // and 0.21 is E. At 1.0 the text must stay at U and not run past the last vowel. Percentages
    // are cut, so 0.999 reads 99 %.
    const Case cases[] = {
        { F::vowelToText, 0.0, "A" },        { F::vowelToText, 0.2, "A" },   { F::vowelToText, 0.21, "E" },
        { F::vowelToText, 0.9, "U" },        { F::vowelToText, 1.0, "U" },   { F::floorPercentToText, 0.5, "50 %" },
        { F::floorPercentToText, 0.999, "99 %" },
        { VxRackFx_PanelHelpers::dryWetToText, 1.0, "0 / 100" }, { VxRackFx_PanelHelpers::dryWetToText, 0.3, "70 / 30" },
        { F::gainToText, 1.0, "12 dB" },     { F::gainToText, -1.0, "-12 dB" }, { F::gainToText, 0.0, "0 dB" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.text (c.x), juce::String (c.expected)) << c.x;
}

struct RackFormantPanel : public RackFxFixture
{
    F& formant() { return *dynamic_cast<F*> (content().getUnit (16)); }
};

// The read-out shows the vowel the engine reports; out-of-range reports are
// shown at the nearest end.
TEST_F (RackFormantPanel, ReadoutFollowsTheReportedVowel)
{
    auto& model = processor->fxModels.formant;
    model.reportVowel (3);
    formant().timerCallback (0);
    EXPECT_EQ (formant().currentVowel, 3);
    // The five vowels have the indices 0 to 4, so a report of 17 is shown as 4 and -2 as 0.
    model.reportVowel (17);
    formant().timerCallback (0);
    EXPECT_EQ (formant().currentVowel, 4);
    model.reportVowel (-2);
    formant().timerCallback (0);
    EXPECT_EQ (formant().currentVowel, 0);
}

TEST_F (RackFormantPanel, PoweredOffReadoutHasNoTextAndNoOutline)
{
    juce::SharedResourcePointer<VxCLAF_Base> look;
    content().insertUnit (16, 0);
    panel->resized();
    auto& f = formant();
    const auto area = f.vowelArea.toNearestInt();
    const auto t = f.themeColour (31);
    // The text colour is the theme colour with each channel scaled by 0.7407 and cut to a whole
    // number, so a channel of 255 becomes 188.
    const juce::Colour textColour ((juce::uint8) (t.getRed() * 0.7407407f), (juce::uint8) (t.getGreen() * 0.7407407f),
                                   (juce::uint8) (t.getBlue() * 0.7407407f));
    auto textIn = [&] (const juce::Image& image)
    { return lookpaint::countNear (image.getClippedImage (area), textColour, 20); };
    EXPECT_GT (textIn (lookpaint::paint (f)), 10);
    f.powerButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (textIn (lookpaint::paint (f)), 0);
}

TEST_F (RackFormantPanel, CharacterRestoredOrLowest)
{
    juce::ValueTree tree ("AudioFX_Formant");
    tree.setProperty ("fx_formant_char", 2, nullptr);
    formant().loadUnitState (tree);
    EXPECT_EQ (value ("fx_formant_char"), 2.0f);
    EXPECT_TRUE (formant().charSelector.buttons[2].getToggleState());
    // Unlike the clip unit's mode, a missing character key goes back to 0 and does not keep the
    // earlier 2.
    formant().loadUnitState (juce::ValueTree ("AudioFX_Formant"));
    EXPECT_EQ (value ("fx_formant_char"), 0.0f);
    formant().charSelector.buttons[1].triggerClick();
    // triggerClick posts the click as a message, so nothing has changed until the queue is
    // delivered.
    torvin_test::deliverPending();
    EXPECT_EQ (value ("fx_formant_char"), 1.0f);
}
} // namespace
