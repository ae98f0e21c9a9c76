#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/laf/GuiColourPalette.h"

// Backdrop of an envelope picture: a rounded face with a thin outline and the
// envelope's number in the upper right, cached as an image.
class EnvDispBg : public juce::Component
{
public:
    EnvDispBg();
    ~EnvDispBg() override;

    void resized() override;
    void setColourTheme (int theme);

    int unitIndex = 0;
    juce::SharedResourcePointer<GuiColourPalette> palette;
    juce::DrawablePath body, face, outline, number;
    juce::DrawableComposite group;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvDispBg)
};
