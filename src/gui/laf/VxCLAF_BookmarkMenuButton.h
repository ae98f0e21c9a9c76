#pragma once

#include "gui/laf/VxCLAF_Base.h"

// Icon buttons of the wave browser, the icon chosen by the component name:
// "bookmark", "up" (arrow), "folder", anything else the menu bars. Grey
// rounded frame under the pointer; icon in the on colour while pressed.
class VxCLAF_BookmarkMenuButton : public VxCLAF_Base
{
public:
    VxCLAF_BookmarkMenuButton();
    ~VxCLAF_BookmarkMenuButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;

    static juce::Path iconFor (const juce::String& componentName);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VxCLAF_BookmarkMenuButton)
};
