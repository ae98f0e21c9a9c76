#include <gtest/gtest.h>

#include "OscSectionFixture.h"
#include "gui/laf/VxButtonDrawing.h"
#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxStyleProperties.h"
#include "gui/osc/SubOscStripBase.h"
#include "gui/osc/TwoOscSubPanel.h"

// Every text of the sub strips fits its box with the font its look draws it
// in, at the editor's sizes of 100 % and 131 %. A text may be narrowed down to
// half its width, as the base look's fitted text allows; a narrower box
// squeezes and shrinks it until it no longer reads.
namespace torvin_test
{
namespace
{
struct DrawnText
{
    juce::String what, text;
    juce::Font font;
    juce::Rectangle<int> area;
};

// A selector button as its flat look draws it: the text box 10 % of the height
// in, the font's point height the "fontsize" share of that box.
DrawnText selectorText (const juce::String& what, juce::TextButton& b)
{
    const auto area = b.getLocalBounds().reduced ((int) (0.1 * b.getHeight()));
    const float p = (float) VxStyleProperties::readNumber (b, "fontsize", 0.7) * (float) area.getHeight();
    return { what, b.getButtonText(),
             VxButtonDrawing::pointHeightFont (VxStyleProperties::readText (b, "fontface", "Medium"), p), area };
}

DrawnText labelText (const juce::String& what, juce::Label& l)
{
    return { what, l.getText(), VxCLAF_Label::labelFont (l), l.getLocalBounds() };
}

std::vector<DrawnText> stripTexts (SubOscStripBase& strip)
{
    std::vector<DrawnText> texts { labelText ("title", strip.titleLabel), labelText ("octave label", strip.octaveLabel),
                                   labelText ("master label", strip.masterLabel) };
    for (auto& b : strip.octaveSelector.buttons)
        texts.push_back (selectorText ("octave button", b));
    for (auto& b : strip.masterSelector.buttons)
        texts.push_back (selectorText ("master button", b));
    return texts;
}

constexpr float narrowestScale = 0.5f;

// Width of the text against its box, both in the window's pixels at `scale`.
void expectFits (const DrawnText& t, float scale, const juce::String& strip)
{
    const auto font = t.font.withHeight (t.font.getHeight() * scale);
    const float needed = font.getStringWidthFloat (t.text) * narrowestScale;
    const float room = (float) t.area.getWidth() * scale;
    EXPECT_FALSE (t.area.isEmpty()) << strip << " " << t.what;
    EXPECT_LE (needed, room) << strip << " " << t.what << " \"" << t.text << "\" at " << scale * 100.0f << " %";
}

struct StripCase
{
    const char* name;
    int mode;
    SubOscStripBase* (*strip) (Torvin_OscillatorMainPanel&);
};

const StripCase stripCases[] = {
    { "2OSC + SUB", 0, [] (Torvin_OscillatorMainPanel& s) -> SubOscStripBase* { return &s.twoOscPanel().sub; } },
    { "Mod OSC", 2, [] (Torvin_OscillatorMainPanel& s) -> SubOscStripBase* { return &s.modOscPanel().sub; } },
    { "PD OSC", 3, [] (Torvin_OscillatorMainPanel& s) -> SubOscStripBase* { return &s.pdOscPanel().sub; } },
    { "Pluck OSC", 5, [] (Torvin_OscillatorMainPanel& s) -> SubOscStripBase* { return &s.pluckPanel().sub; } },
};
} // namespace

TEST_F (OscSectionFixture, SubStripTextsFitAtTheEditorsSizes)
{
    for (const auto& c : stripCases)
    {
        showMode (c.mode);
        auto& strip = *c.strip (*section);
        ASSERT_FALSE (strip.getBounds().isEmpty()) << c.name;
        for (const auto& t : stripTexts (strip))
            for (float scale : { 1.0f, 1.31f })
                expectFits (t, scale, c.name);
    }
}

// The master block of the vertical strips: the label on the octave selector's
// columns, the selector 2 % of the content width and 8 % of its height in.
TEST (SubOscStripLayout, MasterBlockOfTheVerticalStrips)
{
    TwoOscSubPanel strip;
    strip.setSize (65, 174);
    using R = juce::Rectangle<int>;
    EXPECT_EQ (strip.octaveLabel.getBounds(), R (8, 71, 49, 17));
    EXPECT_EQ (strip.octaveSelector.getBounds(), R (6, 88, 53, 27));
    EXPECT_EQ (strip.masterLabel.getBounds(), R (6, 121, 53, 18));
    EXPECT_EQ (strip.masterSelector.getBounds(), R (3, 141, 59, 23));
}
} // namespace torvin_test
