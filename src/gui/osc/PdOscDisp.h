#pragma once

#include "gui/toolkit/ShowingWatch.h"

#include "gui/osc/PdOscDispBg.h"
#include "gui/toolkit/VxGuiBase.h"
#include "models/OscData.h"

// The PD OSC curve: one 0.95-cycle cosine read through the displayed
// oscillator's two-segment phase map.
class PdOscDisp : public VxGuiBase
{
public:
    static constexpr int recomputeTimer = 0, pollTimer = 1;

    struct Shape
    {
        float yMul = 0.0f, y = 0.0f, x = 0.0f;
    };

    explicit PdOscDisp (OscData* data);
    ~PdOscDisp() override;

    // Takes the engine's published shapes when flagged; true when taken.
    bool pollPublishedShapes();
    void updateDisplayPath();
    // The stroked curve for a shape inside `plot`.
    static juce::Path computePdDisplayPath (Shape shape, juce::Rectangle<float> plot);

    void resized() override;
    void applyColourTheme() override;
    void timerCallback (int timerId) override;

    Shape shapes[2];
    juce::Rectangle<float> plotArea;
    int displayedOsc = 0;
    PdOscDispBg background;
    juce::DrawablePath curve;
    OscData* oscData;

private:
    // The published shapes are polled while the display can be seen.
    ShowingWatch showingWatch { *this, [this] (bool shown) { pollWhileShown (shown); } };

    void pollWhileShown (bool shown);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PdOscDisp)
};
