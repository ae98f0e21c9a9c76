#pragma once

#include <functional>

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_ArpStepButton.h"
#include "gui/toolkit/VxGuiBase.h"

// A row of 32 step toggles (on/off or slide) of one arpeggiator unit. The
// row takes every mouse event itself: a press flips the step under the
// pointer and a sideways drag paints that new state across the steps it
// crosses (only the horizontal position counts).
class Arp_Buttonx16 : public VxGuiBase
{
public:
    static constexpr int numSteps = 32;

    explicit Arp_Buttonx16 (int unitIndex);
    ~Arp_Buttonx16() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void resized() override;
    void applyColourTheme() override;
    void timerCallback (int timerId) override;

    void setStepButtonText (const juce::String& text);
    void attachParameters (juce::AudioProcessorValueTreeState& state, const juce::String& prefix, bool defaultOn);
    void restoreFromTree (const juce::ValueTree& tree, const juce::String& prefix);
    void resetToDefault();
    void setNumVisibleSteps (int count);
    void setStepsEnabled (const juce::Array<bool>& enabled);
    juce::Array<bool> getStepStates (int count) const;
    void setStepRects (const juce::Array<juce::Rectangle<int>>& rects);
    void shiftSteps (int direction, int count);

    juce::TextButton* buttonAt (juce::Point<int> p);

    // Runs 50 ms after the last change of a step (the on/off row's owner
    // refreshes the step enables then).
    std::function<void()> onStepsChanged;

    juce::SharedResourcePointer<VxCLAF_ArpStepButton> look;
    const int unitIndex;
    int visibleSteps = 16;
    juce::Array<juce::Rectangle<int>> stepRects;
    juce::TextButton buttons[numSteps];
    juce::TextButton* current = nullptr;
    bool dragState = false;
    int dragHitHeight = 0;
    bool defaultState = false;
    juce::OwnedArray<juce::ButtonParameterAttachment> attachments;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Arp_Buttonx16)
};
