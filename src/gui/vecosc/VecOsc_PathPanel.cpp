/*
 * Each path point lives in two coordinate systems: a normalised x and y (0 to 1, y upwards) and
 * the pixel bounds of its component. resized() turns the first into the second,
 * storeDraggedPointPosition() goes back during a drag, and storePathPoints() hands all five to the
 * synth data. Timer 1 delays that store, timer 2 polls the voice trail while the panel shows, and
 * timer 3 does the first read. Line and trail are drawn from the laid-out geometry, so layout has
 * to come before drawing.
 */
#include "gui/vecosc/VecOsc_PathPanel.h"
#include "gui/laf/GuiColourPalette.h"

#include <cmath>

VecOsc_PathPanel::VecOsc_PathPanel (SynthGlobalData* synth, OscData* osc) : synthData (synth), oscData (osc)
{
    addAndMakeVisible (composite);
    composite.toBack();
    addAndMakeVisible (trailDrawable);
    composite.setInterceptsMouseClicks (false, false);
    trailDrawable.setInterceptsMouseClicks (false, false);

    for (int i = 0; i < numPoints; ++i)
    {
        points[i] = std::make_unique<VecPathPoint> (this);
        addAndMakeVisible (*points[i]);
        points[i]->setMouseCursor (juce::MouseCursor::NoCursor);
        const auto p = defaultPoint (i);
        points[i]->x = p.x;
        points[i]->y = p.y;
        points[i]->setIndex (i);
    }

    // The stored points are read once, 300 ms on, on a one-shot timer that
    // dies with the panel.
    startTimer (3, 300);
}

void VecOsc_PathPanel::pollWhileShown (bool shown)
{
    if (! shown)
    {
        stopTimer (2);
        return;
    }
    // Polled once by hand so the trail is current at once instead of 40 ms later.
    timerCallback (2);
    startTimer (2, 40);
}

VecOsc_PathPanel::~VecOsc_PathPanel()
{
    stopTimer (1);
    stopTimer (2);
    stopTimer (3);
    // DrawableComposite deletes the children it still holds when it is destroyed; gridDrawable and
    // pathDrawable are members, so they must be taken out first.
    composite.removeAllChildren();
}

// Centre, then top left, top right, bottom left and bottom right, as y counts upwards. An index
// outside 0 to 4 is clamped, so 7 gives the bottom right corner.
juce::Point<float> VecOsc_PathPanel::defaultPoint (int i)
{
    static const juce::Point<float> defaults[numPoints] = { { 0.5f, 0.5f }, { 0.0f, 1.0f }, { 1.0f, 1.0f }, { 0.0f, 0.0f }, { 1.0f, 0.0f } };
    return defaults[juce::jlimit (0, numPoints - 1, i)];
}

void VecOsc_PathPanel::updatePointsFromData()
{
    if (synthData != nullptr)
        for (int i = 0; i < numPoints; ++i)
        {
            // Kept finite and inside the square whatever the state held.
            auto read = [] (float v) { return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.5f; };
            points[i]->x = read (synthData->pathPoints[i].x.load (std::memory_order_relaxed));
            points[i]->y = read (synthData->pathPoints[i].y.load (std::memory_order_relaxed));
        }
    resized();
}

void VecOsc_PathPanel::setPointsToDefaults()
{
    for (int i = 0; i < numPoints; ++i)
    {
        const auto p = defaultPoint (i);
        points[i]->x = p.x;
        points[i]->y = p.y;
    }
    resized();
    storePathPoints();
}

void VecOsc_PathPanel::setPathMode (int mode)
{
    pathMode = mode;
    updatePathDrawing();
}

// VecPathPoint::mouseDown sets draggedPoint before calling this; a press on the panel's bare area
// finds it null and does nothing.
void VecOsc_PathPanel::mouseDown (const juce::MouseEvent& e)
{
    if (draggedPoint != nullptr)
        dragger.startDraggingComponent (draggedPoint, e.getEventRelativeTo (draggedPoint));
}

void VecOsc_PathPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (draggedPoint == nullptr)
        return;
    dragger.dragComponent (draggedPoint, e.getEventRelativeTo (draggedPoint), nullptr);
    // The point's centre stays inside the inner area.
    const int maxX = (int) innerArea.getWidth(), maxY = (int) innerArea.getHeight();
    // The limits apply to the top left corner: 0 to the inner width keeps the centre, d further
    // on, between d and d + width.
    draggedPoint->setTopLeftPosition (juce::jlimit (0, maxX, draggedPoint->getX()), juce::jlimit (0, maxY, draggedPoint->getY()));
    storeDraggedPointPosition();
    updatePathDrawing();
}

void VecOsc_PathPanel::mouseUp (const juce::MouseEvent&)
{
    // Stored before the pointer is cleared, since the store does nothing without a dragged point.
    storeDraggedPointPosition();
    draggedPoint = nullptr;
}

// Inverse of the placing in resized(). With a panel 200 wide, d is 12 and the inner width 176, so
// a centre at 100 gives (100 - 12) / 176 = 0.5. The divisor is at least 10, so a collapsed panel
// cannot cause a division by zero. Each call restarts the 10 ms wait, so drag events closer
// together than that share one store.
void VecOsc_PathPanel::storeDraggedPointPosition()
{
    if (draggedPoint == nullptr)
        return;
    const auto c = draggedPoint->getBounds().toFloat().getCentre();
    draggedPoint->x = juce::jlimit (0.0f, 1.0f, (c.x - d) / juce::jmax (innerArea.getWidth(), 10.0f));
    draggedPoint->y = juce::jlimit (0.0f, 1.0f, 1.0f - (c.y - d) / juce::jmax (innerArea.getHeight(), 10.0f));
    startTimer (1, 10);
}

void VecOsc_PathPanel::storePathPoints()
{
    // Makes timer 1 a one-shot, and drops a pending store when the defaults are written directly.
    stopTimer (1);
    if (synthData == nullptr)
        return;
    for (int i = 0; i < numPoints; ++i)
        synthData->setPathPoint (i, points[i]->x, points[i]->y);
}

// A negative count keeps the old trail and returns false, while a count of 0 empties the trail.
bool VecOsc_PathPanel::pollTrail()
{
    if (oscData == nullptr)
        return false;
    const int n = oscData->takeVectorTrace (batch.data(), (int) batch.size());
    if (n < 0)
        return false;
    trail.assign (batch.begin(), batch.begin() + juce::jlimit (0, (int) batch.size(), n));
    updatePositionTrail();
    return true;
}

void VecOsc_PathPanel::timerCallback (int id)
{
    if (id == 1)
        storePathPoints();
    else if (id == 2)
        pollTrail();
    else if (id == 3)
    {
        stopTimer (3);
        updatePointsFromData();
    }
}

juce::Colour VecOsc_PathPanel::pathColour() const
{
    return GuiColourPalette::towardsWhite (themeColour (24), 2.0f / 3.0f).withAlpha ((juce::uint8) 0x99);
}

void VecOsc_PathPanel::updatePathDrawing()
{
    composite.removeAllChildren();
    if (! gridShape.isEmpty())
    {
        juce::Path stroked;
        juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (stroked, gridShape);
        gridDrawable.setPath (stroked);
        gridDrawable.setFill (juce::Colour (0xff555555));
    }

    pathLine.clear();
    pathLine.startNewSubPath (points[0]->getBounds().toFloat().getCentre());
    for (int i = 1; i < numPoints; ++i)
        pathLine.lineTo (points[i]->getBounds().toFloat().getCentre());
    // Mode 1 closes the line back to point 0, giving five segments instead of four.
    if (pathMode == 1)
        pathLine.lineTo (points[0]->getBounds().toFloat().getCentre());

    juce::Path stroked;
    juce::PathStrokeType (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (stroked, pathLine);
    pathDrawable.setPath (stroked);
    if (pathDrawable.getFill().colour != pathColour())
        pathDrawable.setFill (pathColour());

    for (auto* dp : { &gridDrawable, &pathDrawable })
        composite.addAndMakeVisible (dp);
    // Keeps the points above the trail, and both above the grid and line.
    trailDrawable.toFront (false);
    for (auto& p : points)
        p->toFront (false);
}

void VecOsc_PathPanel::updatePositionTrail()
{
    juce::Path dots;
    for (const auto& p : trail)
    {
        if (! std::isfinite (p.x) || ! std::isfinite (p.y))
            continue;
        const float x = juce::jlimit (0.0f, 1.0f, p.x), y = juce::jlimit (0.0f, 1.0f, p.y);
        dots.addEllipse (juce::Rectangle<float> (trailDotSize, trailDotSize)
                             .withCentre ({ d + x * innerArea.getWidth(), d + (1.0f - y) * innerArea.getHeight() }));
    }
    trailDrawable.setPath (dots);
    trailDrawable.setFill (themeColour (24).withAlpha ((juce::uint8) 0x99));
}

// d is half a point's size and also the margin, so a centre can reach the edge of innerArea while
// the point stays inside the panel. The top left corner is therefore just x * w: at width 200, x =
// 0.5 gives 88 and a centre at 100. The points are placed before updatePathDrawing() because it
// reads their centres.
void VecOsc_PathPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    d = (float) juce::jmax (2, (int) (0.063f * (float) W));
    const int size = (int) (2.0f * d);
    const float w = juce::jmax ((float) W - 2.0f * d, 0.0f), h = juce::jmax ((float) H - 2.0f * d, 0.0f);
    innerArea = { d, d, w, h };
    trailArea = innerArea;
    composite.setBounds (getLocalBounds());
    trailDrawable.setBounds (getLocalBounds());

    for (auto& p : points)
    {
        p->setBounds ((int) (p->x * w), (int) ((1.0f - p->y) * h), size, size);
    }

    gridShape.clear();
    gridShape.addLineSegment ({ 0.0f, (float) H / 2.0f, (float) W, (float) H / 2.0f }, 0.5f);
    gridShape.addLineSegment ({ (float) W / 2.0f, 0.0f, (float) W / 2.0f, (float) H }, 0.5f);
    gridShape.addRectangle (innerArea);

    trailDotSize = 0.6f * 2.0f * d;
    updatePathDrawing();
    updatePositionTrail();
}

void VecOsc_PathPanel::applyColourTheme()
{
    const auto fill = GuiColourPalette::towardsWhite (themeColour (24), 2.0f / 3.0f);
    // Each channel is 40 % of the fill's, so 200 becomes 80 and the number stays readable on its
    // point.
    const auto number = juce::Colour ((juce::uint8) (fill.getRed() * 0.4f), (juce::uint8) (fill.getGreen() * 0.4f),
                                      (juce::uint8) (fill.getBlue() * 0.4f), fill.getAlpha());
    for (auto& p : points)
    {
        p->fillColour = fill;
        p->numberColour = number;
        p->repaint();
    }
    updatePositionTrail();
    updatePathDrawing();
}
