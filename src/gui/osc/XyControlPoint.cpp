/*
 * Draws the round handle and routes its mouse events to the pad that holds it. A press registers
 * the handle as the pad's draggedPoint before calling the pad's mouseDown, since the pad has to
 * know which handle to move. Drags and the release then go to the parent; the handle does not move
 * itself.
 */
#include "gui/osc/XyControlPoint.h"

#include "gui/osc/XyPanel.h"
#include "gui/vecosc/VecOsc_XyPanel.h"

XyControlPoint::XyControlPoint()
{
    mainColour = juce::Colour (palette->getEntry (1068));
    outlineColour = juce::Colour (palette->getEntry (1070));
}

void XyControlPoint::setColourScheme (int themeIndex)
{
    colourScheme = themeIndex;
    mainColour = palette->getColour (24, themeIndex).brighter (0.5f);
    outlineColour = mainColour.darker (1.5f);
    repaint();
}

void XyControlPoint::resized()
{
    dotArea = { 1.0f, 1.0f, (float) juce::jmax (0, getWidth() - 2), (float) juce::jmax (0, getHeight() - 2) };
}

void XyControlPoint::paint (juce::Graphics& g)
{
    // At d = 20 the hovered handle is a dot of 10 inside a ring 2.4 thick; at rest the dot fills
    // all 20 and has an edge 3 thick.
    const float d = dotArea.getWidth(), e = dotArea.getHeight();
    if (isMouseOverOrDragging())
    {
        g.setColour (mainColour);
        g.fillEllipse (dotArea.getX() + d / 4.0f, dotArea.getY() + d / 4.0f, juce::jmax (0.0f, d - d / 2.0f),
                       juce::jmax (0.0f, e - d / 2.0f));
        g.setColour (mainColour.brighter (0.7f).withAlpha ((juce::uint8) 0xcc));
        g.drawEllipse (dotArea, juce::jmax (1.0f, 0.12f * d));
    }
    else
    {
        g.setColour (mainColour);
        g.fillEllipse (dotArea);
        g.setColour (outlineColour);
        g.drawEllipse (dotArea, juce::jmax (1.0f, 0.15f * d));
    }
}

void XyControlPoint::mouseEnter (const juce::MouseEvent&) { repaint(); }

void XyControlPoint::mouseExit (const juce::MouseEvent&)
{
    // During a drag the highlighted look stays, even with the pointer outside the handle.
    if (! isMouseOverOrDragging())
        repaint();
}

void XyControlPoint::mouseDown (const juce::MouseEvent& e)
{
    if (auto* pad = findParentComponentOfClass<XyPanel>())
    {
        // A right-button press does not set draggedPoint, so it starts no drag.
        if (e.mods.isRightButtonDown())
            return;
        pad->draggedPoint = this;
        pad->mouseDown (e.getEventRelativeTo (pad));
        return;
    }
    if (auto* pad = findParentComponentOfClass<VecOsc_XyPanel>())
    {
        if (e.mods.isRightButtonDown())
            return;
        pad->draggedPoint = this;
        pad->mouseDown (e.getEventRelativeTo (pad));
    }
}

void XyControlPoint::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseDrag (e);
}

void XyControlPoint::mouseUp (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseUp (e.getEventRelativeTo (parent));
}

void XyControlPoint::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent())
        parent->mouseDoubleClick (e.getEventRelativeTo (parent));
}
