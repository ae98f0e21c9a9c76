#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_ArpMSlider.h"
#include "gui/toolkit/VxGuiBase.h"

// 32 vertical step bars of one per-step value of an arpeggiator unit. The
// widget takes every mouse event: a press sets the bar under the pointer to
// the pointer's height and a sideways drag draws across the bars. The
// layout source (the velocity bars) computes the step columns that every
// step widget of the unit shares.
class ArpMSlider : public VxGuiBase
{
public:
    static constexpr int numSteps = 32;

    ArpMSlider (int unitIndex, bool layoutSource);
    ~ArpMSlider() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void resized() override;
    void applyColourTheme() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& prefix,
                           const juce::String& sliderName, float defaultValue);
    void restoreFromTree (const juce::ValueTree& tree, const juce::String& prefix, float offset);
    void resetToDefault();
    void setNumVisibleSteps (int count);
    void setStepsEnabled (const juce::Array<bool>& enabled);
    void setStepRects (const juce::Array<juce::Rectangle<int>>& rects);
    void shiftSteps (int direction, int count);

    // The columns of n steps in a widget of that size (the layout source's rule).
    static juce::Array<juce::Rectangle<int>> computeStepRects (int width, int height, int n);

    juce::Slider* sliderAt (juce::Point<int> p);
    // Sets the bar from the pointer height inside its column.
    void setFromPointer (juce::Slider& s, int y);

    juce::SharedResourcePointer<VxCLAF_ArpMSlider> look;
    const int unitIndex;
    const bool isLayoutSource;
    int visibleSteps = 16;
    float defaultValue = 0.0f;
    juce::Array<juce::Rectangle<int>> stepRects;
    // A step's bar, which never shows a text box.
    struct StepBar : juce::Slider
    {
        StepBar() : juce::Slider (LinearBarVertical, NoTextBox) {}
    };
    StepBar sliders[numSteps];
    juce::Slider* current = nullptr;
    int dragHitHeight = 0, pointerOffset = 2, dragLeft = 0, dragRight = 0;
    juce::OwnedArray<juce::SliderParameterAttachment> attachments;

protected:
    void layoutFromRects();
    virtual void colourSlider (juce::Slider& s);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpMSlider)
};
