/*
 * Builds the tile's outline and fills a layer with three drawables derived from it. Callers
 * compute the path with tileFor() and hand it to rebuild() whenever size or colour changes.
 */
#include "gui/editor/TileDrawing.h"

namespace TileDrawing
{
juce::Path tileFor (int width, int height)
{
    juce::Path p;
    // Leaves a margin of 2 on each side: a width of 100 gives a tile from 2 to 98. Sizes below 4
    // are held at zero.
    p.addRoundedRectangle (2.0f, 2.0f, (float) juce::jmax (width - 4, 0), (float) juce::jmax (height - 4, 0), 2.0f);
    return p;
}

void rebuild (juce::DrawableComposite& layer, juce::DrawablePath& fill, juce::DrawablePath& frame,
              juce::DrawablePath& edge, const juce::Path& tile, juce::Colour fillColour)
{
    // Only detaches the drawables, which belong to the caller.
    layer.removeAllChildren();
    if (tile.isEmpty())
        return;

    const juce::PathStrokeType thick (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    const juce::PathStrokeType thin (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    juce::Path outline;
    // The stroke becomes a ring shape of its own; stroking that ring again gives a line along its
    // outer and inner edge.
    thick.createStrokedPath (outline, tile);
    juce::Path outlineEdges;
    thin.createStrokedPath (outlineEdges, outline);

    fill.setPath (tile);
    fill.setFill (juce::FillType (fillColour));
    frame.setPath (outline);
    frame.setFill (juce::FillType (juce::Colour (0xff000000)));
    edge.setPath (outlineEdges);
    edge.setFill (juce::FillType (juce::Colour (0x1affffff)));

    // The order of adding is the drawing order, fill at the bottom.
    layer.addAndMakeVisible (fill);
    layer.addAndMakeVisible (frame);
    layer.addAndMakeVisible (edge);
}
} // namespace TileDrawing
