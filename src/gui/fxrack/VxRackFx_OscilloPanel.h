#pragma once

#include "gui/fxrack/VxRackFx_UnitPanel.h"
#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_RackFxNumbBox.h"
#include "gui/fxrack/TriggeredScope.h"
#include "gui/toolkit/VxSlider.h"

// The oscilloscope unit: a display of the processor's scope data above a
// "Zoom" knob. The data belongs to the processor and survives the panel.
class VxRackFx_OscilloPanel : public VxRackFx_UnitPanel
{
public:
    // Without data (or thread) the panel has no display.
    VxRackFx_OscilloPanel (ScopeData* scopeData, juce::TimeSliceThread* scopeThread);
    ~VxRackFx_OscilloPanel() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void applyColourTheme() override;
    void initialiseUnit() override;
    void saveUnitState (juce::ValueTree& parent) override;
    void loadUnitState (const juce::ValueTree& state) override;
    void setUnitEnabled (bool on) override;
    void layoutBody() override;

    void renderScopeFrame();
    // "x" and the zoom truncated to two decimals.
    static juce::String zoomText (double value);

    juce::SharedResourcePointer<VxCLAF_RackFxNumbBox> knobLook;
    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::Label zoomLabel;
    VxSlider zoomKnob;
    std::unique_ptr<TriggeredScope> scope;
    juce::Path knobFrame;
    juce::Rectangle<float> scopeArea;
    juce::Image frameImage;
    std::unique_ptr<juce::SliderParameterAttachment> zoomAttachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_OscilloPanel)
};
