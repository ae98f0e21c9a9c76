/*
 * Paints a flat colour and, above it, a rounded panel, a title band and text turned into a vector
 * path. Each resize rebuilds these shapes from the current size, titleHeight and palette. After
 * changing titleHeight or themeIndex alone, call rebuildDrawables to see the effect.
 */
#include "gui/osc/OscBgComp.h"

#include "gui/laf/VxCLAF_Base.h"

OscBgComp::OscBgComp (juce::Colour c) : colour (c)
{
    // One cached image holds the fill and the drawables over it.
    addAndMakeVisible (composite);
    // An opaque component must cover its whole area; the fillAll in paint does so as long as
    // colour has no transparency.
    setOpaque (true);
    setBufferedToImage (true);
}

OscBgComp::~OscBgComp()
{
    // DrawableComposite deletes the children it still holds, but these are members, so they must
    // be detached first.
    composite.removeAllChildren();
}

void OscBgComp::paint (juce::Graphics& g)
{
    g.fillAll (colour);
}

void OscBgComp::resized()
{
    composite.setBounds (getLocalBounds());
    rebuildDrawables();
}

void OscBgComp::rebuildDrawables()
{
    composite.removeAllChildren();
    const float w = (float) getWidth(), h = (float) getHeight();
    const float band = (float) juce::jmax (0, titleHeight);
    const float corner = juce::jmax (0.0f, palette->getCornerRadius());

    juce::Path p;
    if (w > 0.0f && h > 0.0f)
        p.addRoundedRectangle (0.0f, 0.0f, w, h, corner);
    backgroundPath.setPath (p);
    backgroundPath.setFill (palette->getColour (2, themeIndex));

    juce::Path b;
    // Only the two top corners are rounded, to follow the panel's upper edge.
    if (w > 0.0f && band > 0.0f)
        b.addRoundedRectangle (0.0f, 0.0f, w, band, corner, corner, true, true, false, false);
    bandPath.setPath (b);
    bandPath.setFill (palette->getColour (4, themeIndex));

    juce::Path t;
    if (w > 0.0f && band > 0.0f)
        VxCLAF_Base::createFittedTextPath (t, "OSCILLATOR", "SemiBold", { 0.0f, 0.0f, w, band }, 0.6f, juce::Justification::centred);
    textPath.setPath (t);
    textPath.setFill (palette->getColour (7, themeIndex));

    for (auto* d : { &backgroundPath, &bandPath, &textPath })
        composite.addAndMakeVisible (*d);
}
