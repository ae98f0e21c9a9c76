#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_NumbBox2.h"
#include "gui/osc/XyPanel.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/VxModulatableKnob.h"
#include "gui/toolkit/VxPairOfModKnobs.h"
#include "gui/toolkit/VxSliderAttachment.h"

// The phase-shape editor of a PD OSC unit: pad, X and Y knobs and the y-axis
// multiplier with its slots. Pad and knobs follow each other; every change
// is reported to the PD OSC panel's display.
class XyControlPanel : public VxGuiBase
{
public:
    XyControlPanel();
    ~XyControlPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state, int unit);
    void updatePadFromKnobs();
    // The pad's hand-over after a drag: moves the knobs, reports the shape.
    void takePositionFromPad (juce::Point<float> position);
    void resetToDefaults();

    static juce::String axisText (double v);
    static juce::String multiplierText (double v);

    void resized() override;
    void applyColourTheme() override;
    void setValuePopupEnabled (bool on) override;
    void rebuildFrame();

    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::SharedResourcePointer<VxCLAF_NumbBox2> boxLook;
    int unitIndex = 0;
    juce::Label caption;
    VxModulatableKnob xKnob { 2 }, yKnob { 2 };
    XyPanel pad;
    juce::Point<float> shownPosition { -1.0f, -1.0f };
    juce::Label multiplierCaption;
    FxKnob multiplier;
    VxPairOfModKnobs multiplierSlots;
    juce::Path framePath;
    juce::DrawablePath frameFill, frameOutline;
    juce::DrawableComposite frame;
    std::unique_ptr<VxSliderAttachment> multiplierAttachment;

private:
    void reportShape (float x, float y);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XyControlPanel)
};
