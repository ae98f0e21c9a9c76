#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/laf/GuiColourPalette.h"

class FxTrePanData;
class VxMidiFxPanelBase;

// Two cycles of the tremolo/pan modulation wave for the right and the left
// channel, shaped and scaled as the parameters say. Polls only while it can
// be seen.
class TrePanWaveDispPanel : public juce::Component,
                            public juce::MultiTimer
{
public:
    TrePanWaveDispPanel (VxMidiFxPanelBase& owner, FxTrePanData* model);
    ~TrePanWaveDispPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void parentHierarchyChanged() override;
    void timerCallback (int timerId) override;

    void setColourTheme (int theme);
    void rebuildCurves();
    // The wave value of waveform w (0 sine, 1 triangle, 2 saw) at phase p in
    // 0..1, read from the 128-point tables with linear interpolation.
    static float waveAt (int w, float p);

    juce::SharedResourcePointer<GuiColourPalette> palette;
    juce::Rectangle<float> plotArea;
    bool updatePending = false, rebuildOnPaint = true, repaintPending = false;
    int themeIndex = 0;
    juce::Colour backgroundColour { 0xff000000 };
    juce::Path curves[2];

private:
    bool canPoll() const;

    FxTrePanData* model;
    VxMidiFxPanelBase& owner;
    juce::CriticalSection timerLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrePanWaveDispPanel)
};
