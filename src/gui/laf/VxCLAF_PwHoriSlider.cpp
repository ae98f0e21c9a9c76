#include "gui/laf/VxCLAF_PwHoriSlider.h"

#include <map>
#include <mutex>
#include <tuple>
#include <utility>

#include "gui/laf/ModTrackDrawing.h"

#include <cmath>

namespace
{
// The shift along x, in eighths of a pixel under half a pixel each way, at
// which the glyphs' most covered pixel is covered most; worked out once per
// text, font height and row width.
float bestColumnShift (const juce::GlyphArrangement& glyphs, const juce::String& text, float height,
                       juce::Rectangle<int> row)
{
    static std::mutex lock;
    static std::map<std::tuple<juce::String, int, int>, float> shifts;
    const std::lock_guard<std::mutex> guard (lock);
    const auto key = std::make_tuple (text, juce::roundToInt (height * 64.0f), row.getWidth());
    if (const auto found = shifts.find (key); found != shifts.end())
        return found->second;

    juce::Image mask (juce::Image::SingleChannel, row.getWidth() + 4, row.getHeight() + 8, true, juce::SoftwareImageType());
    float best = 0.0f;
    int bestPeak = -1;
    for (int step = -3; step <= 4; ++step)
    {
        const float dx = (float) step / 8.0f;
        mask.clear (mask.getBounds());
        {
            juce::Graphics m (mask);
            m.setColour (juce::Colours::black);
            glyphs.draw (m, juce::AffineTransform::translation (2.0f + dx - (float) row.getX(), 4.0f - (float) row.getY()));
        }
        int peak = 0;
        const juce::Image::BitmapData pixels (mask, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < mask.getHeight(); ++y)
            for (int x = 0; x < mask.getWidth(); ++x)
                peak = juce::jmax (peak, (int) pixels.getLinePointer (y)[x]);
        if (peak > bestPeak)
            bestPeak = peak, best = dx;
    }
    if (shifts.size() >= 64)
        shifts.clear();
    shifts[key] = best;
    return best;
}

void line (juce::Graphics& g, float x0, float y0, float x1, float y1, float thickness)
{
    juce::Path p;
    p.startNewSubPath (x0, y0);
    p.lineTo (x1, y1);
    g.strokePath (p, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace

VxCLAF_PwHoriSlider::VxCLAF_PwHoriSlider() = default;
VxCLAF_PwHoriSlider::~VxCLAF_PwHoriSlider() = default;

void VxCLAF_PwHoriSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                            float, float, const juce::Slider::SliderStyle, juce::Slider& slider)
{
    drawSlider (g, (float) x, (float) y, (float) width, (float) height, sliderPos, slider,
                slider.isMouseOverOrDragging());
}

void VxCLAF_PwHoriSlider::drawSlider (juce::Graphics& g, float x, float y, float width, float height, float sliderPos,
                                      juce::Slider& slider, bool hovered)
{
    const int Wi = slider.getWidth(), Hi = slider.getHeight();
    const float W = (float) Wi, H = (float) Hi;
    const auto colour = [&slider] (int id) { return slider.findColour (id); };

    g.fillAll (colour (juce::Slider::backgroundColourId));

    const int inset = (int) (0.05f * W);
    const int rowTop = (int) (0.68f * H);
    const juce::Rectangle<int> row (inset, rowTop, juce::jmax (0, Wi - 2 * inset), juce::jmax (0, Hi - 1 - rowTop));
    if (! row.isEmpty())
    {
        // The small end texts are moved along the row, by under half a
        // pixel, to where the framework's glyphs fill a pixel most.
        const auto font = makeFont ("Medium", 1.2f * (float) row.getHeight());
        g.setColour (colour (juce::Slider::textBoxTextColourId));
        for (const auto& [text, justification] : { std::make_pair ("10%", juce::Justification::left),
                                                   std::make_pair ("90%", juce::Justification::right) })
        {
            juce::GlyphArrangement glyphs;
            glyphs.addFittedText (font, text, (float) row.getX(), (float) row.getY(), (float) row.getWidth(),
                                  (float) row.getHeight(), justification, 1, 0.3f);
            glyphs.draw (g, juce::AffineTransform::translation (bestColumnShift (glyphs, text, font.getHeight(), row), 0.0f));
        }
    }

    const auto fill = colour (juce::Slider::rotarySliderFillColourId);
    g.setColour (fill.withAlpha ((juce::uint8) 0xB2));
    line (g, W / 2.0f, 0.5f * H, W / 2.0f, 0.9f * H, 1.0f);

    juce::Path track;
    track.startNewSubPath (x, height / 2.0f);
    track.lineTo (x + width, height / 2.0f);
    g.setColour (fill);
    g.strokePath (track, juce::PathStrokeType (0.15f * height, juce::PathStrokeType::curved,
                                               juce::PathStrokeType::rounded));

    const float t = juce::jlimit (0.07f * W, 0.93f * W, sliderPos);
    if (! slider.isEnabled())
        return;

    const float S = 1.2f * (H - 2.0f * std::trunc (0.37f * H));
    const float top = 0.08f * H;
    const juce::Rectangle<float> slots[] = { { 0.0f, top, W, 0.47f * S }, { 0.0f, top + 0.53f * S, W, 0.47f * S } };
    for (int n = 1; n <= 2; ++n)
    {
        const double depth = ModTrackDrawing::depthOf (slider, n);
        if (depth != 0.0)
            drawModTrack (g, slots[n - 1], depth, ModTrackDrawing::bipolarOf (slider, n),
                          ModTrackDrawing::colourOf (slider, n), t, x, width, W);
    }

    const float hw = (hovered ? 1.8f : 1.6f) * 0.15f * height;
    const float tipY = y + height / 2.0f - 1.0f;
    juce::Path thumb;
    thumb.startNewSubPath (t, tipY);
    thumb.lineTo (t - hw, 0.25f * H);
    thumb.lineTo (t - hw, 1.0f);
    thumb.lineTo (t + hw, 1.0f);
    thumb.lineTo (t + hw, 0.25f * H);
    thumb.lineTo (t, tipY);
    thumb.closeSubPath();
    const auto thumbColour = colour (juce::Slider::thumbColourId);
    g.setColour (hovered ? thumbColour.brighter (0.5f) : thumbColour);
    g.fillPath (thumb);
    g.setColour (colour (juce::Slider::rotarySliderOutlineColourId));
    g.strokePath (thumb, juce::PathStrokeType (1.3f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    if (hovered)
    {
        g.setColour (colour (juce::Slider::textBoxHighlightColourId));
        line (g, 0.0f, 0.0f, 0.0f, H, 2.0f);
        line (g, W, 0.0f, W, H, 2.0f);
    }
}

void VxCLAF_PwHoriSlider::drawModTrack (juce::Graphics& g, juce::Rectangle<float> slotArea, double depth, bool bipolar,
                                        juce::Colour colour, float thumb, float trackX, float trackWidth,
                                        float componentWidth)
{
    ModTrackDrawing { thumb, trackX, trackWidth, componentWidth }
        .draw (g, slotArea.getY(), slotArea.getHeight(), depth, bipolar, colour, false, true);
}
