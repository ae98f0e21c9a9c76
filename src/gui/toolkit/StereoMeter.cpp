/*
 * Draws a level as two bars mirrored about the middle. setLevel turns the value into rectangles
 * and an opacity, and paint only fills what is stored. Because the rectangles depend on the size,
 * resized recomputes the area first and then sets the same level again.
 */
#include "gui/toolkit/StereoMeter.h"

#include <cmath>

StereoMeter::StereoMeter()
{
    updateColours (0);
}

StereoMeter::~StereoMeter() = default;

void StereoMeter::updateColours (int theme)
{
    themeIndex = theme;
    const auto bg = palette->getColour (44, theme);
    // The cast drops the fraction: 200 becomes 153.8 and then 153.
    auto scale = [] (juce::uint8 v) { return (juce::uint8) (int) ((float) v * 0.7692308f); };
    backgroundColour = juce::Colour (scale (bg.getRed()), scale (bg.getGreen()), scale (bg.getBlue()), bg.getAlpha());
    // This opacity lasts until the next setLevel.
    barColour = palette->getColour (31, theme).withAlpha ((juce::uint8) 0xcc);
}

void StereoMeter::setColourTheme (int theme)
{
    updateColours (theme);
    repaint();
}

void StereoMeter::setLevel (float newLevel)
{
    // A level that is no number shows as silence.
    if (! std::isfinite (newLevel))
        newLevel = 0.0f;
    level = newLevel;

    // Opacity runs from 0.13 at level 0 to 1 at level 1: level 0.5 gives 0.565, so alpha 144.
    const float a = newLevel * 0.87f + 0.13f;
    const int alpha = a <= 0.0f ? 0 : a >= 1.0f ? 255 : (int) std::nearbyint (a * 255.0f);
    barColour = palette->getColour (31, themeIndex).withAlpha ((juce::uint8) alpha);

    bars.clearQuick();
    if (newLevel != 0.0f)
    {
        const float half = newLevel * 0.5f * area.getWidth();
        if (half > 0.0f)
        {
            // The half-pixel offsets leave a gap of one pixel between the bars.
            bars.add ({ centreX + 0.5f, area.getY(), half, area.getHeight() });
            bars.add ({ centreX - 0.5f - half, area.getY(), half, area.getHeight() });
        }
    }
    repaint();
}

void StereoMeter::resized()
{
    area = { 1.0f, 1.0f, (float) juce::jmax (0, getWidth() - 2), (float) juce::jmax (0, getHeight() - 2) };
    centreX = area.getWidth() * 0.5f + 1.0f;
    setLevel (level);
}

void StereoMeter::enablementChanged()
{
    repaint();
}

void StereoMeter::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    if (bars.isEmpty() || ! isEnabled())
        return;
    g.setColour (barColour);
    for (auto& b : bars)
        g.fillRect (b);
}
