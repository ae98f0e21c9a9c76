/*
 * Keeps one mixing position in step between the draggable point and the X and Y knobs. Outside
 * positions enter through setPointPosition(); a drag runs the other way, from pixels through
 * storePointPosition() into pointX and pointY, and timer 1 then passes them to the enclosing
 * VecOsc_CenterPanel. Timer 2 fetches voice positions while the pad shows. Both directions and the
 * trail depend on d and innerArea, which resized() sets first.
 */
#include "gui/vecosc/VecOsc_XyPanel.h"

#include "gui/vecosc/VecOsc_CenterPanel.h"

VecOsc_XyPanel::VecOsc_XyPanel (OscData* oscData) : data (oscData)
{
    addAndMakeVisible (composite);
    composite.addAndMakeVisible (gridDrawable);
    composite.toBack();
    addAndMakeVisible (trailDrawable);
    for (auto* c : std::initializer_list<juce::Component*> { &composite, &trailDrawable })
        c->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (point);
    point.setMouseCursor (juce::MouseCursor::NoCursor);
    point.normalisedPosition = { 0.5f, 0.5f };
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

void VecOsc_XyPanel::pollWhileShown (bool shown)
{
    if (! shown)
    {
        stopTimer (2);
        return;
    }
    timerCallback (2);
    startTimer (2, 40);
}

VecOsc_XyPanel::~VecOsc_XyPanel()
{
    stopTimer (1);
    stopTimer (2);
    // A DrawableComposite deletes children it still holds, and gridDrawable is a member, so it is
    // detached here.
    composite.removeAllChildren();
}

void VecOsc_XyPanel::resized()
{
    d = (float) juce::jmax (2, (int) (0.064f * (float) getWidth()));
    const float w = juce::jmax ((float) getWidth() - 2.0f * d, 0.0f);
    const float h = juce::jmax ((float) getHeight() - 2.0f * d, 0.0f);
    innerArea = { d, d, w, h };
    composite.setBounds (getLocalBounds());
    trailDrawable.setBounds (getLocalBounds());
    const int size = 2 * (int) d;
    point.setSize (size, size);
    point.constrainer.limits = innerArea.toNearestInt();
    rebuildGrid();
    // Uses the new d, innerArea and point size, so it has to follow them; the normalised position
    // itself does not change.
    setPointPosition (pointX, pointY);
    rebuildTrail();
}

// Ignored during a drag, so a value arriving from the knobs cannot pull the point away from the
// mouse. On a pad 200 wide, d is 12 and the inner width 176: x = 0.75 puts the centre at 12 + 132
// = 144 and the left edge at 132.
void VecOsc_XyPanel::setPointPosition (float x, float y)
{
    if (isDragging())
        return;
    pointX = x;
    pointY = y;
    point.normalisedPosition = { x, y };
    const int half = point.getWidth() / 2;
    point.setTopLeftPosition ((int) (d + x * innerArea.getWidth()) - half, (int) (d + (1.0f - y) * innerArea.getHeight()) - half);
}

void VecOsc_XyPanel::mouseDown (const juce::MouseEvent& e)
{
    if (draggedPoint != nullptr)
        dragger.startDraggingComponent (draggedPoint, e.getEventRelativeTo (draggedPoint));
}

void VecOsc_XyPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (draggedPoint == nullptr)
        return;
    dragger.dragComponent (draggedPoint, e.getEventRelativeTo (draggedPoint), &draggedPoint->constrainer);
    storePointPosition();
}

void VecOsc_XyPanel::mouseUp (const juce::MouseEvent&)
{
    if (draggedPoint == nullptr)
        return;
    // The last position is taken while draggedPoint is still set; the knobs get it from timer 1
    // after the release.
    storePointPosition();
    draggedPoint = nullptr;
}

// Reverses setPointPosition(): a centre at 144 gives (144 - 12) / 176 = 0.75. The divisor never
// drops below 10, which covers a pad with no inner area. Every call restarts the 9 ms wait, so
// quick drag events reach the knobs as one update.
void VecOsc_XyPanel::storePointPosition()
{
    const auto c = pointCentre();
    pointX = juce::jlimit (0.0f, 1.0f, (c.x - d) / juce::jmax (innerArea.getWidth(), 10.0f));
    pointY = juce::jlimit (0.0f, 1.0f, 1.0f - (c.y - d) / juce::jmax (innerArea.getHeight(), 10.0f));
    point.normalisedPosition = { pointX, pointY };
    startTimer (1, 9);
}

bool VecOsc_XyPanel::pollTrail()
{
    if (data == nullptr)
        return false;
    const int n = data->takeVectorTrace (batch.data(), (int) batch.size());
    // A negative count keeps the dots already drawn; 0 clears them.
    if (n < 0)
        return false;
    trail.assign (batch.begin(), batch.begin() + juce::jlimit (0, (int) batch.size(), n));
    rebuildTrail();
    return true;
}

void VecOsc_XyPanel::timerCallback (int id)
{
    if (id == 1)
    {
        // Stopped first to make it a one-shot; otherwise the knobs would be set again every 9 ms.
        stopTimer (1);
        if (auto* centre = findParentComponentOfClass<VecOsc_CenterPanel>())
            centre->setKnobsFromPoint (pointX, pointY);
    }
    else if (id == 2)
    {
        pollTrail();
    }
}

void VecOsc_XyPanel::rebuildGrid()
{
    gridShape.clear();
    const float w = (float) getWidth(), h = (float) getHeight();
    gridShape.addLineSegment ({ 0.0f, h / 2.0f, w, h / 2.0f }, 0.5f);
    gridShape.addLineSegment ({ w / 2.0f, 0.0f, w / 2.0f, h }, 0.5f);
    gridShape.addRectangle (innerArea);
    juce::Path stroked;
    juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (stroked, gridShape);
    gridDrawable.setPath (stroked);
    gridDrawable.setFill (juce::Colour (0xff555555));
}

void VecOsc_XyPanel::rebuildTrail()
{
    juce::Path dots;
    const float size = d; // half the point
    for (const auto& p : trail)
    {
        if (! std::isfinite (p.x) || ! std::isfinite (p.y))
            continue;
        const float x = juce::jlimit (0.0f, 1.0f, p.x), y = juce::jlimit (0.0f, 1.0f, p.y);
        dots.addEllipse (juce::Rectangle<float> (size, size)
                             .withCentre ({ d + x * innerArea.getWidth(), d + (1.0f - y) * innerArea.getHeight() }));
    }
    trailDrawable.setPath (dots);
    trailDrawable.setFill (themeColour (24).withAlpha ((juce::uint8) 0x33));
}

void VecOsc_XyPanel::applyColourTheme()
{
    point.setColourScheme (themeIndex);
    rebuildTrail();
    rebuildGrid();
    repaint();
}
