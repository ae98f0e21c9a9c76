/*
 * Lets the user drag the sustain marker and turns its place into a slider value. Each drag event
 * moves the component through the constrainer and restarts a timer; when that runs out,
 * commitPosition() maps the marker's centre to a fraction of the envelope area and sets the parent
 * panel's sustain slider.
 */
#include "gui/modsrc/SustainPoint.h"

#include "gui/modsrc/Torvin_MenvEnvDrawPanel.h"

SustainPoint::SustainPoint() = default;

SustainPoint::~SustainPoint() { stopTimer(); }

void SustainPoint::mouseEnter (const juce::MouseEvent&) { repaint(); }

void SustainPoint::mouseExit (const juce::MouseEvent&)
{
    if (! isMouseOverOrDragging())
        repaint();
}

void SustainPoint::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown())
        dragger.startDraggingComponent (this, e);
}

void SustainPoint::mouseDrag (const juce::MouseEvent& e)
{
    dragger.dragComponent (this, e, &constrainer);
    // Restarting the countdown on each drag event holds the write back until the marker has rested
    // for 100 ms.
    startTimer (100);
}

void SustainPoint::mouseUp (const juce::MouseEvent&)
{
    if (auto* editor = findParentComponentOfClass<Torvin_MenvEnvDrawPanel>())
        editor->repaint();
    startTimer (100);
}

void SustainPoint::timerCallback()
{
    // Stopping first makes the repeating JUCE timer fire once per move.
    stopTimer();
    commitPosition();
}

void SustainPoint::commitPosition()
{
    auto* editor = findParentComponentOfClass<Torvin_MenvEnvDrawPanel>();
    if (editor == nullptr)
        return;
    const auto a = editor->getArea();
    // With the area at x 10 and 200 wide, a centre at 60 gives 0.25. The minimum divisor of 10
    // prevents a division by zero before layout, and the limit below keeps the result above zero.
    const double v = (double) (getBounds().getCentreX() - a.getX()) / (double) juce::jmax (a.getWidth(), 10);
    editor->sustainSlider.setValue (juce::jlimit (1.0e-7, 1.0, v), juce::sendNotificationAsync);
}

void SustainPoint::resized()
{
    const float w = juce::jmax ((float) getWidth() - 2.0f, 0.0f), h = juce::jmax ((float) getHeight() - 2.0f, 0.0f);
    const juce::Rectangle<float> r (1.0f, 1.0f, w, h);
    // At a height of 12, r is 10 high, so top is 1, b is 8, the sides end at 4.72 and the tip is
    // at 9.
    const float top = juce::jmin (0.9f * r.getHeight(), r.getY());
    const float b = juce::jmax (0.9f * r.getHeight() - r.getY(), 0.0f);
    shapePath.clear();
    shapePath.startNewSubPath (r.getX(), top);
    shapePath.lineTo (r.getRight(), top);
    shapePath.lineTo (r.getRight(), 0.59f * b);
    shapePath.lineTo (r.getX() + r.getWidth() / 2.0f, b + top);
    shapePath.lineTo (r.getX(), 0.59f * b);
    shapePath.closeSubPath();
}

void SustainPoint::paint (juce::Graphics& g)
{
    if (shapePath.isEmpty())
        return;
    g.setColour (markerColour);
    if (isMouseOverOrDragging())
        g.strokePath (shapePath, juce::PathStrokeType (1.0f));
    else
        g.fillPath (shapePath);
}
