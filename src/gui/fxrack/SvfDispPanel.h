#pragma once

#include <array>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/fxrack/PublishedResponse.h"
#include "gui/laf/GuiColourPalette.h"
#include "gui/toolkit/WatchTick.h"

class FxSvfData;
class VxMidiFxPanelBase;

// The SVF unit's response display: a log-frequency grid drawn once into an
// image and the magnitude response of the biquad the engine publishes (of
// the unit's own settings while no engine has published one, or when they
// change without an engine publishing). Polls only while it can be seen.
class SvfDispPanel : public juce::Component,
                     public juce::MultiTimer
{
public:
    SvfDispPanel (VxMidiFxPanelBase& owner, FxSvfData* model, juce::Colour background, juce::Colour curve);
    ~SvfDispPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback (int timerId) override;

    // Takes what is new at once (after a type click).
    void refreshNow();
    // The first response, taken by the first paint whether or not it is new:
    // the engine's last one, or that of the unit's settings when none was
    // published. Later ones come from the polls and the paints.
    void takeLatest();
    void setColourTheme (int theme);
    void rebuildGridImage();
    void rebuildCurve();
    // One step of the visibility gate: polling runs while the display is
    // showing, enabled and its unit not minimised.
    void updatePolling();
    bool isPolling() const { return isTimerRunning (0) && isTimerRunning (1); }

    // y of a magnitude at display height h (without the 1-pixel frame).
    static float curveY (double magnitude, float height);

    juce::SharedResourcePointer<GuiColourPalette> palette;
    juce::Colour backgroundColour, curveColour;
    bool newCoefficients = false;
    bool curveDirty = true;
    // Set once the display has taken a response of its own.
    bool hasResponse = false;
    juce::Image gridImage;
    juce::Path curvePath;
    juce::Array<float> coefficients;
    int themeIndex = 0;

private:
    // Takes what the engine published when it is new, or the response of the
    // unit's settings when they changed without the engine answering; true
    // when the response changed.
    bool takeCoefficients();
    void takeFromSettings();
    // Type, cutoff and resonance as the unit holds them.
    std::array<float, 3> settings() const noexcept;

    FxSvfData* model;
    VxMidiFxPanelBase& owner;
    PublishedResponse<std::array<float, 3>> published;
    juce::CriticalSection displayLock;
    // Last, so that it goes first: the shown-and-enabled check on the editor's shared tick.
    WatchTick watchTick { [this] { timerCallback (2); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SvfDispPanel)
};
