#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_Label.h"
#include "gui/laf/VxCLAF_ModKnob.h"
#include "gui/laf/VxCLAF_NumbBox.h"
#include "gui/toolkit/FxKnob.h"
#include "gui/toolkit/FxModKnob.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxSliderAttachment.h"

// A captioned number box with the two modulation slots of its parameter in a
// column beside it (the slots may be left unseen; they are bound regardless).
class VxModulatableNumbBox : public VxGuiBase
{
public:
    VxModulatableNumbBox (const juce::String& name, float boxWidthFactor, bool showSlots);
    ~VxModulatableNumbBox() override;

    void resized() override;
    void updateLayout() override;

    void attachToParameters (juce::AudioProcessorValueTreeState& state, const juce::String& id);
    void setBackgroundColour (juce::Colour colour);
    void setOutlineColour (juce::Colour colour);
    void setCaptionColour (juce::Colour colour);
    void setLabelStyle (float fontSize, const juce::String& fontFace, juce::Justification justification,
                        juce::Colour background, juce::Colour text);

    // Side arrangement shared with the second number box: caption and box on
    // the left, the two slots in a column on the right.
    static void layoutSide (int W, int H, float boxWidthFactor, juce::Rectangle<int>& caption,
                            juce::Rectangle<int>& box, juce::Rectangle<int>& slot1, juce::Rectangle<int>& slot2);

    juce::SharedResourcePointer<VxCLAF_NumbBox> numbBoxLook;
    juce::SharedResourcePointer<VxCLAF_ModKnob> slotLook;
    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::Label caption;
    FxKnob mainKnob;
    FxModKnob slots[2];
    float boxWidthFactor;
    juce::String name;
    juce::Colour backgroundColour { 0xff202020 };
    std::unique_ptr<VxSliderAttachment> mainAttachment;

private:
    juce::Rectangle<int> captionBounds, boxBounds, slotBounds[2];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxModulatableNumbBox)
};
