/*
 * Checks the narrow column beside the keyboard that holds the pitch bend range boxes and the
 * portamento controls. Layout and painted words are read from the components, the value text from
 * a static function that needs no editor, and the parameter links from the processor's raw values
 * after a control has changed. The last test goes the other way, pushing a theme and a processor
 * setting through to the controls.
 */
#include <gtest/gtest.h>

#include "dsp/tables/SharedCurveTables.h"
#include "gui/editor/Torvin_MainPanel.h"
#include "gui/support/EditorFixture.h"
#include "gui/support/LookPainting.h"

#include <map>

namespace
{
using torvin_test::EditorFixture;
using R = juce::Rectangle<int>;

struct PbRangePort : public EditorFixture
{
    PbRangePortPanel& column() { return editor->getMainPanel()->bottomPanel.keyboardPage.pbRangePortPanel; }
    // The result is the parameter's real value, not the 0 to 1 form. An unknown id gives a null
    // pointer, which is dereferenced here, so callers must pass ids that exist.
    float raw (const char* id) const { return processor->parameters.getRawParameterValue (id)->load(); }
};

TEST_F (PbRangePort, LayoutAtTheDesignSize)
{
    auto& c = column();
    // The tiles fill the column with even margins: 2 + 91 + 2 = 95 across, and 2 + 56, a gap of 6,
    // 109 and 2 again make 175 down.
    c.setSize (95, 175);
    EXPECT_EQ (c.pbRangePanel.getBounds(), R (2, 2, 91, 56));
    EXPECT_EQ (c.pbRangePanel.loCaption.getBounds(), R (5, 6, 38, 20));
    EXPECT_EQ (c.pbRangePanel.hiCaption.getBounds(), R (48, 6, 38, 20));
    EXPECT_EQ (c.pbRangePanel.loBox.getBounds(), R (5, 29, 38, 21));
    EXPECT_EQ (c.pbRangePanel.hiBox.getBounds(), R (48, 29, 38, 21));
    EXPECT_EQ (c.portPanel.getBounds(), R (2, 64, 91, 109));
    EXPECT_EQ (c.portPanel.knob.getBounds(), R (20, 8, 51, 74));
    EXPECT_EQ (c.portPanel.modeButton.getBounds(), R (10, 85, 71, 19));
}

TEST_F (PbRangePort, ModeSwitchShowsRateAndTimeInItsHalves)
{
    auto& c = column();
    c.setSize (95, 175);
    auto& button = c.portPanel.modeButton;
    const auto image = lookpaint::paint (button);

    // Inside each half, the pixels that differ from the half's own fill are its word.
    const int w = button.getWidth(), h = button.getHeight();
    // The insets keep the button's outline and the border between its halves out of the count. At
    // 71 by 19 each half is scanned over 27 by 13 pixels, starting at x = 4 and x = 39.
    for (const auto half : { juce::Rectangle<int> (4, 3, w / 2 - 8, h - 6), juce::Rectangle<int> (w / 2 + 4, 3, w / 2 - 8, h - 6) })
    {
        std::map<juce::uint32, int> counts;
        for (int y = half.getY(); y < half.getBottom(); ++y)
            for (int x = half.getX(); x < half.getRight(); ++x)
                ++counts[image.getPixelAt (x, y).getARGB()];
        // The most frequent colour is taken as the fill, so the test depends on no theme colour
        // and works for the lit and the unlit half alike. It relies on the word covering less area
        // than its background.
        const auto fill = std::max_element (counts.begin(), counts.end(),
                                            [] (auto& a, auto& b) { return a.second < b.second; })->first;
        int ink = 0;
        // Pixels within the tolerance of 40 count as fill, which leaves out faint shading and the
        // softest edges of the letters.
        for (int y = half.getY(); y < half.getBottom(); ++y)
            for (int x = half.getX(); x < half.getRight(); ++x)
                ink += lookpaint::near (image.getPixelAt (x, y), juce::Colour (fill), 40) ? 0 : 1;
        EXPECT_GT (ink, 15) << half.toString();
    }
}

TEST (PortamentoText, RateAndTimeModes)
{
    EXPECT_EQ (PortPanel::portamentoText (0.5, false), "50 %");
    // Percentages are cut, not rounded: 0.999 would round to 100 but must read 99. Values above 1
    // read like 1, and NaN reads as zero.
    EXPECT_EQ (PortPanel::portamentoText (0.999, false), "99 %");
    EXPECT_EQ (PortPanel::portamentoText (0.0, true), "0 ms");
    EXPECT_EQ (PortPanel::portamentoText (1.0, true), "3.5 sec");
    EXPECT_EQ (PortPanel::portamentoText (7.0, true), "3.5 sec");
    EXPECT_EQ (PortPanel::portamentoText (std::numeric_limits<double>::quiet_NaN(), false), "0 %");

    // Milliseconds truncated to two decimals, from the shared portamento-time curve.
    juce::SharedResourcePointer<vxdsp::SharedCurveTables> curves;
    const double t = curves->lookup (7, 0.3f);
    // The curve yields seconds. The expectations below are for the millisecond form, so the test
    // stops here if the curve ever reaches a full second at this position.
    ASSERT_LT (t, 1.0);
    const auto text = PortPanel::portamentoText (0.3, true);
    EXPECT_TRUE (text.endsWith (" ms"));
    // Multiplying by 100000 turns seconds into hundredths of a millisecond before the cut. A time
    // of 0.0123456 s gives 1234.56, cut to 1234, shown as 12.34 ms.
    EXPECT_NEAR (text.getDoubleValue(), std::floor (t * 100000.0) * 0.01, 1e-9);
    // The numeric check would accept trailing zeros such as 12.3400, so the digits after the point
    // are counted as well. Text without a point gives an empty string and passes.
    EXPECT_LE (text.upToFirstOccurrenceOf (" ", false, false).fromFirstOccurrenceOf (".", false, false).length(), 2);
}

TEST_F (PbRangePort, ControlsFollowTheirParameters)
{
    auto& c = column();
    // Combo box ids start at 1 because 0 means nothing is selected, so each id is one above its
    // value: id 13 stands for 12.
    c.pbRangePanel.hiBox.setSelectedId (13, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (raw ("pbrange_hi"), 12.0f);

    auto* lo = processor->parameters.getParameter ("pbrange_lo");
    // The host-facing setter takes the 0 to 1 form, so 48 is converted first.
    lo->setValueNotifyingHost (lo->convertTo0to1 (48.0f));
    // The attachment takes the change on the message thread; deliver it now.
    c.pbRangePanel.loBox.setSelectedId (49, juce::dontSendNotification);
    EXPECT_EQ (c.pbRangePanel.loBox.getText(), "48");
    EXPECT_EQ (c.pbRangePanel.loBox.getNumItems(), 49);

    auto& knob = c.portPanel.knob.mainKnob;
    knob.setValue (0.5, juce::sendNotificationSync);
    // The mode is switched off before it is switched on, so the second call is a real change and
    // sends its notification. The same knob position then reads as a percentage in one mode and as
    // a time in the other.
    c.portPanel.modeButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (knob.getTextFromValue (0.5), "50 %");
    c.portPanel.modeButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (raw ("synth_portmode"), 1.0f);
    EXPECT_TRUE (knob.getTextFromValue (0.5).endsWith ("ms"));
    EXPECT_EQ (knob.getTooltip(), "Controls the portamento time");
}

TEST_F (PbRangePort, ThemeAndValuePopupReachTheTiles)
{
    auto& c = column();
    c.themeIndex = 7;
    c.applyColourTheme();
    // The palette is asked for a colour slot first and the theme second, hence the 7 in both
    // places. Alpha 0x8c is 140 of 255, about 55 percent.
    EXPECT_EQ (c.pbRangePanel.loCaption.findColour (juce::Label::textColourId),
               c.palette->getColour (24, 7).withAlpha ((juce::uint8) 0x8c));
    EXPECT_EQ (c.portPanel.modeButton.findColour (juce::TextButton::buttonColourId), c.palette->getColour (29, 7));
    // The box keeps its background as a text property instead of a colour id, so the two colours
    // are compared as strings.
    EXPECT_EQ (c.pbRangePanel.hiBox.getProperties()["bgcolor"].toString(), c.palette->getColour (29, 7).toString());

    processor->popupValueDisplay = true;
    // The timer callback is called directly, which carries the processor's flag to the settings
    // button without waiting.
    editor->timerCallback (TorvinAudioProcessorEditor::valuePopupTimer);
    EXPECT_TRUE (editor->getMainPanel()->bottomPanel.settingsPanel->popupButton.getToggleState());
}
} // namespace
