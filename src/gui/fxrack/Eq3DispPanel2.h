#pragma once

#include <array>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/fx/models/EqData.h"
#include "gui/fxrack/PublishedResponse.h"
#include "gui/laf/GuiColourPalette.h"
#include "gui/toolkit/WatchTick.h"

class VxMidiFxPanelBase;

// The 3-band EQ's response display: the grid drawn once into an image and
// the overall magnitude response the engine publishes (that of the unit's
// own settings while no engine has published one, or when they change
// without an engine publishing). Polls only while it can be seen.
class Eq3DispPanel2 : public juce::Component,
                      public juce::MultiTimer
{
public:
    Eq3DispPanel2 (VxMidiFxPanelBase& owner, EqData* model, juce::Colour background, juce::Colour curve);
    ~Eq3DispPanel2() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback (int timerId) override;

    void setColourTheme (int theme);
    void rebuildGridImage();
    void rebuildCurve();
    void updatePolling();
    // The first response, taken by the first paint whether or not it is new:
    // the engine's last one, or that of the unit's settings when none was
    // published. Later ones come from the polls and the paints.
    void takeLatest();
    // y of a linear magnitude at display height h.
    static float curveY (double magnitude, float height);

    juce::SharedResourcePointer<GuiColourPalette> palette;
    juce::Colour backgroundColour, curveColour;
    bool curveDirty = true;
    bool hasResponse = false;
    juce::Image gridImage;
    juce::Path curvePath;
    std::array<double, EqData::responseSize> response {};
    int themeIndex = 0;

private:
    // Takes what the engine published when it is new, or the response of the
    // unit's settings when they changed without the engine answering; true
    // when the response changed.
    bool takeResponse();
    void takeFromSettings();
    // The band values and the two filter positions as the unit holds them.
    std::array<float, 8> settings() const noexcept;

    PublishedResponse<std::array<float, 8>> published;
    EqData* model;
    VxMidiFxPanelBase& owner;
    // Last, so that it goes first: the shown-and-enabled check on the editor's shared tick.
    WatchTick watchTick { [this] { timerCallback (1); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Eq3DispPanel2)
};
