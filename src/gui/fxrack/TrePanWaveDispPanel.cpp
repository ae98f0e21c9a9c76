/*
 * Plots two cycles of the modulation wave as two curves, one of them shifted by the phase offset.
 * Timer 0 takes the model's dirty flag, timer 1 requests the rebuild and a repaint, and timer 2
 * follows with one more repaint. The curves are computed inside paint, from the model's values at
 * that moment, when rebuildOnPaint is set. Timer 3 starts and stops timers 0 and 1 as the display
 * becomes visible or hidden, and parentHierarchyChanged does the same for the whole set.
 */
#include "gui/fxrack/TrePanWaveDispPanel.h"
#include "gui/toolkit/ShowingWatch.h"

#include <array>
#include <cmath>

#include "engine/fx/models/FxTrePanData.h"
#include "gui/toolkit/VxMidiFxPanelBase.h"

namespace
{
struct WaveTables
{
    WaveTables()
    {
        for (int k = 0; k < 128; ++k)
        {
            // Dividing by 127 puts both ends of the cycle in the table. For the third wave fmod
            // turns x = 1 back to 0, so its last entry jumps from about -0.98 to +1.
            const double x = k / 127.0;
            values[0][(size_t) k] = (float) -std::sin (juce::MathConstants<double>::twoPi * (x - 0.5));
            values[1][(size_t) k] = (float) (1.0 - 4.0 * std::abs (std::fmod (x, 1.0) - 0.5));
            values[2][(size_t) k] = (float) -(2.0 * std::fmod (x, 1.0) - 1.0);
        }
    }
    std::array<std::array<float, 128>, 3> values {};
};

const WaveTables& tables()
{
    // Computed on first use and shared by all displays.
    static const WaveTables t;
    return t;
}
} // namespace

TrePanWaveDispPanel::TrePanWaveDispPanel (VxMidiFxPanelBase& panel, FxTrePanData* m) : model (m), owner (panel)
{
    backgroundColour = palette->getColour (51, 0);
    for (auto& c : curves)
        c.preallocateSpace (640);
}

TrePanWaveDispPanel::~TrePanWaveDispPanel()
{
    const juce::ScopedLock sl (timerLock);
    for (int id = 0; id < 4; ++id)
        stopTimer (id);
}

float TrePanWaveDispPanel::waveAt (int w, float p)
{
    const auto& t = tables().values[(size_t) juce::jlimit (0, 2, w)];
    // A p that is not finite counts as 0, since converting it to int would be undefined.
    const float x = juce::jlimit (0.0f, 1.0f, std::isfinite (p) ? p : 0.0f) * 127.0f;
    // Capped at 126 so that i + 1 stays in the table: p = 1 gives x = 127, i = 126 and f = 1,
    // which is the last entry.
    const int i = juce::jmin ((int) x, 126);
    const float f = x - (float) i;
    return t[(size_t) i] + f * (t[(size_t) i + 1] - t[(size_t) i]);
}

void TrePanWaveDispPanel::setColourTheme (int theme)
{
    themeIndex = theme;
    backgroundColour = palette->getColour (51, theme);
    // No rebuild is needed, because paint reads the curve colours from the palette by themeIndex.
    repaint();
}

void TrePanWaveDispPanel::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // Leaves 12% free above and below: a height of 100 puts the plot at y = 12 to 88.
    plotArea = { 2.0f, 0.12f * h, juce::jmax (w - 4.0f, 0.0f), juce::jmax (h - 0.24f * h, 0.0f) };
    rebuildOnPaint = true;
}

bool TrePanWaveDispPanel::canPoll() const
{
    return ShowingWatch::isShowing (*this) && isEnabled() && ! owner.minimiseButton.getToggleState();
}

void TrePanWaveDispPanel::parentHierarchyChanged()
{
    if (canPoll())
    {
        startTimer (0, 60);
        startTimer (1, 60);
        startTimer (3, 1000);
    }
    else
    {
        // The paths are emptied as well, so a later paint shows no curves until they are rebuilt.
        for (auto& c : curves)
            c.clear();
        for (int id = 0; id < 4; ++id)
            stopTimer (id);
    }
}

void TrePanWaveDispPanel::timerCallback (int timerId)
{
    switch (timerId)
    {
        case 0:
            // Read and cleared in one step, ahead of the rebuild that reads the values, so a flag
            // raised after this is seen on the next tick.
            if (model != nullptr && model->waveDisplayDirty.exchange (false))
            {
                updatePending = repaintPending = true;
                startTimer (2, 50);
            }
            break;
        case 1:
            if (updatePending)
            {
                updatePending = false;
                rebuildOnPaint = true;
                repaint();
            }
            break;
        case 2:
            // Makes the timer a one-shot; a new change starts it again.
            stopTimer (2);
            if (repaintPending)
            {
                repaintPending = false;
                repaint();
            }
            break;
        case 3:
            for (int id : { 0, 1 })
            {
                if (canPoll() && ! isTimerRunning (id))
                    startTimer (id, 60);
                else if (! canPoll() && isTimerRunning (id))
                    stopTimer (id);
            }
            break;
        default: break;
    }
}

void TrePanWaveDispPanel::rebuildCurves()
{
    if (! isEnabled() || model == nullptr)
        return;
    const float depth = model->mod[FxTrePanData::Depth].value.load();
    const float shape = model->mod[FxTrePanData::Shape].value.load();
    const float start = model->mod[FxTrePanData::Start].value.load();
    const float phase = model->mod[FxTrePanData::PhaseOffset].value.load();
    const int wave = juce::jlimit (0, 2, (int) model->wave.load());

    const float Wp = juce::jmax (plotArea.getWidth() - 2.0f, 0.0f);
    // Also true for NaN. The previous curves are kept.
    if (! (Wp > 0.0f))
        return;
    const float Hp = juce::jmax (plotArea.getHeight() - 2.0f, 0.0f);
    const float W = (float) getWidth(), H = (float) getHeight();
    // The floor of 0.01 keeps the band from collapsing to zero height.
    const float d = juce::jmax (std::isfinite (depth) ? depth : 1.0f, 0.01f);
    // Centred vertically: with Hp = 80 and a depth of 0.5 the band is 40 high and starts 20 below
    // the top of the inner area.
    const juce::Rectangle<float> band (plotArea.getX() + 1.0f, plotArea.getY() + 1.0f + (1.0f - d) * Hp / 2.0f, Wp, d * Hp);
    // Staying below 1 keeps the divisor in the shaping formula above zero; at q = 0 and s = 0.99
    // it is still 0.01.
    const float s = 0.99f * juce::jlimit (0.0f, 1.0f, std::isfinite (shape) ? shape : 0.0f);

    for (int i = 0; i < 2; ++i)
    {
        juce::Path path;
        path.preallocateSpace (640);
        const float offset = i == 0 ? phase : 0.0f;
        for (int j = 0; j < 128; ++j)
        {
            const float t = (float) j / 127.0f;
            // Factor 2 gives the two cycles. fmod keeps the sign, so a negative sum such as -0.25
            // is moved to 0.75 on the next line.
            const float p = std::fmod (2.0f * t + start + offset, 1.0f);
            const float q = waveAt (wave, p < 0.0f ? p + 1.0f : p);
            // Bends the wave towards a square while leaving 0 and the peaks of 1 in place: with s
            // = 0.5, q = 0.5 becomes 0.75 / 1 = 0.75. The minus sign puts positive values at the
            // top.
            const float y = -H * q * (1.0f + s) / (1.0f - s + 2.0f * s * std::abs (q));
            const float x = t * W;
            // Wave 2 begins at H, the level of q = -1, whatever its start phase.
            if (j == 0)
                path.startNewSubPath (x, wave == 2 ? H : y);
            else
                path.lineTo (x, y);
        }
        const auto b = path.getBounds();
        // The path is moved to the origin, scaled to the band and moved into place, so the band
        // alone sets its final size. The test avoids dividing by a zero extent.
        if (b.getWidth() > 0.0f && b.getHeight() > 0.0f)
            path.applyTransform (juce::AffineTransform::translation (-b.getX(), -b.getY())
                                     .scaled (band.getWidth() / b.getWidth(), band.getHeight() / b.getHeight())
                                     .translated (band.getX(), band.getY()));
        curves[i] = path;
    }
}

void TrePanWaveDispPanel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    if (rebuildOnPaint)
        rebuildCurves();
    if (isEnabled())
    {
        const auto c = palette->getColour (31, themeIndex);
        // The shifted curve is darkened (200 becomes 108) and drawn first, so the lighter,
        // unshifted one lies on top where they cross.
        g.setColour (juce::Colour ((juce::uint8) (c.getRed() * 0.5405405f), (juce::uint8) (c.getGreen() * 0.5405405f),
                                   (juce::uint8) (c.getBlue() * 0.5405405f), c.getAlpha()));
        if (! curves[0].isEmpty())
            g.strokePath (curves[0], juce::PathStrokeType (1.0f));
        g.setColour (GuiColourPalette::towardsWhite (c, 0.7692308));
        if (! curves[1].isEmpty())
            g.strokePath (curves[1], juce::PathStrokeType (1.0f));
    }
    g.setColour (juce::Colour (0xff000000));
    g.drawRect (getLocalBounds(), 1);
    rebuildOnPaint = false;
}
