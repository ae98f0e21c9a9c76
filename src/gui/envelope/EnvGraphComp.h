#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/laf/GuiColourPalette.h"

// Schematic picture of one envelope from its normalised knob values: attack,
// decay, sustain and release as one filled, stroked shape. The path is built
// by a worker task that the message thread waits for at once.
class EnvGraphComp : public juce::Component,
                     public juce::MultiTimer
{
public:
    EnvGraphComp();
    ~EnvGraphComp() override;

    void resized() override;
    void timerCallback (int timerId) override;

    // Stores the six values and redraws when any differs (exact comparison).
    void setCurveValues (float attack, float decay, float sustain, float release, float attackShape, float decayReleaseShape);
    void setColourTheme (int theme);
    void updateCurve();
    juce::Path buildCurvePath() const;

    float boxLeft = 0.0f, boxTop = 0.0f, boxWidth = 0.0f, boxHeight = 0.0f, boxBottom = 0.0f;
    float decayReleaseShape = 0.5f, attackShape = 0.5f, release = 0.1f, sustain = 0.7f, decay = 0.5f, attack = 0.1f;
    juce::uint32 curveColour = 0xffbbdbf3;
    int themeIndex = 0;
    int curveComputations = 0;
    juce::SharedResourcePointer<GuiColourPalette> palette;
    juce::DrawablePath curve;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvGraphComp)
};
