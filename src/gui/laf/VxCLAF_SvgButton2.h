#pragma once

#include "gui/laf/VxCLAF_Base.h"

#include <array>

// Outlined icon button of the preset browser: the icons of VxCLAF_SvgButton
// plus "edit", "reload" and "trash"; a pressed button is covered by its
// outline colour.
class VxCLAF_SvgButton2 : public VxCLAF_Base
{
public:
    VxCLAF_SvgButton2();
    ~VxCLAF_SvgButton2() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    enum Icon { powerIcon, rightTriangleIcon, downTriangleIcon, menuIcon, pencilIcon, reloadIcon, trashIcon, numIcons };
    // The decoded icon for an "svgname" and toggle state; empty when unknown.
    juce::Path iconFor (const juce::String& svgName, bool on) const;

private:
    std::array<juce::Path, numIcons> icons;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_SvgButton2)
};
