/*
 * Shows two math units with row labels and a thin meter under each unit that follows the unit's
 * latest output. resized computes the meter rectangles and draws them once as a fixed background
 * path; updateMeters then reads the outputs and replaces only the path of the bars. Polling is
 * switched by visibility through meterWhileShown, and the MathData pointer is not owned, so the
 * data has to outlive the panel.
 */
#include "gui/modsrc/Torvin_MathPanel2.h"
#include "gui/laf/GuiColourPalette.h"

#include "models/MathData.h"

#include <cmath>

namespace
{
constexpr int accentEntry = 1069;

// Scales red, green and blue and keeps alpha. k has to stay within 0 to 1 for the result to fit a
// byte; fractions are cut off, so 201 at 0.5 gives 100.
juce::Colour scaledRgb (juce::Colour c, float k)
{
    auto channel = [k] (juce::uint8 v) { return (juce::uint8) ((float) v * k); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

// Position and size are rounded separately, so the right or bottom edge can land a pixel away from
// its own rounded value.
juce::Rectangle<int> nearest (juce::Rectangle<float> r)
{
    return { juce::roundToInt (r.getX()), juce::roundToInt (r.getY()),
             juce::roundToInt (r.getWidth()), juce::roundToInt (r.getHeight()) };
}
} // namespace

Torvin_MathPanel2::Torvin_MathPanel2 (MathData* data) : mathData (data)
{
    accentColour = themeColour (2).getARGB();
    for (auto& unit : units)
        addAndMakeVisible (unit);
    addAndMakeVisible (bars);
    addAndMakeVisible (meterBackground);
    meterBackground.toBack();
    // Both paths cover the whole panel, and the bars lie above the units, so without this the bars
    // would take the clicks meant for the knobs.
    bars.setInterceptsMouseClicks (false, false);
    meterBackground.setInterceptsMouseClicks (false, false);
    meterBackground.setFill (scaledRgb (palette->getFixedColour (accentEntry), 0.5f));
    bars.setFill (GuiColourPalette::towardsWhite (palette->getFixedColour (accentEntry), 0.8333333f));

    setupLabel (labels[0], "SRC1");
    setupLabel (labels[1], "SRC2");
    // Brings polling in line with the current visibility; later changes arrive through the watch's
    // callback.
    meterWhileShown (showingWatch.isShown());
}

void Torvin_MathPanel2::meterWhileShown (bool shown)
{
    // Refreshes at once, so the panel does not appear with the bars of the moment it was hidden.
    if (shown)
        updateMeters();
    meterTick.setActive (shown);
}

Torvin_MathPanel2::~Torvin_MathPanel2()
{
    for (auto& label : labels)
        label.setLookAndFeel (nullptr);
}

void Torvin_MathPanel2::setupLabel (juce::Label& label, const juce::String& text)
{
    addAndMakeVisible (label);
    label.setLookAndFeel (&labelLook.get());
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);
    label.setColour (juce::Label::backgroundColourId, themeColour (3));
    label.setColour (juce::Label::textColourId, palette->getFixedColour (accentEntry));
    label.getProperties().set ("fontsize", 0.47);
    label.getProperties().set ("fontface", "Medium");
}

void Torvin_MathPanel2::attachParameters (juce::AudioProcessorValueTreeState& state)
{
    for (auto& unit : units)
        unit.attachParameters (state);
}

void Torvin_MathPanel2::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const float wi = juce::jmax (0.0f, juce::jmax (0.0f, W - 2.0f) - 2.0f);
    const float hi = juce::jmax (0.0f, juce::jmax (0.0f, H - 2.0f) - 2.0f);

    const float lw = juce::jmin (wi, 0.14f * wi);
    const float r = wi - lw;
    const float g = juce::jmin (r, 0.02f * r);
    const float r2 = r - g;

    // At 404 by 104 the inset area is 400 by 100, lw = 56, r2 = 337.12 and both units get about
    // 163.5. They start at x = 58 and about 231.6, which leaves the gap g at the right edge.
    const float u0 = juce::jmin (r2, 0.485f * r2);
    const float u1 = juce::jmin (r2 - u0, u0);
    const float xs[2] = { 2.0f + lw, 2.0f + lw + r2 - u1 };
    const float us[2] = { u0, u1 };

    const float v = juce::jmax (1.0f, 0.03f * hi);
    const float vm = juce::jmin (hi, v);
    for (int k = 0; k < 2; ++k)
    {
        // The meter takes 0.765 of the unit's width (0.96 less 0.195), about 125 for a unit of
        // 163.5, and stands on the bottom of the inset area.
        meters[k] = { xs[k] + 0.02f * us[k], 2.0f + hi - vm,
                      juce::jmax (0.0f, juce::jmax (0.0f, us[k] - 0.04f * us[k]) - 0.195f * us[k]), vm };
        units[k].setBounds (nearest ({ xs[k] + 1.0f, 2.0f, juce::jmax (0.0f, us[k] - 2.0f),
                                       juce::jmax (0.0f, juce::jmax (0.0f, hi - vm) - 0.9f * v) }));
    }

    const float lh = juce::jmax (0.0f, hi - 2.0f);
    const float l1 = juce::jmin (lh, 0.48f * lh);
    const float l2 = juce::jmin (lh - l1, l1);
    labels[0].setBounds (nearest ({ 3.0f, 3.0f, juce::jmax (0.0f, lw - 2.0f), l1 }));
    labels[1].setBounds (nearest ({ 3.0f, 3.0f + lh - l2, juce::jmax (0.0f, lw - 2.0f), l2 }));

    bars.setBounds (getLocalBounds());
    meterBackground.setBounds (getLocalBounds());
    juce::Path background;
    for (const auto& meter : meters)
        if (! meter.isEmpty())
            background.addRectangle (meter);
    meterBackground.setPath (background);
    // The bars were built for the old meter rectangles and have to be rebuilt even when nothing is
    // polling.
    updateMeters();
}

// Values beyond -1 to 1 are clamped, and NaN or infinity gives no bar. With r from x = 10 and 100
// wide, -0.5 gives a bar from 35 to 60 and +0.5 one from 60 to 85.
juce::Rectangle<float> Torvin_MathPanel2::meterBar (float a, juce::Rectangle<float> r)
{
    if (! std::isfinite (a))
        return {};
    a = juce::jlimit (-1.0f, 1.0f, a);
    const float half = juce::jmin (r.getWidth(), 0.5f * r.getWidth());
    if (a < 0.0f)
        return { r.getX() + (1.0f - std::abs (a)) * half, r.getY(), juce::jmax (0.0f, std::abs (a) * half), r.getHeight() };
    return { r.getRight() - half, r.getY(), juce::jmax (0.0f, a * half), r.getHeight() };
}

void Torvin_MathPanel2::updateMeters()
{
    juce::Path p;
    for (int k = 0; k < 2; ++k)
    {
        // Relaxed order is enough because each value is shown by itself and no other data depends
        // on it. Without data the value is 0, which makes an empty bar.
        const float a = mathData != nullptr ? mathData->mathUnits[k].displayValue.load (std::memory_order_relaxed) : 0.0f;
        const auto bar = meterBar (a, meters[k]);
        if (! bar.isEmpty())
            p.addRectangle (bar);
    }
    bars.setPath (p);
}

void Torvin_MathPanel2::timerCallback (int)
{
    updateMeters();
}

void Torvin_MathPanel2::applyColourTheme()
{
    for (auto& unit : units)
    {
        unit.themeIndex = themeIndex;
        unit.applyColourTheme();
    }
    const auto accent = palette->getFixedColour (accentEntry);
    bars.setFill (GuiColourPalette::towardsWhite (accent, 0.8333333f));
    meterBackground.setFill (scaledRgb (accent, 0.4f));
    for (auto& label : labels)
    {
        label.setColour (juce::Label::backgroundColourId, themeColour (3));
        label.setColour (juce::Label::textColourId, accent);
    }
    repaint();
}
