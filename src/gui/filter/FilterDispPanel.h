#pragma once

#include "gui/filter/FilterCurveCalculator.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/WatchTick.h"
#include "models/FilterData.h"

// Response curves of both filter units as the voice engine last ran them. The
// audio thread publishes the values into FilterData (try-lock only); this
// display polls them every 41 ms while it is showing (timer 0), asks the
// synthesiser for an idle refresh of them every 150 ms meanwhile (timer 2),
// and checks each second whether it is showing (timer 1). After a second of
// polls without a change it rests: both timers stop, and the editor's shared
// display tick (50 ms) polls and asks for every third refresh instead, until
// a change starts the timers again. A new display draws the published values
// as soon as it has a size.
class FilterDispPanel : public VxGuiBase
{
public:
    static constexpr int updateTimerId = 0;
    static constexpr int visibilityTimerId = 1;
    static constexpr int idleRefreshTimerId = 2;
    // The shared display tick while resting (not a timer of the panel's own).
    static constexpr int restTickId = 3;
    static constexpr int updateIntervalMs = 41;
    static constexpr int quietPollsBeforeRest = 24;

    explicit FilterDispPanel (FilterData& data);
    ~FilterDispPanel() override;

    void refreshCurves();
    void resized() override;
    void applyColourTheme() override;
    void timerCallback (int timerId) override;

    // One poll: takes new display values and rebuilds the changed curves;
    // false when nothing had changed.
    bool runUpdateCycle();
    void checkVisibility();
    bool isResting() const noexcept { return restTick.isActive(); }

    juce::Colour curveColour (int unit) const noexcept { return unit == 0 ? unit1Colour : unit2Colour; }

    FilterData& filterData;
    juce::Path curves[2];
    FilterCurveCalculator calculators[2];
    juce::DrawablePath areas[2], outlines[2];
    juce::DrawableComposite group;
    juce::Rectangle<float> curveArea;
    juce::Colour unit1Colour, unit2Colour;
    juce::CriticalSection lock;

private:
    void takeThemeColours();
    // Rebuilds the curve of a unit from its values (empty for type 0).
    void buildCurve (int unit, const FilterDisplayValues& values);
    void startPolling();
    void stopPolling();
    void pollWhileResting();

    int quietPolls = 0;
    int restTicksSinceRefresh = 0;
    SharedTick restTick { SharedTick::displayFrameMs, [this] { timerCallback (restTickId); }, false };
    // Last, so that it goes first: the shown-and-enabled check on the editor's shared tick.
    WatchTick watchTick { [this] { timerCallback (visibilityTimerId); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterDispPanel)
};
