#pragma once

#include "gui/laf/VxCLAF_Base.h"

#include <array>

// Header and browser button: a rounded body whose corners follow the
// connected edges, and either an icon chosen by the text ("<", ">", "Undo",
// "Redo", "Menu"), nothing ("Bottom"), or the text itself.
class VxCLAF_PresetButton : public VxCLAF_Base
{
public:
    VxCLAF_PresetButton();
    ~VxCLAF_PresetButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    enum Icon { leftChevronIcon, rightChevronIcon, undoIcon, redoIcon, menuIcon, numIcons };

private:
    std::array<juce::Path, numIcons> icons;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_PresetButton)
};
