/*
 * Draws a coloured handle with a four-way arrow and turns a drag on it into a JUCE drag and drop
 * described by the short name. The layout step computes the areas and the scaled arrow, and
 * painting just uses them, so size changes must pass through resized. Hovering publishes the short
 * name through the enclosing EditorServices, and leaving publishes "off".
 */
#include "gui/modsrc/DraggableItemBase2.h"

#include "gui/modsrc/DraggableItemBase3.h"
#include "gui/toolkit/EditorServices.h"

namespace
{
// The channels are truncated, not rounded, and alpha is kept: 200 x 0.7692308 = 153.8 gives 153.
// Keep k within 0..1, since a larger product may not fit the 8-bit channel.
juce::Colour scaledRgb (juce::Colour c, float k)
{
    auto channel = [k] (juce::uint8 v) { return (juce::uint8) ((float) v * k); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}
} // namespace

DraggableItemBase2::DraggableItemBase2 (const juce::String& name, juce::Colour c)
    : colour (c), shortName (name)
{
    setTooltip ("Drag and drop this modulator to a crossed circle next to a parameter for assignment");
}

juce::Path DraggableItemBase2::createHandleIcon()
{
    juce::Path p;
    constexpr float depth = 114.0f, a = 182.2f, b = 329.8f, barA = 224.2f, barB = 287.8f;
    p.addTriangle (256.0f, 0.0f, a, depth, b, depth);                   // up
    p.addTriangle (256.0f, 512.0f, a, 512.0f - depth, b, 512.0f - depth); // down
    p.addTriangle (0.0f, 256.0f, depth, a, depth, b);                   // left
    p.addTriangle (512.0f, 256.0f, 512.0f - depth, a, 512.0f - depth, b); // right
    p.addRectangle (barA, depth, barB - barA, 512.0f - 2.0f * depth);
    p.addRectangle (depth, barA, 512.0f - 2.0f * depth, barB - barA);
    // The two bars cross in the middle; non-zero winding keeps that overlap filled.
    p.setUsingNonZeroWinding (true);
    return p;
}

void DraggableItemBase2::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    fullArea = { 0.0f, 0.0f, W, H };
    faceArea = { 1.0f, 0.0f, juce::jmax (0.0f, W - 2.0f), juce::jmax (0.0f, H - 1.0f) };

    // The arrow sits in the upper half, below a strip of at least one pixel. At height 40 the half
    // is 20, the strip takes 1, and an inset of 2.09 per side leaves 14.82.
    auto area = fullArea.withHeight (H * 0.5f);
    area.removeFromTop (juce::jmin (area.getHeight(), juce::jmax (1.0f, 0.05f * area.getHeight())));
    iconArea = area.reduced (0.11f * area.getHeight());

    // The path is rebuilt from its 512 box because the transform changes it in place; scaling the
    // old one again would start from the wrong size.
    icon = createHandleIcon();
    if (iconArea.getWidth() > 0.0f && iconArea.getHeight() > 0.0f)
        icon.applyTransform (icon.getTransformToScaleToFit (iconArea, true));
    else
        icon.clear();
}

void DraggableItemBase2::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    // The darker shade stays visible at the sides and bottom, where the face is a pixel smaller.
    g.setColour (scaledRgb (colour, 0.7692308f));
    g.fillRoundedRectangle (fullArea, 3.0f);
    g.setColour (colour.withAlpha ((juce::uint8) 0xD9));
    g.fillRoundedRectangle (faceArea, 3.0f);
    g.setColour (palette->getColour (29, themeIndex));
    g.fillPath (icon);
}

void DraggableItemBase2::setHighlightedSource (const juce::String& name)
{
    if (auto* services = findParentComponentOfClass<EditorServices>())
        services->getHighlightedSourceValue() = name;
    repaint();
}

void DraggableItemBase2::mouseEnter (const juce::MouseEvent&)
{
    setHighlightedSource (shortName);
}

void DraggableItemBase2::mouseExit (const juce::MouseEvent&)
{
    setHighlightedSource ("off");
}

void DraggableItemBase2::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // The drag is run by a container higher up, although this component is a container too. Drag
    // events keep coming while the mouse moves, so an active drag must not be started again.
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (getParentComponent());
    if (container == nullptr || container->isDragAndDropActive())
        return;

    const auto base = DraggableItemBase3::createDragImage (getWidth(), getHeight(), colour);
    const auto& image = base.getImage();
    // A 20 x 20 handle yields a 20 x 30 picture, enlarged here to 34 x 51.
    const int w = juce::jmax (1, (int) (1.7f * (float) image.getWidth()));
    const int h = juce::jmax (1, (int) (1.7f * (float) image.getHeight()));
    container->startDragging (shortName, this, juce::ScaledImage (image.rescaled (w, h)), false, nullptr, &e.source);
}
