#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/laf/GuiColourPalette.h"

// The drag handle beside a macro or a math unit: a four-way arrow on a
// coloured face. A drag starts at once and carries the short name ("MATH1",
// "MACRO3"...), which a modulation slot takes as its new source.
class DraggableItemBase2 : public juce::Component,
                           public juce::DragAndDropContainer,
                           public juce::SettableTooltipClient
{
public:
    DraggableItemBase2 (const juce::String& shortName, juce::Colour colour);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    const juce::String& getShortName() const noexcept { return shortName; }
    juce::Rectangle<float> getIconArea() const noexcept { return iconArea; }

    // Four-way arrow in a 512 x 512 box.
    static juce::Path createHandleIcon();

    juce::SharedResourcePointer<GuiColourPalette> palette;
    int themeIndex = 0;
    juce::Colour colour;
    juce::Colour backgroundColour { 0xff202020 };

private:
    void setHighlightedSource (const juce::String& name);

    juce::String shortName;
    juce::Path icon;
    juce::Rectangle<float> fullArea, faceArea, iconArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableItemBase2)
};
