/*
 * Forwards the mouse work of an envelope point to the owning draw panel, with positions converted
 * to the panel's coordinates. A left press registers the point as the panel's drag target, and the
 * release stores its place as fractions of the panel's size. Painting depends on the kind of point
 * and on whether the mouse is over it or dragging it.
 */
#include "gui/modsrc/EnvControlPoint.h"

#include "gui/modsrc/Torvin_MenvEnvDrawPanel.h"
#include "gui/toolkit/ColourSteps.h"

namespace
{
juce::Colour brighter (juce::Colour c, float a) { return ColourSteps::towardsWhite (c, 1.0f / (1.0f + a)); }
} // namespace

EnvControlPoint::EnvControlPoint (Torvin_MenvEnvDrawPanel& o) : owner (o)
{
    fillColour = palette->getFixedColour (1068);
    edgeColour = palette->getFixedColour (1070);
    // Copied once, while pointType still has its default; code that changes pointType later must
    // update the constrainer too.
    constrainer.pointType = pointType;
}

void EnvControlPoint::mouseEnter (const juce::MouseEvent&) { repaint(); }

void EnvControlPoint::mouseExit (const juce::MouseEvent&)
{
    // During a drag the pointer may leave the point, which then keeps its highlighted look.
    if (! isMouseOverOrDragging())
        repaint();
}

void EnvControlPoint::mouseDown (const juce::MouseEvent& e)
{
    // Set before the panel handles the press, so it already knows which point is meant. Other
    // buttons are forwarded without changing the target.
    if (e.mods.isLeftButtonDown())
        owner.dragTarget = this;
    owner.mouseDown (e.getEventRelativeTo (&owner));
}

void EnvControlPoint::mouseDrag (const juce::MouseEvent& e)
{
    owner.mouseDrag (e.getEventRelativeTo (&owner));
}

void EnvControlPoint::mouseUp (const juce::MouseEvent& e)
{
    const auto rel = e.getEventRelativeTo (&owner);
    const float W = (float) juce::jmax (owner.getWidth(), 10);
    const auto a = owner.getArea();
    // The end points are pinned to the edges of the panel's area wherever the mouse is released.
    // With a panel 400 wide and an area starting at 8, the start point gets 0.02. The minimum
    // sizes prevent a division by zero.
    if (pointType == MpenvConstrainer::startPoint)
        xFactor = (float) a.getX() / W;
    else if (pointType == MpenvConstrainer::endPoint)
        xFactor = (float) a.getRight() / W;
    else
        xFactor = (float) rel.x / W;
    yFactor = (float) rel.y / (float) juce::jmax (owner.getHeight(), pointType == MpenvConstrainer::middlePoint ? 10 : 1);
    // Comes last, so that the panel finds the new fractions in place.
    owner.mouseUp (rel);
}

void EnvControlPoint::mouseDoubleClick (const juce::MouseEvent&) {}

void EnvControlPoint::resized()
{
    inner = juce::Rectangle<float> (1.0f, 1.0f, juce::jmax ((float) getWidth() - 2.0f, 0.0f),
                                    juce::jmax ((float) getHeight() - 2.0f, 0.0f));
    crossPath.clear();
    crossPath.startNewSubPath (inner.getX(), inner.getCentreY());
    crossPath.lineTo (inner.getRight(), inner.getCentreY());
    crossPath.startNewSubPath (inner.getCentreX(), inner.getY());
    crossPath.lineTo (inner.getCentreX(), inner.getBottom());
}

void EnvControlPoint::paint (juce::Graphics& g)
{
    const bool hot = isMouseOverOrDragging();
    const float w = inner.getWidth();
    if (breakFlag)
    {
        if (! hot)
        {
            g.setColour (fillColour);
            g.fillEllipse (inner);
            g.setColour (edgeColour);
            g.drawEllipse (inner, juce::jmax (0.15f * w, 1.0f));
        }
        else
        {
            // Under the mouse the dot shrinks to half the width inside a lighter ring: an inner
            // width of 10 gives a dot of 5 and a ring 1.2 thick.
            g.setColour (fillColour);
            g.fillEllipse (inner.reduced (0.25f * w));
            g.setColour (brighter (fillColour, 0.7f));
            g.drawEllipse (inner, juce::jmax (0.12f * w, 1.0f));
        }
        return;
    }

    g.setColour (fillColour);
    g.strokePath (crossPath, juce::PathStrokeType (juce::jmax (0.12f * w, 1.0f)));
    if (hot)
    {
        g.setColour (brighter (fillColour, 0.3f));
        g.drawEllipse (inner, juce::jmax (0.12f * w, 1.0f));
    }
}
