#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <tuple>
#include <vector>

// Legibility of painted text: every glyph a component tree paints, found by
// painting it twice (once without its glyphs) and read from the pixels.
namespace torvin_test
{
double relativeLuminance (juce::Colour c);
double contrastRatio (juce::Colour a, juce::Colour b);

// One run of text as it was painted: its characters and the bounds of each
// glyph in the painted image's pixels.
struct PaintedText
{
    juce::String text;
    juce::Rectangle<int> bounds;
    std::vector<juce::Rectangle<int>> glyphs;
};

// A text's colour against what it is drawn on: the text pixel that stands
// out most from the same pixel painted without the text.
struct TextContrast
{
    double ratio = 1.0;
    juce::Colour text, background;
};

// One text of a painted component tree: a run of glyphs or a path of glyph
// outlines that a paint routine drew, the component on top where it lies
// (its owner) and its contrast.
struct MeasuredText
{
    juce::String text;
    juce::Component* owner = nullptr;
    juce::Rectangle<int> bounds;
    TextContrast contrast;
};

// Paints the tree twice, the second time without any text, and measures
// every text from the difference. Texts cached in images that the tree only
// draws, and texts that change no pixel, are not among them.
std::vector<MeasuredText> measurePaintedTexts (juce::Component& root);

// The component's class name, as written in the code.
juce::String className (const juce::Component& c);

// A button or tab that shows one of several choices and is not the chosen one.
bool isUnselectedChoice (const juce::Component& c);

// The texts of a legibility test that do not read: one entry per theme, text
// and place (the component path), with the worst ratio seen and the view.
class ContrastFailures
{
public:
    void add (int theme, const juce::String& text, const juce::String& place, const TextContrast& result,
              double wanted, const juce::String& view);
    // One test failure per entry, naming the theme, the text, the ratio, both colours, the place and the view.
    void report() const;

private:
    struct Failure
    {
        double ratio, wanted;
        juce::String view;
        juce::Colour text, background;
    };
    std::map<std::tuple<int, juce::String, juce::String>, Failure> failures;
};
} // namespace torvin_test
