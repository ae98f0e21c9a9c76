/*
 * Declares a small component whose look depends on a private flag and whose other data is open to
 * its owner. Writing the factors, kind or colour neither moves nor repaints the point, so the
 * owner must do that itself.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One point of the breakpoint curve editor; it hands its mouse events to
// the editor.
class ControlPoint : public juce::Component,
                     public juce::SettableTooltipClient
{
public:
    enum Kind
    {
        startPoint = 0,
        endPoint = 1,
        middlePoint = 2
    };

    ControlPoint();

    // The only way to change the flag, which keeps the tooltip in step with it.
    void setBreakPoint (bool isBreak);
    bool isBreakPoint() const noexcept { return breakFlag; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    float xFactor = 0.0f;
    float yFactor = 1.0f;
    int kind = middlePoint;
    juce::Colour colour { 0xffbcbdbe };
    juce::Path crossPath;

private:
    bool breakFlag = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlPoint)
};
