/*
 * Paints a rotary slider as a flat number box, with a fixed Style choosing which parts appear and
 * how. drawRotarySlider passes the size and hover state to drawBox, which paints back to front:
 * fills, box, value bar, texts, outline. Colours, flags, value range and font size are looked up
 * from the slider on each paint, so the look holds no state per slider. The slider position handed
 * in is ignored; the bar is worked out from the slider's value.
 */
#include "gui/laf/NumbBoxLook.h"

#include "gui/laf/VxStyleProperties.h"

#include <cmath>
#include <limits>

namespace
{
using P = VxStyleProperties;

// Width of the label part left of a labelled box: min(W, trunc(W x 0.3)).
int labelWidth (const juce::Slider& slider)
{
    return juce::jmin (slider.getWidth(), (int) ((float) slider.getWidth() * 0.3f));
}

// value / maxval, or NaN when maxval is 0 (no bar is drawn then).
float fraction (double value, double maxval)
{
    if (maxval == 0.0 || ! std::isfinite (maxval) || ! std::isfinite (value))
        return std::numeric_limits<float>::quiet_NaN();
    return (float) (value / maxval);
}

juce::Colour withAlphaByte (juce::Colour c, int alpha)
{
    // A negative alpha keeps the colour's own; 0 is a real value and makes the colour fully
    // transparent.
    return alpha >= 0 ? c.withAlpha ((juce::uint8) alpha) : c;
}

// Draws in the colour already set on g, so callers must set it first. Line::none matches neither
// branch and draws nothing.
void drawLine (juce::Graphics& g, juce::Rectangle<float> r, NumbBoxLook::Style::Line line, float width)
{
    if (line == NumbBoxLook::Style::Line::drawn)
    {
        g.drawRect (r, width);
    }
    else if (line == NumbBoxLook::Style::Line::stroked)
    {
        // A stroke lies half outside its rectangle, so a width of 1 on the box area, which is
        // inset by 0.5, fills exactly the outermost unit.
        juce::Path p;
        p.addRectangle (r);
        g.strokePath (p, juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}
} // namespace

// The Style is copied, so a temporary may be passed in, but face is only a pointer and its text
// must outlive the look.
NumbBoxLook::NumbBoxLook (const Style& s) : style (s) {}
NumbBoxLook::~NumbBoxLook() = default;

void NumbBoxLook::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float, float, float,
                                    juce::Slider& slider)
{
    drawBox (g, (float) width, (float) height, slider, slider.isMouseOverOrDragging());
}

juce::Rectangle<float> NumbBoxLook::areaOf (Style::Area area, float w, float h, const juce::Slider& slider) const
{
    const float W = (float) slider.getWidth();
    const float H = (float) slider.getHeight();
    switch (area)
    {
        case Style::Area::box:
            return { 0.5f, 0.5f, w - 1.0f, h - 1.0f };
        case Style::Area::inner:
            return { 1.0f, 1.0f, juce::jmax (0.0f, W - 2.0f), juce::jmax (0.0f, H - 2.0f) };
        case Style::Area::rightPart:
        {
            // With W = 99, L is 29 and B is 70, so the area starts at x = 30 and is 68 wide.
            const int L = labelWidth (slider);
            const float B = (float) (slider.getWidth() - L);
            return { (float) L + 1.0f, 1.0f, juce::jmax (0.0f, B - 2.0f), juce::jmax (0.0f, H - 2.0f) };
        }
        case Style::Area::whole:
            return { 0.0f, 0.0f, W, H };
        case Style::Area::none:
            break;
    }
    return {};
}

void NumbBoxLook::drawBox (juce::Graphics& g, float w, float h, juce::Slider& slider, bool hovered)
{
    const bool enabled = slider.isEnabled();

    if (style.fillBackground)
        g.fillAll (slider.findColour (juce::Slider::backgroundColourId, false));
    if (style.fillLayer)
    {
        const auto layer = P::readColour (slider, "bglayercolor", "0x00202020");
        if (layer.getAlpha() > 0)
            g.fillAll (layer);
    }
    if (style.boxArea != Style::Area::none)
    {
        g.setColour (slider.findColour (style.boxColourId, false));
        g.fillRect (areaOf (style.boxArea, w, h, slider));
    }

    if (enabled)
        drawBar (g, w, h, slider);
    drawTexts (g, slider, enabled);
    drawOutline (g, w, h, slider, hovered, enabled);
}

void NumbBoxLook::drawBar (juce::Graphics& g, float w, float h, juce::Slider& slider) const
{
    if (! style.bar || P::readFlag (slider, "barflag") <= 0)
        return;

    const double value = slider.getValue();
    const bool bipolar = P::readFlag (slider, "bipolar") > 0;
    // A bipolar slider is exempt: its lowest value can stand for a full swing left of the middle
    // rather than for an empty bar.
    if (style.noBarAtMinimum && ! bipolar && value == slider.getMinimum())
        return;

    const double minval = style.readsMinval ? P::readNumber (slider, "minval", 0.0) : 0.0;
    // Subtracting minval from both makes the range start at 0: value 45 in 20 to 120 gives 25 /
    // 100 = 0.25. Equal limits give a divisor of 0 and so NaN.
    float f = fraction (value - minval, P::readNumber (slider, "maxval", 1.0) - minval);
    // dispbi spreads 0..1 over -1..1 and bipolar folds -1..1 back to 0..1, so with both set they
    // cancel: 0.25 becomes -0.5 and then 0.25 again.
    if (style.readsDispbi && P::readFlag (slider, "dispbi") > 0)
        f = 2.0f * f - 1.0f;
    if (bipolar)
        f = (f + 1.0f) * 0.5f;
    // NaN passes through the arithmetic above unchanged, so one test here covers a failed division
    // on either path.
    if (! std::isfinite (f))
        return;

    juce::Rectangle<float> track;
    if (style.barTrack == Style::BarTrack::box)
        track = areaOf (Style::Area::box, w, h, slider);
    else if (style.barTrack == Style::BarTrack::inset)
        track = { 1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f) };
    else
        track = areaOf (Style::Area::rightPart, w, h, slider);

    const bool centred = (style.centred == Style::Centred::whenBipolar && bipolar)
                      || (style.centred == Style::Centred::whenBipolarOrDispBipolar
                          && (bipolar || P::readFlag (slider, "dispbipolar") > 0));
    juce::Rectangle<float> bar;
    if (! centred)
    {
        bar = track.withWidth (juce::jmax (0.0f, track.getWidth() * f));
    }
    else
    {
        // Nothing at exactly the middle; else from the middle to the value.
        const float c = track.getWidth() * 0.5f + track.getX();
        // With a track at x = 0.5, 100 wide, and no shift, f = 0.75 gives c = 50.5 and p = 75.5, a
        // bar 25 wide. The shift moves only the value end, so close to the middle p can cross c;
        // the clamps to 0 then leave the bar empty.
        const float p = track.getWidth() * f + (track.getX() + style.centredValueShift);
        if (f < 0.5f)
            bar = { juce::jmin (c, p), track.getY(), juce::jmax (0.0f, c - p), track.getHeight() };
        else if (f > 0.5f)
            bar = { juce::jmin (p, c), track.getY(), juce::jmax (0.0f, p - c), track.getHeight() };
    }
    if (bar.isEmpty())
        return;

    const auto colour = withAlphaByte (slider.findColour (style.barColourId, false), style.barAlpha);
    g.setColour (colour);
    g.fillRect (bar);
    g.setColour (colour.brighter (1.2f));
    drawLine (g, bar, style.barEdge, 0.5f);
}

void NumbBoxLook::drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float size,
                            const juce::String& faceName, juce::Colour colour,
                            juce::Justification justification) const
{
    switch (style.text)
    {
        case Style::TextRoutine::pathFitted:
            drawFittedText (g, text, faceName, area, size, colour, justification);
            return;
        case Style::TextRoutine::framework:
        {
            // This routine ignores faceName and rounds the area to whole units, which can empty a
            // thin one, hence the test after rounding.
            const auto intArea = area.toNearestInt();
            if (text.isEmpty() || intArea.isEmpty() || ! (size > 0.0f))
                return;
            g.setColour (colour);
            g.setFont (makeFont ("Medium", size));
            g.drawFittedText (text, intArea, justification, 1, 0.3f);
            return;
        }
        case Style::TextRoutine::glyphs:
            fillFittedText (g, text, makeFont (faceName, size), area, justification, 0.3f, colour);
            return;
        case Style::TextRoutine::glyphPoints:
            fillFittedText (g, text, makeFont (faceName, 1.0f).withPointHeight (size), area, justification, 0.3f,
                            colour);
            return;
    }
}

void NumbBoxLook::drawTexts (juce::Graphics& g, juce::Slider& slider, bool enabled) const
{
    if (! enabled && ! style.textWhenDisabled)
        return;

    const float W = (float) slider.getWidth();
    const float H = (float) slider.getHeight();
    const auto face = style.readsFontface ? P::readText (slider, "fontface", style.face) : juce::String (style.face);
    const auto fontsize = (float) P::readNumber (slider, "fontsize", style.fontsize);
    // Only the base's fitted text takes the factor; the others a height.
    const float size = style.text == Style::TextRoutine::pathFitted ? fontsize : H * fontsize;
    auto colour = slider.findColour (juce::Slider::textBoxTextColourId, false);
    // The alpha is replaced, not scaled, so a translucent text colour turns opaque while enabled.
    // The 89 is reached only with textWhenDisabled set, since the method has returned otherwise.
    if (style.dimTextWhenDisabled)
        colour = colour.withAlpha ((juce::uint8) (enabled ? 255 : 89));
    const auto valueText = slider.getTextFromValue (slider.getValue());
    const auto name = slider.getName();

    switch (style.layout)
    {
        case Style::Layout::valueOnly:
            drawText (g, valueText, { 0.0f, 0.0f, W, H }, size, face, colour, juce::Justification::centred);
            return;
        case Style::Layout::nameAndValue:
        {
            // The default nameMargin of 0 still leaves a margin of 2, so W = 100 gives a text
            // width of 96.
            const float m = (float) juce::jmax (2, (int) (W * style.nameMargin));
            const juce::Rectangle<float> area (m, 0.0f, juce::jmax (0.0f, W - 2.0f * m), juce::jmax (0.0f, H));
            if (name.isNotEmpty())
            {
                drawText (g, name, area, size, face, colour, juce::Justification::centredLeft);
                drawText (g, valueText, area, size, face, colour, juce::Justification::centredRight);
            }
            else
            {
                drawText (g, valueText, area, size, face, colour, juce::Justification::centred);
            }
            return;
        }
        case Style::Layout::labelLeft:
        {
            const int L = labelWidth (slider);
            const float Lf = (float) L;
            // The pad keeps the label off the box. With W = 200, L is 60 and pad is 3, so the
            // label gets 57 and the value 140. The cap at L keeps the label width from going
            // negative when L is 0.
            const int pad = juce::jmin (L, juce::jmax (1, (int) (Lf * 0.05f)));
            drawText (g, valueText, { Lf, 0.0f, (float) (slider.getWidth() - L), H }, size, face, colour,
                      juce::Justification::centred);
            drawText (g, name, { 0.0f, 0.0f, (float) (L - pad), H }, size, face, colour,
                      juce::Justification::centred);
            return;
        }
    }
}

void NumbBoxLook::drawOutline (juce::Graphics& g, float w, float h, juce::Slider& slider, bool hovered,
                               bool enabled) const
{
    // In hoveredAndEnabled mode, whatever gets past this test also enters the hover branch below,
    // so the normal outline is never drawn in that mode.
    if ((style.outlineWhen == Style::OutlineWhen::enabled && ! enabled)
        || (style.outlineWhen == Style::OutlineWhen::hoveredAndEnabled && ! (hovered && enabled)))
        return;

    const auto area = areaOf (style.outlineArea, w, h, slider);
    // The hover colour is used unfaded, even on a disabled slider when hoverNeedsEnabled is off.
    if (hovered && (enabled || ! style.hoverNeedsEnabled))
    {
        g.setColour (withAlphaByte (slider.findColour (style.hoverColourId, false), style.hoverAlpha));
        drawLine (g, area, style.outline, style.hoverWidth);
        return;
    }

    auto colour = slider.findColour (style.outlineColourId, false);
    if (style.fadeOutlineWhenDisabled && ! enabled)
        colour = colour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (colour.getAlpha() * 0.75f)));
    g.setColour (colour);
    drawLine (g, area, style.outline, style.outlineWidth);
}
