#pragma once

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/laf/GuiColourPalette.h"
#include "gui/toolkit/WatchTick.h"

class FxLofiData;
class VxMidiFxPanelBase;

// One cycle of a sine as the lo-fi unit renders it: held at the engine's
// re-sampling rate and quantised to its levels, both taken from what the
// engine publishes. Polls only while it can be seen.
class LofiDispPanel : public juce::Component,
                      public juce::MultiTimer
{
public:
    LofiDispPanel (VxMidiFxPanelBase& owner, FxLofiData* model, juce::Colour background, juce::Colour curve);
    ~LofiDispPanel() override;

    void resized() override;
    void paint (juce::Graphics& g) override;
    void enablementChanged() override;
    void timerCallback (int timerId) override;

    void setColourTheme (int theme);
    void rebuildGridImage();
    void rebuildCurveImage (int sampleRate, int levels);
    bool isPolling() const { return isTimerRunning (0) && isTimerRunning (1); }

    // The curve's points before they are fitted to the display: x in 0..1,
    // y the held, quantised value of the upside-down sine.
    static void buildCurvePoints (int sampleRate, int levels, juce::Array<juce::Point<float>>& points);

    juce::SharedResourcePointer<GuiColourPalette> palette;
    juce::Colour backgroundColour, curveColour;
    int themeIndex = 0;
    float displayScale = 1.0f;
    int shownSampleRate = 44100, shownLevels = 65535;
    bool forceRefresh = false, repaintPending = false, curveDirty = false;
    juce::Image gridImage, curveImage;
    juce::CriticalSection imageLock;

private:
    static const juce::dsp::LookupTableTransform<float>& sineTable();

    VxMidiFxPanelBase& owner;
    FxLofiData* model;
    // Last, so that it goes first: the shown-and-enabled check on the editor's shared tick.
    WatchTick watchTick { [this] { timerCallback (3); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LofiDispPanel)
};
