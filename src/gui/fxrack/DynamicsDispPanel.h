#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/laf/GuiColourPalette.h"
#include "gui/toolkit/WatchTick.h"

class FxGainMeterData;
class VxMidiFxPanelBase;

// What the compressor and gate displays share: the transfer curve for the
// current threshold and ratio, the input level as a dot, the gain reduction
// as a bar, drawn into cached images at device resolution. Levels and gain
// reduction come from the unit's meter data, polled every 60 ms while the
// display can be seen.
class DynamicsDispPanel : public juce::Component,
                          public juce::MultiTimer
{
public:
    DynamicsDispPanel (VxMidiFxPanelBase& owner, FxGainMeterData* meter, juce::Colour accent);
    ~DynamicsDispPanel() override;

    void setThresholdPosition (double v);
    void setRatioFromValue (double v);
    void setColourTheme (int theme);

    void resized() override;
    void paint (juce::Graphics& g) override;
    void enablementChanged() override;
    void timerCallback (int timerId) override;

    // One level poll (timer 1).
    void pollLevels();
    bool isPolling() const { return isTimerRunning (1) && isTimerRunning (2); }

    // (E(v ln 20) - 1) / 19 with the [4/4] Pade approximation of exp.
    static double curve20 (double v);

    juce::SharedResourcePointer<GuiColourPalette> palette;
    juce::Rectangle<float> fullArea, plotArea, dotSize, barArea, barFillArea;
    juce::Colour accentColour;
    bool dirty = false, rebuild = true;
    juce::Image overlayImage, backgroundImage;
    int changeDelay = 10;
    double thresholdPosition = 0.8, ratio = 4.0;
    float peakLevel = 0.0f, gainReduction = 0.0f;
    std::vector<float> levelBuffer;
    float displayScale = 1.0f;
    juce::CriticalSection displayLock;

protected:
    virtual void renderBackgroundImage() = 0;
    virtual void renderOverlayImage() = 0;
    // The new peak from a poll's largest level m.
    virtual float nextPeak (float m) const = 0;
    // The gate keeps no bar fill area.
    virtual bool hasBarFill() const { return true; }

    // A cleared RGB image of the display's size at device resolution.
    juce::Image makeImage() const;

    // The dashed grey lines through the threshold point across the plot.
    void drawThresholdCross (juce::Graphics& g, juce::Point<float> knee, float dashLength, float gapLength) const;

private:
    VxMidiFxPanelBase& owner;
    FxGainMeterData* meter;
    // Last, so that it goes first: the shown-and-enabled check on the editor's shared tick.
    WatchTick watchTick { [this] { timerCallback (4); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicsDispPanel)
};
