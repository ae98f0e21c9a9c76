/*
 * Moves the handle within the pad and draws the two lines that meet at it. A drag moves the
 * handle, turns its bounds into a normalised position and arms a short timer, whose callback gives
 * that position to the enclosing XyControlPanel. In the other direction the panel calls placePoint
 * and starts the redraw timer. draggedPoint is set by the handle on a press and cleared on
 * release; without it the pad's mouse methods move nothing.
 */
#include "gui/osc/XyPanel.h"

#include "gui/osc/XyControlPanel.h"

XyPanel::XyPanel()
{
    addAndMakeVisible (background);
    background.toBack();
    addAndMakeVisible (point);
    point.setMouseCursor (juce::MouseCursor::NoCursor);
}

XyPanel::~XyPanel()
{
    stopTimer (redrawTimer);
    stopTimer (handOverTimer);
    // The composite would delete any children it still held, and both drawables are members.
    background.removeAllChildren();
}

void XyPanel::placePoint (float x, float y)
{
    point.normalisedPosition = { x, y };
    const int r = point.getWidth();
    // y points up while pixels count down: in a pad of 100 x 100, a handle of size 17 at (0.25,
    // 0.75) goes to 17, 17.
    point.setBounds ((int) (x * padArea.getWidth()) - r / 2, (int) ((1.0f - y) * padArea.getHeight()) - r / 2, r, r);
}

void XyPanel::updateNormalisedFromPoint()
{
    // Only a held handle is read back; otherwise a position set by placePoint would be replaced
    // with one rounded to whole pixels.
    if (draggedPoint == nullptr)
        return;
    const auto b = draggedPoint->getBounds().toFloat();
    // The centre can pass the edge by a fraction: a handle 17 wide at x = 92 in a pad of 100 gives
    // 1.005, cut to 1. The minimum of 10 rules out a division by zero.
    draggedPoint->normalisedPosition.x = juce::jlimit (0.0f, 1.0f, (b.getX() + 0.5f * b.getWidth()) / juce::jmax (padArea.getWidth(), 10.0f));
    draggedPoint->normalisedPosition.y = juce::jlimit (0.0f, 1.0f, 1.0f - (b.getY() + 0.5f * b.getHeight()) / juce::jmax (padArea.getHeight(), 10.0f));
    startTimer (handOverTimer, 10);
}

void XyPanel::rebuildShapePath()
{
    shapePath.clear();
    const float px = point.normalisedPosition.x * padArea.getWidth();
    const float py = (1.0f - point.normalisedPosition.y) * padArea.getHeight();
    shapePath.addLineSegment ({ padArea.getX(), padArea.getBottom(), px, py }, 1.0f);
    shapePath.addLineSegment ({ px, py, padArea.getRight(), padArea.getY() }, 1.0f);
}

void XyPanel::rebuildDrawables()
{
    background.removeAllChildren();
    if (! crossPath.isEmpty())
    {
        juce::Path stroked;
        juce::PathStrokeType (0.5f).createStrokedPath (stroked, crossPath);
        crossDrawable.setFill (juce::Colour (0xff555555));
        crossDrawable.setPath (stroked);
    }
    if (! shapePath.isEmpty())
    {
        juce::Path stroked;
        juce::PathStrokeType (1.0f).createStrokedPath (stroked, shapePath);
        shapeDrawable.setFill (themeColour (24).withAlpha ((juce::uint8) 0x66));
        shapeDrawable.setPath (stroked);
    }
    background.addAndMakeVisible (crossDrawable);
    background.addAndMakeVisible (shapeDrawable);
}

void XyPanel::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    // Set first, because rebuildShapePath below works from it.
    padArea = { 0.0f, 0.0f, W, H };
    background.setBounds (getLocalBounds());
    crossPath.clear();
    crossPath.addLineSegment ({ 0.0f, H / 2.0f, W, H / 2.0f }, 0.5f);
    crossPath.addLineSegment ({ W / 2.0f, 0.0f, W / 2.0f, H }, 0.5f);
    const int r = juce::jmax (2, (int) (W * 0.17f));
    point.setBounds ((int) (W * point.normalisedPosition.x) - r / 2, (int) ((1.0f - point.normalisedPosition.y) * H) - r / 2, r, r);
    point.constrainer.limits = { 0, 0, getWidth(), getHeight() };
    rebuildShapePath();
    rebuildDrawables();
}

void XyPanel::mouseDown (const juce::MouseEvent& e)
{
    if (draggedPoint != nullptr)
        dragger.startDraggingComponent (draggedPoint, e.getEventRelativeTo (draggedPoint));
}

void XyPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (draggedPoint == nullptr)
        return;
    dragger.dragComponent (draggedPoint, e.getEventRelativeTo (draggedPoint), &draggedPoint->constrainer);
    updateNormalisedFromPoint();
    rebuildShapePath();
    rebuildDrawables();
}

void XyPanel::mouseUp (const juce::MouseEvent&)
{
    // Has to run before draggedPoint is cleared, or the final position would not be taken. The
    // timer it arms reads point, so the hand-over still works after the release.
    updateNormalisedFromPoint();
    draggedPoint = nullptr;
}

void XyPanel::applyColourTheme()
{
    point.setColourScheme (themeIndex);
    rebuildDrawables();
    repaint();
}

void XyPanel::timerCallback (int timerId)
{
    // Makes both timers one-shot.
    stopTimer (timerId);
    if (timerId == redrawTimer)
    {
        rebuildShapePath();
        rebuildDrawables();
    }
    else if (timerId == handOverTimer)
    {
        if (auto* panel = findParentComponentOfClass<XyControlPanel>())
            panel->takePositionFromPad (point.normalisedPosition);
    }
}
