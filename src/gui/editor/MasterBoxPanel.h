#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/laf/VxCLAF_LabelNoBg.h"
#include "gui/toolkit/VxGuiBase.h"

// A framed box on the master section holding two captioned controls, laid
// out by MasterBoxLayout; the box is drawn behind the children.
class MasterBoxPanel : public VxGuiBase
{
public:
    // The fill starts at 0: set boxFillColour before the captions.
    MasterBoxPanel();
    ~MasterBoxPanel() override;

    void updateBox();

    const juce::Path& getBoxPath() const noexcept { return boxPath; }

    juce::SharedResourcePointer<VxCLAF_LabelNoBg> labelLook;
    juce::DrawableComposite boxDrawable;
    juce::DrawablePath boxFill, boxOutline;
    juce::uint32 boxFillColour = 0, boxOutlineColour = 0xff000000;

protected:
    void setupLabel (juce::Label& caption, const juce::String& text);
    // Frames the box and places each caption above its control.
    void layOutBox (juce::Label& caption1, juce::Label& caption2, juce::Component& control1, juce::Component& control2);
    // The dark theme's box and caption colours; the controls are left to the caller.
    void applyBoxTheme (juce::Label& caption1, juce::Label& caption2);

private:
    juce::Path boxPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterBoxPanel)
};
