#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/laf/VxCLAF_FlatMenu.h"
#include "gui/modsrc/DraggableItemBase2.h"
#include "gui/modsrc/MathOpButton.h"
#include "gui/toolkit/VxComboBox.h"
#include "gui/toolkit/VxGuiBase.h"
#include "gui/toolkit/VxComboBoxAttachment.h"

// One math unit: source 1 menu on top, the operation selector, source 2 menu
// at the bottom and the "MATH1" / "MATH2" drag handle on the right.
class MathUnitPanel : public VxGuiBase
{
public:
    static constexpr int numSourceItems = 22;

    explicit MathUnitPanel (int unitIndex);
    ~MathUnitPanel() override;

    void resized() override;
    void applyColourTheme() override;

    void attachParameters (juce::AudioProcessorValueTreeState& state);

    VxComboBox& getSourceMenu (int k) noexcept { return k == 1 ? menu1 : menu2; }

    // Fills a source menu: "----", then the Midi Source, LFO/S&H,
    // StepSEQ/MEnv, Envelope and Macro submenus.
    static void fillSourceMenu (juce::ComboBox& menu);

    const int unitIndex;
    VxComboBox menu1, menu2;
    MathOpButton opButton;
    DraggableItemBase2 handle;

private:
    void setupMenu (VxComboBox& menu);
    void applyMenuColours (VxComboBox& menu, juce::Colour background);

    juce::SharedResourcePointer<VxCLAF_FlatMenu> menuLook;
    std::vector<std::unique_ptr<VxComboBoxAttachment>> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MathUnitPanel)
};
