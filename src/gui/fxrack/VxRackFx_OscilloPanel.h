#pragma once

#include "gui/fxrack/VxRackFx_UnitPanel.h"
#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_RackFxNumbBox.h"
#include "gui/toolkit/VxSlider.h"

class TriggeredScope;

// The oscilloscope unit: the processor's scope above a "Zoom" knob. The scope
// belongs to the processor; the panel only shows it.
class VxRackFx_OscilloPanel : public VxRackFx_UnitPanel
{
public:
    explicit VxRackFx_OscilloPanel (TriggeredScope* scope);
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
    TriggeredScope* scope;
    juce::Path knobFrame;
    juce::Rectangle<float> scopeArea;
    juce::Image frameImage;
    std::unique_ptr<juce::SliderParameterAttachment> zoomAttachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxRackFx_OscilloPanel)
};
