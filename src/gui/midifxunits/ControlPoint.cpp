/*
 * Draws a curve handle as a filled circle or a cross and passes its mouse events up to the parent.
 * The flag set by setBreakPoint picks both the look and the tooltip. Resizing rebuilds the cross
 * that paint strokes, so both must use the same inset.
 */
#include "gui/midifxunits/ControlPoint.h"

ControlPoint::ControlPoint()
{
    // The flag already starts true; the call is there to set the matching tooltip.
    setBreakPoint (true);
    setMouseCursor (juce::MouseCursor::NoCursor);
}

void ControlPoint::setBreakPoint (bool isBreak)
{
    breakFlag = isBreak;
    setTooltip (isBreak ? "Break point, right-click > becomes a curve point" : "Curve point, right-click > delete");
}

void ControlPoint::resized()
{
    // At 14 by 14 pixels the arms run from 1 to 13 and cross at 7.
    const auto r = getLocalBounds().reduced (1).toFloat();
    crossPath.clear();
    crossPath.startNewSubPath (r.getX(), r.getCentreY());
    crossPath.lineTo (r.getRight(), r.getCentreY());
    crossPath.startNewSubPath (r.getCentreX(), r.getY());
    crossPath.lineTo (r.getCentreX(), r.getBottom());
}

void ControlPoint::paint (juce::Graphics& g)
{
    const auto R = getLocalBounds().reduced (1).toFloat();
    const float rw = R.getWidth();
    const bool over = isMouseOver (false);
    if (breakFlag)
    {
        if (over)
        {
            // A 12-pixel circle gives an inset of 3, so a white dot 6 pixels wide. Its ring is
            // 1.44 pixels thick and half of that lies outside the circle, within the one-pixel
            // margin.
            const float q = rw / 4.0f;
            g.setColour (juce::Colours::white);
            g.fillEllipse (R.reduced (q));
            g.setColour (colour.brighter (0.7f).withAlpha ((juce::uint8) 0xcc));
            g.drawEllipse (R, juce::jmax (1.0f, 0.12f * rw));
        }
        else
        {
            g.setColour (colour);
            g.fillEllipse (R);
            g.setColour (colour.darker (1.0f));
            g.drawEllipse (R, juce::jmax (1.0f, 0.11f * rw));
        }
        return;
    }

    g.setColour (colour.brighter (4.0f).withAlpha ((juce::uint8) 0xcc));
    g.strokePath (crossPath, juce::PathStrokeType (juce::jmax (1.0f, (over ? 0.1f : 0.2f) * rw)));
    if (over)
    {
        g.setColour (colour.brighter (0.7f).withAlpha ((juce::uint8) 0xcc));
        g.drawEllipse (R, juce::jmax (1.0f, 0.1f * rw));
    }
}

void ControlPoint::mouseDown (const juce::MouseEvent& e)
{
    // The parent gets the position in its own coordinates, while originalComponent still names
    // this point. Without a parent the event is dropped.
    if (auto* p = getParentComponent())
        p->mouseDown (e.getEventRelativeTo (p));
}

void ControlPoint::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* p = getParentComponent())
        p->mouseDrag (e.getEventRelativeTo (p));
}

void ControlPoint::mouseUp (const juce::MouseEvent& e)
{
    if (auto* p = getParentComponent())
        p->mouseUp (e.getEventRelativeTo (p));
}

void ControlPoint::mouseDoubleClick (const juce::MouseEvent& e)
{
    // This arrives after the down and up events of both clicks, which the parent has already
    // received.
    if (auto* p = getParentComponent())
        p->mouseDoubleClick (e.getEventRelativeTo (p));
}
