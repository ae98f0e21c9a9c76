#pragma once

#include <juce_dsp/juce_dsp.h>

#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/WatchTick.h"
#include "models/OscData.h"

// One cycle of a Mod OSC oscillator's shape: a sine blended with its second
// waveform by the edge amount. Follows the unit's controls and, while shown,
// what the engine publishes for the oscillator.
class WaveGraphComp : public VxGuiBase
{
public:
    static constexpr int pollTimer = 0, rebuildTimer = 1, firstReadTimer = 2, watchTimer = 3, startPollingTimer = 4;
    static constexpr int numPoints = 64;

    WaveGraphComp (OscData* data, int oscillatorIndex);
    ~WaveGraphComp() override;

    void readValuesFromParent();
    // Takes a changed display record of the engine; true when one was taken.
    bool pollDisplayRecord();
    void rebuildWave();
    void addWavePoints (juce::Rectangle<float> r, juce::Path& path, int waveIndex, float edgeAmount, float width) const;
    // The shape's value 0..1 at point i.
    float waveValue (int i, int waveIndex, float edgeAmount, float width) const;

    void resized() override;
    void applyColourTheme() override;
    void timerCallback (int timerId) override;
    void enablementChanged() override { repaint(); }

    const int index;
    OscData* oscData;
    float pulseWidth = 0.5f;
    float edge = 0.0f;
    int waveIndex = 0;
    bool rebuildPending = false;
    bool pathDirty = true;
    juce::ColourGradient gradient;
    juce::Path wavePath;
    juce::DrawablePath waveDrawable;
    juce::dsp::LookupTableTransform<float> sineTable, sawTable, triTable;

private:
    void updateGradient();
    // Last, so that it goes first: the shown-and-enabled check on the editor's shared tick.
    WatchTick watchTick { [this] { timerCallback (watchTimer); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveGraphComp)
};
