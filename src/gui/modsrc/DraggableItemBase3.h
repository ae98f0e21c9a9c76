#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The name area of a modulation-source tile: shows the tile's display name
// and starts a drag carrying the source's short name, which a modulation slot
// takes as its new source. On the "PS" and "MW" tiles a right-button drag
// opens the menu that swaps the source for an arpeggiator unit's modulation.
class DraggableItemBase3 : public juce::Component,
                           public juce::DragAndDropContainer,
                           public juce::SettableTooltipClient
{
public:
    // A left-button drag starts only this long after the press.
    static constexpr int dragDelayMs = 80;

    DraggableItemBase3 (const juce::String& displayName, const juce::String& shortName,
                        juce::Colour tileColour, bool hasPage);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void setDisplayText (const juce::String& text) { displayText = text; }
    const juce::String& getDisplayText() const noexcept { return displayText; }
    const juce::String& getShortName() const noexcept { return shortName; }
    float getFontSizeFactor() const noexcept { return fontSizeFactor; }
    juce::Colour getColour() const noexcept { return colour; }
    juce::Rectangle<float> getTextArea() const noexcept { return textArea; }

    // Menu of switch `index` (0 "PS", 1 "MW"): plain source or arpeggiator mod.
    void showSourceChoiceMenu (int index);
    // Result of that menu: 0 dismissed, 1 plain source, 2 arpeggiator mod.
    void handleSourceChoice (int index, int result);

    // Text height factor for a display name.
    static float fontSizeFactorFor (const juce::String& displayName);
    // Crosshair drawn on the drag image, in a 512 x 512 box.
    static juce::Path createDragIcon();
    // The image dragged by a handle of w x h in `colour`.
    static juce::ScaledImage createDragImage (int w, int h, juce::Colour colour);

private:
    void setHighlightedSource (const juce::String& name);

    juce::String displayText { "----" };
    juce::String shortName;
    juce::Colour colour;
    float fontSizeFactor = 0.83f;
    juce::Path outline, textPath;
    juce::Rectangle<float> textArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableItemBase3)
};
