/*
 * Turns six normalised envelope values into a filled and stroked curve. resized() works out the
 * drawing box, setCurveValues() and setColourTheme() store their input, and updateCurve() builds
 * the path from both and hands it to the drawable. After a layout, timer 0 defers the redraw until
 * the component is showing. The box, the values and the colour are shared by all of these without
 * a lock, which holds only while they are used from the message thread.
 */
#include "gui/envelope/EnvGraphComp.h"
#include "gui/toolkit/ShowingWatch.h"

#include <future>
#include <system_error>

EnvGraphComp::EnvGraphComp()
{
    addAndMakeVisible (curve);
    // Timer 0 polls until the component is showing, draws once and stops. Timer 1 draws once after
    // 1.5 seconds, showing or not.
    startTimer (0, 60);
    startTimer (1, 1500);
}

EnvGraphComp::~EnvGraphComp()
{
    stopTimer (0);
    stopTimer (1);
}

void EnvGraphComp::resized()
{
    // The box shrinks step by step, with each size clamped at zero so tiny components give no
    // negative extent. For a height of 100: 98 after the border, 90.14 after the top margin and
    // one pixel at the bottom, then 2.7 off both ends, so the curve runs from about y 10.6 to
    // 95.3.
    juce::Rectangle<float> r (1.0f, 1.0f, juce::jmax (0.0f, (float) getWidth() - 2.0f), juce::jmax (0.0f, (float) getHeight() - 2.0f));

    const float m = juce::jmax (r.getWidth() * 0.015f, 2.0f);
    r.setX (r.getX() + m);
    r.setWidth (juce::jmax (0.0f, r.getWidth() - 2.0f * m));

    const float t = juce::jmin (r.getHeight(), juce::jmax (r.getHeight() * 0.07f, 2.0f));
    r.setY (r.getY() + t);
    r.setHeight (juce::jmax (0.0f, r.getHeight() - t));
    r.setHeight (r.getHeight() - juce::jmin (1.0f, r.getHeight()));

    const float p = r.getHeight() * 0.03f < 1.0f ? 1.0f : juce::jmin (8.0f, r.getHeight() * 0.03f);
    r.setX (r.getX() + 1.0f);
    r.setWidth (juce::jmax (0.0f, r.getWidth() - 2.0f));
    r.setY (r.getY() + p);
    r.setHeight (juce::jmax (0.0f, r.getHeight() - 2.0f * p));

    boxLeft = r.getX();
    boxTop = r.getY();
    boxWidth = r.getWidth();
    boxHeight = r.getHeight();
    boxBottom = boxTop + boxHeight;

    startTimer (0, 5);
}

void EnvGraphComp::timerCallback (int timerId)
{
    if (timerId == 0)
    {
        if (ShowingWatch::isShowing (*this))
        {
            stopTimer (0);
            updateCurve();
        }
    }
    else if (timerId == 1)
    {
        stopTimer (1);
        updateCurve();
    }
}

void EnvGraphComp::setCurveValues (float a, float d, float s, float r, float as, float drs)
{
    if (a == attack && d == decay && s == sustain && r == release && as == attackShape && drs == decayReleaseShape)
        return;
    attack = a;
    decay = d;
    sustain = s;
    release = r;
    attackShape = as;
    decayReleaseShape = drs;
    updateCurve();
}

void EnvGraphComp::setColourTheme (int theme)
{
    themeIndex = theme;
    curveColour = palette->getColour (24, themeIndex).getARGB();
    updateCurve();
    repaint();
}

juce::Path EnvGraphComp::buildCurvePath() const
{
    // A shape of 0 gives a factor of 0.9 and a shape of 1 gives 0.00005, so the control point
    // never quite reaches the segment's start.
    const float ka = (1.0f - attackShape) * 0.89995f + 0.00005f;
    const float kdr = (1.0f - decayReleaseShape) * 0.89995f + 0.00005f;

    const float left = boxLeft, top = boxTop, width = boxWidth, bottom = boxBottom, height = boxHeight;
    // Attack, decay and release each get at most a third of the width, and release starts at two
    // thirds. With width 300, attack 0.1 and decay 0.5, the peak is at 10, sustain begins at 60
    // and release at 200. Full attack and decay just meet the release point.
    const float xa = left + attack * 0.333333f * width;
    const float xd = xa + decay * 0.333333f * width;
    const float xr = left + 0.666666f * width;
    const float xe = xr + release * 0.333333f * width;
    const float ys = top + (1.0f - sustain) * height;

    juce::Path p;
    p.startNewSubPath (left, bottom);
    p.cubicTo (left, bottom, left + (xa - left) * ka, 0.5f * top, xa, top);
    p.cubicTo (xa, top, xa + (xd - xa) * kdr, top + (ys - top) * 0.95f, xd, ys);
    p.lineTo (xr, ys);
    p.cubicTo (xr, ys, xr + (xe - xr) * kdr, ys + (bottom - ys) * 0.95f, xe, bottom);
    return p;
}

void EnvGraphComp::updateCurve()
{
    ++curveComputations;
    // One task at a time: the message thread waits for it here, so the task
    // reads the box and the values while nothing can change them.
    juce::Path path;
    try
    {
        auto task = std::async (std::launch::async, [this] { return buildCurvePath(); });
        path = task.get();
    }
    catch (const std::system_error&)
    {
        // No worker thread to be had: build it here instead.
        path = buildCurvePath();
    }

    const juce::Colour colour (curveColour);
    curve.setFill (colour);
    curve.setPath (path);
    curve.setStrokeFill (colour);
    // The stroke type is replaced only when the thickness differs, so later updates skip this
    // step.
    if (curve.getStrokeType().getStrokeThickness() != 1.3f)
    {
        auto stroke = curve.getStrokeType();
        stroke.setStrokeThickness (1.3f);
        curve.setStrokeType (stroke);
    }
}
