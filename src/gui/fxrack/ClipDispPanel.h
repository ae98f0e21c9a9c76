#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/laf/GuiColourPalette.h"
#include "gui/toolkit/ShowingWatch.h"

class FxClipData;

// Transfer curve of the clip mode the engine runs with, redrawn only when
// the engine publishes another mode.
class ClipDispPanel : public juce::Component,
                      public juce::MultiTimer
{
public:
    ClipDispPanel (FxClipData* model, juce::Colour background, juce::Colour curve);
    ~ClipDispPanel() override;

    void resized() override;
    void paint (juce::Graphics& g) override;
    void enablementChanged() override;
    void timerCallback (int timerId) override;

    void setColourTheme (int theme);
    void rebuildGridImage();
    void rebuildCurveImage (int mode, float range);

    // Output of a clip mode (0 hard, 1 soft, 2 cubic, 3 sine) for input x.
    static double transfer (int mode, double x);

    juce::SharedResourcePointer<GuiColourPalette> palette;
    juce::Colour backgroundColour, curveColour;
    int themeIndex = 0;
    float displayScale = 1.0f;
    bool forceRefresh = false;
    int shownMode = 0;
    juce::Image gridImage, curveImage;
    juce::CriticalSection imageLock;

private:
    int publishedMode() const;
    float publishedRange() const;

    FxClipData* model;
    // The published curve is polled only while the display can be seen.
    ShowingWatch showingWatch { *this, [this] (bool shown) { pollWhileShown (shown); } };

    void pollWhileShown (bool shown);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClipDispPanel)
};
