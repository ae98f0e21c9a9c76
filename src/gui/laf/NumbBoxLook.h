#pragma once

#include "gui/laf/VxCLAF_Base.h"

// The one drawing routine of the number-box looks: whole-control fills, a box,
// an optional value bar, the value (and name) texts and an outline. What
// differs between the looks is a Style each look hands to the constructor.
class NumbBoxLook : public VxCLAF_Base
{
public:
    struct Style
    {
        // Rectangles, w and h the drawing arguments, W and H the slider's size.
        enum class Area
        {
            none,
            box,       // (0.5, 0.5, w - 1, h - 1)
            inner,     // (1, 1, max(0, W - 2), max(0, H - 2))
            rightPart, // the box right of the label: (L + 1, 1, max(0, B - 2), max(0, H - 2))
            whole      // (0, 0, W, H)
        };
        // Where the bar runs at f = 1.
        enum class BarTrack
        {
            box,       // (0.5, 0.5, w - 1, h - 1)
            inset,     // (1, 1, max(0, w - 2), max(0, h - 2))
            rightPart
        };
        enum class Centred
        {
            never,
            whenBipolar,
            whenBipolarOrDispBipolar
        };
        enum class Line
        {
            none,
            stroked, // path stroke, mitered joints, butt ends
            drawn    // the framework's rectangle outline (inside the rectangle)
        };
        enum class TextRoutine
        {
            pathFitted, // VxCLAF_Base::drawFittedText
            framework,  // Graphics::drawFittedText, "Medium" bold, height H x fontsize, scale 0.3
            glyphs,     // fillFittedText with the face at height H x fontsize, scale 0.3
            glyphPoints // the same with point height H x fontsize
        };
        enum class Layout
        {
            valueOnly,    // value centred in (0, 0, W, H)
            nameAndValue, // name left, value right inside the margin max(2, trunc(W x nameMargin))
            labelLeft     // name in the label part, value in the box part
        };
        enum class OutlineWhen
        {
            always,
            enabled,
            hoveredAndEnabled
        };

        bool fillBackground = true;
        bool fillLayer = false; // "bglayercolor"
        Area boxArea = Area::box;
        int boxColourId = juce::Slider::trackColourId;

        bool bar = true; // "barflag" shows it
        BarTrack barTrack = BarTrack::box;
        int barColourId = juce::Slider::thumbColourId;
        int barAlpha = -1; // replaces the colour's alpha when 0..255
        Line barEdge = Line::none;
        Centred centred = Centred::never;
        // The value end of a centred bar lies this far off bw x f + 1.
        float centredValueShift = 0.0f;
        bool readsMinval = false;
        bool readsDispbi = false;
        bool noBarAtMinimum = false; // unless bipolar

        TextRoutine text = TextRoutine::pathFitted;
        Layout layout = Layout::valueOnly;
        const char* face = "Medium";
        bool readsFontface = false;
        double fontsize = 0.6;
        float nameMargin = 0.0f;
        bool textWhenDisabled = false;
        bool dimTextWhenDisabled = false; // alpha 255 enabled, 89 disabled

        OutlineWhen outlineWhen = OutlineWhen::always;
        Area outlineArea = Area::box;
        Line outline = Line::stroked;
        int outlineColourId = juce::Slider::textBoxOutlineColourId;
        float outlineWidth = 1.0f;
        bool fadeOutlineWhenDisabled = true; // alpha x 0.75
        bool hoverNeedsEnabled = true;
        int hoverColourId = juce::Slider::textBoxOutlineColourId;
        int hoverAlpha = -1;
        float hoverWidth = 2.0f;
    };

    explicit NumbBoxLook (const Style& style);
    ~NumbBoxLook() override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // The whole drawing with the hover state given (drawRotarySlider passes
    // the slider's own).
    void drawBox (juce::Graphics& g, float w, float h, juce::Slider& slider, bool hovered);

private:
    juce::Rectangle<float> areaOf (Style::Area area, float w, float h, const juce::Slider& slider) const;
    void drawBar (juce::Graphics& g, float w, float h, juce::Slider& slider) const;
    void drawTexts (juce::Graphics& g, juce::Slider& slider, bool enabled) const;
    void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float size,
                   const juce::String& faceName, juce::Colour colour, juce::Justification justification) const;
    void drawOutline (juce::Graphics& g, float w, float h, juce::Slider& slider, bool hovered, bool enabled) const;

    const Style style;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumbBoxLook)
};
