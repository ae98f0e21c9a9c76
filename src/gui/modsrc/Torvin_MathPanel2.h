#pragma once

#include "gui/laf/VxCLAF_LabelNoBg.h"
#include "gui/modsrc/MathUnitPanel.h"
#include "gui/toolkit/SharedTick.h"
#include "gui/toolkit/ShowingWatch.h"

class MathData;

// The two math units inside the modulation source strip, with the row labels
// "SRC1" and "SRC2" and a live output meter under each unit.
class Torvin_MathPanel2 : public VxGuiBase
{
public:
    explicit Torvin_MathPanel2 (MathData* data);
    ~Torvin_MathPanel2() override;

    void resized() override;
    void applyColourTheme() override;
    void timerCallback (int timerId) override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);
    // Rebuilds the meter bars from the published unit outputs.
    void updateMeters();
    // Whether the meters are polling (only while the panel can be seen).
    bool isMetering() const noexcept { return meterTick.isActive(); }
    // Meter bar of value a in rectangle r: from the centre, left for negatives.
    static juce::Rectangle<float> meterBar (float a, juce::Rectangle<float> r);

    MathUnitPanel units[2] { MathUnitPanel (0), MathUnitPanel (1) };
    juce::Label labels[2];
    juce::DrawablePath bars, meterBackground;
    juce::Rectangle<float> meters[2];

private:
    void setupLabel (juce::Label& label, const juce::String& text);

    juce::SharedResourcePointer<VxCLAF_LabelNoBg> labelLook;
    MathData* mathData;
    // The meters poll, on the displays' shared frame, only while the panel can be seen.
    SharedTick meterTick { SharedTick::displayFrameMs, [this] { updateMeters(); }, false };
    ShowingWatch showingWatch { *this, [this] (bool shown) { meterWhileShown (shown); } };

    void meterWhileShown (bool shown);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Torvin_MathPanel2)
};
