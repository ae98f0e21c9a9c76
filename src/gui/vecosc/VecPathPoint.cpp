/*
 * Draws one path point and hands its mouse events to the owning panel, which does the moving and
 * storing. A press registers the point as the panel's draggedPoint, and the panel clears that on
 * release.
 */
#include "gui/vecosc/VecPathPoint.h"

#include "gui/vecosc/VecOsc_PathPanel.h"

VecPathPoint::VecPathPoint (VecOsc_PathPanel* ownerPanel) : owner (ownerPanel)
{
}

VecPathPoint::~VecPathPoint() = default;

void VecPathPoint::setIndex (int i)
{
    index = i;
    resized();
}

void VecPathPoint::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || owner == nullptr)
        return;
    // Must be set before the call below, which starts the drag on draggedPoint. A right press
    // returns earlier, so the drag events after it move nothing.
    owner->draggedPoint = this;
    dragging = true;
    owner->mouseDown (e.getEventRelativeTo (owner));
}

void VecPathPoint::mouseDrag (const juce::MouseEvent& e)
{
    // Passed on unconverted, because the panel converts the event to the dragged point itself.
    if (owner != nullptr)
        owner->mouseDrag (e);
}

void VecPathPoint::mouseUp (const juce::MouseEvent& e)
{
    dragging = false;
    if (owner != nullptr)
        owner->mouseUp (e.getEventRelativeTo (owner));
    repaint();
}

void VecPathPoint::mouseDoubleClick (const juce::MouseEvent&)
{
}

void VecPathPoint::resized()
{
    bounds = getLocalBounds().toFloat().reduced (1.0f);
    bounds.setSize (juce::jmax (bounds.getWidth(), 0.0f), juce::jmax (bounds.getHeight(), 0.0f));
    numberPath.clear();
    if (! bounds.isEmpty())
        baseLook->createFittedTextPath (numberPath, juce::String (index), "Bold", bounds, 0.9f, juce::Justification::centred);
}

void VecPathPoint::paint (juce::Graphics& g)
{
    if (isMouseOver() || dragging)
    {
        g.setColour (fillColour);
        // A quarter off each side leaves a disc half as wide as the bounds, inside a ring whose
        // channels are lightened: 200 becomes 222.
        const float q = bounds.getWidth() * 0.25f;
        g.fillEllipse (bounds.reduced (q));
        auto ch = [] (juce::uint8 c) { return (juce::uint8) (255.0f - (255.0f - (float) c) * 0.5882353f); };
        g.setColour (juce::Colour (ch (fillColour.getRed()), ch (fillColour.getGreen()), ch (fillColour.getBlue()), (juce::uint8) 0xcc));
        g.drawEllipse (bounds, juce::jmax (0.12f * bounds.getWidth(), 1.0f));
        return;
    }
    g.setColour (fillColour);
    g.fillRoundedRectangle (bounds, 1.0f);
    g.setColour (numberColour);
    g.fillPath (numberPath);
}
