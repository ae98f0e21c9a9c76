/*
 * Shows the equaliser's magnitude response as a curve over a grid image. Polls and paints fetch a
 * response through the published helper, which is handed three callables: one reads the engine's
 * response, one computes it from the settings and one takes a snapshot of those settings. A new
 * response only marks the curve dirty, and the next paint rebuilds the path. The 60 ms poll is
 * started and stopped by updatePolling, which the shared tick reaches as timer id 1.
 */
#include "gui/fxrack/Eq3DispPanel2.h"
#include "gui/toolkit/ShowingWatch.h"

#include <cmath>

#include "engine/fx/filter/Vx3BandEQ.h"
#include "gui/toolkit/VxMidiFxPanelBase.h"

Eq3DispPanel2::Eq3DispPanel2 (VxMidiFxPanelBase& panel, EqData* m, juce::Colour background, juce::Colour curve)
    : backgroundColour (background), curveColour (curve), model (m), owner (panel)
{
}

Eq3DispPanel2::~Eq3DispPanel2()
{
    stopTimer (0);
}

void Eq3DispPanel2::updatePolling()
{
    const bool wanted = ShowingWatch::isShowing (*this) && isEnabled() && ! owner.minimiseButton.getToggleState();
    if (wanted && ! isTimerRunning (0))
        startTimer (0, 60);
    else if (! wanted && isTimerRunning (0))
        stopTimer (0);
}

// Slots 6 and 7 belong to the two filters, so mod may hold at most six entries: a seventh would be
// overwritten and a ninth would run past the array.
std::array<float, 8> Eq3DispPanel2::settings() const noexcept
{
    std::array<float, 8> values {};
    if (model == nullptr)
        return values;
    for (size_t g = 0; g < model->mod.size(); ++g)
        values[g] = model->mod[g].value.load (std::memory_order_relaxed);
    values[6] = model->highPass.load (std::memory_order_relaxed);
    values[7] = model->lowPass.load (std::memory_order_relaxed);
    return values;
}

// Dereferences the model unchecked; both callers test it first. Clearing the array keeps old
// values out of entries that the calculation does not write.
void Eq3DispPanel2::takeFromSettings()
{
    response.fill (0.0);
    Vx3BandEQ::responseOf (*model, response.data());
}

void Eq3DispPanel2::takeLatest()
{
    // Without a model hasResponse stays false, so no curve is drawn and each paint comes back
    // here.
    if (model == nullptr)
        return;
    published.takeLatest ([this] { return model->readResponse (response); }, [this] { takeFromSettings(); },
                          [this] { return settings(); });
    hasResponse = true;
    curveDirty = true;
}

bool Eq3DispPanel2::takeResponse()
{
    // Both readers write straight into response, so after a true result curvePath is out of date
    // and the caller has to mark it dirty.
    return model != nullptr
        && published.takeNew (model->responseUpdated.load(), [this] { return model->readResponse (response); },
                              [this] { takeFromSettings(); }, [this] { return settings(); });
}

void Eq3DispPanel2::timerCallback (int timerId)
{
    if (timerId == 1)
    {
        updatePolling();
        return;
    }
    if (timerId == 0 && takeResponse())
    {
        hasResponse = true;
        curveDirty = true;
        repaint();
    }
}

void Eq3DispPanel2::setColourTheme (int theme)
{
    themeIndex = theme;
    backgroundColour = palette->getColour (51, theme);
    curveColour = palette->getColour (24, theme);
    // Only the grid has a theme colour baked in; the curve's colour is applied when it is stroked.
    rebuildGridImage();
    repaint();
}

void Eq3DispPanel2::resized()
{
    rebuildGridImage();
    // The path is stored in component coordinates, so it has to be rebuilt for the new size.
    curveDirty = true;
}

void Eq3DispPanel2::rebuildGridImage()
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const float s = display != nullptr ? (float) display->scale : 1.0f;
    juce::Image image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) getWidth() * s)),
                       juce::jmax (1, juce::roundToInt ((float) getHeight() * s)), true);
    juce::Graphics g (image);
    const float iw = juce::jmax ((float) getWidth() * s - 2.0f * s, 0.0f);
    const float ih = juce::jmax ((float) getHeight() * s - 2.0f * s, 0.0f);
    g.fillAll (backgroundColour);
    g.setColour (juce::Colour (0xff161616));
    g.fillRoundedRectangle (s, s, iw, ih, 2.0f);
    g.setColour (juce::Colour (0xff3a3a3a));
    // The fourth line is left out because the brighter centre line drawn last takes its place.
    for (int k : { 1, 2, 3, 5, 6, 7 })
        g.fillRect (s, (float) k * ih / 8.0f, iw, 0.4f * s);
    g.setColour (juce::Colour (0xff3c3c3c));
    // Positions are in 256ths of the inner width: at 512 pixels, 44.5789 lands at about 89.2.
    for (double v : { 0.027297, 18.013, 26.565, 33.553, 39.461, 44.5789, 49.093, 79.696, 95.2356, 106.2613, 114.8134,
                      121.801, 127.7089, 132.8266, 137.3407, 167.94403, 183.48373, 194.50935, 203.06148, 210.04906,
                      215.95699, 221.07468, 225.58878 })
        g.fillRect ((float) (v / 256.0) * iw, s, 0.3f * s, ih);
    g.setColour (juce::Colour (0xff454545));
    for (float f : { 0.20755371f, 0.5522684f, 0.8969809f })
        g.fillRect (f * iw, s, 0.6f * s, ih);
    g.fillRect (s, s + ih, iw, 0.3f * s);
    g.fillRect (s, ih / 2.0f + s, iw, 0.65f * s);
    gridImage = image;
}

// Spreads -12.9 to +12.9 dB over the height, with the louder end at the top: magnitude 1 is 0 dB
// and gives H / 2, magnitude 2 is about 6.02 dB and gives 0.267 H. Zero, negative and non-finite
// magnitudes count as -100 dB, about 4.4 H, far below the visible area, so the path gets no
// infinite points.
float Eq3DispPanel2::curveY (double t, float H)
{
    const double level = std::isfinite (t) && t > 0.0 ? juce::jmax (-100.0, 20.0 * std::log10 (t)) : -100.0;
    return (float) ((1.0 - (level + 12.9) / 25.8) * H);
}

void Eq3DispPanel2::rebuildCurve()
{
    juce::Path path;
    if (hasResponse)
    {
        const float W = juce::jmax ((float) getWidth() - 2.0f, 0.0f), H = juce::jmax ((float) getHeight() - 2.0f, 0.0f);
        // The engine fills the first 80 entries; the rest stay 0.
        for (size_t k = 0; k < 80; ++k)
        {
            // Steps of 0.013 pass the full width at k = 77, so the curve runs out beyond the right
            // edge instead of stopping short of it.
            const float x = 0.013f * (float) k * W, y = curveY (response[k], H);
            if (k == 0)
                path.startNewSubPath (x, y);
            else
                path.lineTo (x, y);
        }
    }
    curvePath = path;
}

void Eq3DispPanel2::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    // The first paint takes a response, and what changed since the last poll
    // (a preset load while no poll runs) shows at once.
    if (! hasResponse)
        takeLatest();
    else if (takeResponse())
        curveDirty = true;
    if (gridImage.isValid())
        g.drawImage (gridImage, getLocalBounds().toFloat());
    // Comes after the fetch above, so a response taken in this paint is drawn in it.
    if (curveDirty)
    {
        curveDirty = false;
        rebuildCurve();
    }
    if (! curvePath.isEmpty() && isEnabled())
    {
        g.setColour (curveColour);
        g.strokePath (curvePath.createPathWithRoundedCorners (16.0f),
                      juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}
