#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_ChoiseButton2.h"
#include "gui/laf/VxCLAF_Label.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxButtonAttachment.h"

// A caption over one Mono/Poly switch bound to a modulation source's
// mono/poly parameter (0 Mono, 1 Poly).
class MonoPolyButton : public VxGuiBase
{
public:
    MonoPolyButton();
    ~MonoPolyButton() override;

    void resized() override;
    void applyColourTheme() override;
    // Caption and binding; a second call replaces both.
    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                            const juce::String& caption);

    bool isAttached() const noexcept { return attachment != nullptr; }

    juce::SharedResourcePointer<VxCLAF_Label> labelLook;
    juce::SharedResourcePointer<VxCLAF_ChoiseButton2> switchLook;
    juce::Label caption;
    juce::TextButton switchButton;

private:
    void setupLabel();
    void setupChoiceButton();
    void applyColours();

    std::unique_ptr<VxButtonAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MonoPolyButton)
};
