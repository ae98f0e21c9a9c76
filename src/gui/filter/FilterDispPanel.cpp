/*
 * Turns the display values of the two filters into two filled and outlined curves. runUpdateCycle
 * takes new values from the model, buildCurve makes a path of each, and refreshCurves puts the
 * paths into the drawables. buildCurve sets a calculator's busy flag and refreshCurves clears it,
 * so a build that isn't followed by a refresh blocks the next one. Polling moves between the fast
 * timers and the slower shared tick, and stops when the panel is hidden or disabled.
 */
#include "gui/filter/FilterDispPanel.h"
#include "gui/toolkit/ShowingWatch.h"

#include "gui/toolkit/ColourSteps.h"

FilterDispPanel::FilterDispPanel (FilterData& data) : filterData (data)
{
    addAndMakeVisible (group);
    takeThemeColours();
    filterData.displayChanged.store (true, std::memory_order_release);
}

FilterDispPanel::~FilterDispPanel()
{
    // The drawables are members, and a DrawableComposite deletes the children it still holds when
    // destroyed, so they are taken out first.
    group.removeAllChildren();
    stopPolling();
}

void FilterDispPanel::takeThemeColours()
{
    unit1Colour = ColourSteps::towardsWhite (themeColour (24), 0.9090909f);
    unit2Colour = ColourSteps::scaled (themeColour (25), 0.9090909f);
}

void FilterDispPanel::applyColourTheme()
{
    takeThemeColours();
    refreshCurves();
}

void FilterDispPanel::timerCallback (int timerId)
{
    if (timerId == updateTimerId)
    {
        if (runUpdateCycle())
            quietPolls = 0;
        else if (++quietPolls >= quietPollsBeforeRest)
        {
            // stopPolling also switches the shared tick off, so the tick has to be activated after
            // it.
            stopPolling();
            restTicksSinceRefresh = 0;
            restTick.setActive (true);
        }
    }
    else if (timerId == idleRefreshTimerId)
        filterData.requestIdleRefresh();
    else if (timerId == restTickId)
        pollWhileResting();
    else if (timerId == visibilityTimerId)
        checkVisibility();
}

void FilterDispPanel::startPolling()
{
    restTick.setActive (false);
    // checkVisibility calls this repeatedly, so a running timer keeps its quiet count; clearing it
    // each time would put off the rest.
    if (! isTimerRunning (updateTimerId))
    {
        quietPolls = 0;
        startTimer (updateTimerId, updateIntervalMs);
    }
    if (! isTimerRunning (idleRefreshTimerId))
        startTimer (idleRefreshTimerId, FilterData::refreshIntervalMs);
}

void FilterDispPanel::stopPolling()
{
    stopTimer (updateTimerId);
    stopTimer (idleRefreshTimerId);
    restTick.setActive (false);
}

void FilterDispPanel::pollWhileResting()
{
    if (++restTicksSinceRefresh * SharedTick::displayFrameMs >= FilterData::refreshIntervalMs)
    {
        restTicksSinceRefresh = 0;
        filterData.requestIdleRefresh();
    }
    if (runUpdateCycle())
    {
        // runUpdateCycle has already restarted the update timer, so startPolling skips its own
        // reset of the count.
        quietPolls = 0;
        startPolling();
    }
}

void FilterDispPanel::checkVisibility()
{
    if (ShowingWatch::isShowing (*this) && isEnabled())
    {
        if (! isResting())
            startPolling();
    }
    else
    {
        stopPolling();
    }
}

bool FilterDispPanel::runUpdateCycle()
{
    // The model applies blanks it could only note while its lock was busy
    // before it looks at the changed flag, so ask it rather than the flag.
    FilterDisplayValues values[2];
    if (! filterData.takeDisplayValues (values))
        return false;

    // The timer restarts after the drawing, so a slow rebuild doesn't eat into the next interval.
    stopTimer (updateTimerId);

    for (int unit = 0; unit < 2; ++unit)
        buildCurve (unit, values[unit]);

    refreshCurves();
    startTimer (updateTimerId, updateIntervalMs);
    return true;
}

void FilterDispPanel::buildCurve (int unit, const FilterDisplayValues& values)
{
    auto& calculator = calculators[unit];
    // Type 0 or lower empties the curve; a zero width or a busy calculator keeps the old one.
    if (values.typeCode <= 0)
    {
        curves[unit].clear();
    }
    else if (getWidth() != 0 && ! calculator.busy)
    {
        calculator.busy = true;
        calculator.update (values);
        // The copy starts from the old curve because buildPath may leave its target untouched.
        juce::Path next (curves[unit]);
        calculator.buildPath (curveArea, next);
        curves[unit] = next;
    }
}

void FilterDispPanel::refreshCurves()
{
    group.removeAllChildren();

    const juce::PathStrokeType stroke (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    for (int unit = 0; unit < 2; ++unit)
    {
        const auto colour = curveColour (unit);
        const auto areaFill = juce::FillType (colour.withAlpha ((juce::uint8) 20));
        if (areas[unit].getFill() != areaFill)
            areas[unit].setFill (areaFill);
        areas[unit].setPath (curves[unit]);

        juce::Path outline;
        stroke.createStrokedPath (outline, juce::Path (curves[unit]));
        outlines[unit].setPath (outline);
        outlines[unit].setFill (colour);
    }

    // Unit 2 goes in first, so unit 1 is painted over it.
    group.addAndMakeVisible (areas[1]);
    group.addAndMakeVisible (outlines[1]);
    group.addAndMakeVisible (areas[0]);
    group.addAndMakeVisible (outlines[0]);

    calculators[0].busy = false;
    calculators[1].busy = false;
}

void FilterDispPanel::resized()
{
    curveArea = { 0.0f, 0.0f, (float) getWidth(), (float) getHeight() };

    // The curves of the published values at once; the nudge below makes the
    // next poll rebuild them from whatever the engine publishes meanwhile.
    for (int unit = 0; unit < 2; ++unit)
        buildCurve (unit, filterData.getDisplayValues (unit));

    {
        // The audio thread only try-locks this lock, so holding it here never blocks it.
        const juce::ScopedLock sl (filterData.displayLock);
        // A cutoff of 0.5 becomes 0.5001, and the cap keeps it from passing 1.0.
        for (auto& slot : filterData.filters)
            slot.display.cutoff = juce::jmin (slot.display.cutoff + 0.0001f, 1.0f);
        filterData.displayChanged.store (true, std::memory_order_release);
    }
    refreshCurves();
}
