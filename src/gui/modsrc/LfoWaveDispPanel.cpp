/*
 * Recomputes the LFO curve from the owner panel's controls and draws it inside a frame, with a
 * phase overlay on top. updateCurve builds the line in plot coordinates, and updatePaths turns it
 * into the shapes on screen, so a control change needs both calls in that order. The plot area
 * comes from resized, and without it no curve is built.
 */
#include "gui/modsrc/LfoWaveDispPanel.h"

#include "gui/modsrc/Torvin_LfoUnitPanel.h"
#include "gui/toolkit/ColourSteps.h"

LfoWaveDispPanel::LfoWaveDispPanel (Torvin_LfoUnitPanel& o, LfoData* data, int unitIndex, juce::Colour overlayColour)
    : overlay (data, unitIndex, overlayColour), owner (o)
{
    // Dividing by tanh (1.5) makes full scale map to itself, while middle values rise: 0.5 becomes
    // about 0.70.
    saturation.initialise ([] (float v) { return std::tanh (1.5f * v) / std::tanh (1.5f); }, -1.0f, 1.0f, 128);
    accent = ColourSteps::scaled (palette->getFixedColour (1065), 1.0f / 1.07f);
    for (auto* c : std::initializer_list<juce::Component*> { &frame, &curve, &overlay })
    {
        // Clicks pass through the drawn children to this panel.
        c->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (c);
    }
}

void LfoWaveDispPanel::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const float padX = juce::jmax (W * 0.02f, 1.0f), padY = juce::jmax (H * 0.08f, 1.0f);
    plotArea = { padX, padY, juce::jmax (W - 2.0f * padX, 0.0f), juce::jmax (H - 2.0f * padY, 0.0f) };
    frame.setBounds (getLocalBounds());
    curve.setBounds (getLocalBounds());
    updateCurve();
    updatePaths();
    overlay.setBounds (juce::roundToInt (padX), 0, juce::roundToInt (plotArea.getWidth()), getHeight());
    updatePaths();
}

void LfoWaveDispPanel::updateCurve()
{
    if (plotArea.getWidth() <= 0.0f)
        return;

    const bool bipolar = owner.bipolar.getToggleState();
    const bool inv = owner.invert.getToggleState(), sq = owner.square.getToggleState(), sat = owner.saturate.getToggleState();
    const float L = (float) owner.level.getValue();
    const float ph = (float) owner.phase.getValue();
    // Maps the control's 0..1 to -1..1, so its middle position adds nothing.
    const float o = ((float) owner.offset.getValue() - 0.5f) * 2.0f;
    const int w = owner.waveform.getSelectedIndex();
    // Keeps a bipolar shape centred as the level falls: at level 0.4 the lift is 0.3, and with no
    // offset the curve spans 0.3 to 0.7.
    const float lift = bipolar ? (1.0f - L) * 0.5f : 0.0f;

    juce::Path p;
    for (int i = 0; i < numPoints; ++i)
    {
        // The step is about 1/127, so the last of the 128 points lands at the right edge.
        const float x = juce::jmin (1.0f, (float) i * 0.007874f);
        // The phase wraps round: x = 0.75 with a phase of 0.5 reads the table at 0.25.
        const float pos = std::fmod (x + ph, 1.0f);
        float v = shapes->lookup (w, pos);
        // The order matters: 0.2 inverted and then squared gives 0.64, while squaring first would
        // give 0.96.
        if (inv)
            v = 1.0f - v;
        if (sq)
            v = v * v;
        if (sat)
            v = saturation.processSample (juce::jlimit (-1.0f, 1.0f, v));
        v = juce::jlimit (0.0f, 1.0f, (v + o) * L + lift);
        const juce::Point<float> pt (plotArea.getX() + x * plotArea.getWidth(), plotArea.getY() + (1.0f - v) * plotArea.getHeight());
        if (i == 0)
            p.startNewSubPath (pt);
        else
            p.lineTo (pt);
    }
    curvePath = p;
}

void LfoWaveDispPanel::updatePaths()
{
    const bool enabled = isEnabled() && (getParentComponent() == nullptr || getParentComponent()->isEnabled());
    // While disabled, the curve on screen keeps its last shape; enablementChanged brings it up to
    // date again.
    if (enabled && ! curvePath.isEmpty())
    {
        juce::Path stroked;
        juce::PathStrokeType (1.7f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (stroked, curvePath);
        curve.setPath (stroked);
        curve.setFill (ColourSteps::towardsWhite (palette->getFixedColour (1065), 1.0f / 1.35f));
        curve.repaint();
    }

    juce::Path outline;
    juce::PathStrokeType (1.0f).createStrokedPath (outline, [this] {
        juce::Path r;
        r.addRectangle (0.0f, 0.0f, (float) getWidth(), (float) getHeight());
        return r;
    }());
    frame.setPath (outline);
    frame.setFill (accent.withAlpha ((juce::uint8) 0x80));
    frame.repaint();
}

void LfoWaveDispPanel::enablementChanged()
{
    // The running phases are hidden, not just dimmed, while the panel is disabled.
    overlay.setEnabled (isEnabled());
    overlay.setVisible (isEnabled());
    updatePaths();
}

void LfoWaveDispPanel::accentColourChanged()
{
    overlay.setAccentColour ((int) accent.getARGB());
}
