/*
 * Declares a slider strip that routes mouse input to its bars itself and remembers the bar being
 * edited from one event to the next.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_MSlider.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxSlider.h"

// The eight velocity bars of the note echo, edited by pressing and dragging
// across them.
class NoteEcho_MsliderPanel : public VxGuiBase
{
public:
    NoteEcho_MsliderPanel();
    ~NoteEcho_MsliderPanel() override;

    void attachToParameters (juce::AudioProcessorValueTreeState& state);
    void restoreFromTree (const juce::ValueTree& tree);
    void setStepRects (const juce::Array<juce::Rectangle<int>>& rects);
    VxSlider* barAt (juce::Point<int> position);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    // The empty override stops the wheel here: it changes no bar, and it is not passed to the
    // parent as JUCE would do by default.
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    juce::SharedResourcePointer<VxCLAF_MSlider> barLook;
    // Also supplies the drag limits, so it should be replaced through setStepRects, which runs the
    // layout again.
    juce::Array<juce::Rectangle<int>> stepRects;
    VxSlider bars[8];
    // Null between gestures except after a double click; points into bars without owning.
    VxSlider* target = nullptr;
    int dragMinX = 0, dragMaxX = 0;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> attachments;

private:
    // Translates a panel event into the coordinates of one bar, as the slider's own handlers
    // expect.
    static juce::MouseEvent forBar (const juce::MouseEvent& e, VxSlider& bar, juce::Point<int> position);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteEcho_MsliderPanel)
};
